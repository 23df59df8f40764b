// Starts a program on the X display and reports what the X server sees of it: when its window
// is mapped, what memory it holds a few seconds later, how long its slides keep it from
// answering, and what it and the X server spend while it waits.
//
//   xwatch [options] -- program [arguments]
//
//   --height N          the window to wait for is a top-level one of this height (0: any)
//   --timeout S         give up when no such window is mapped within S seconds (30)
//   --memory-at S       read RSS and PSS S seconds after exec (5; 0: never)
//   --slides N          slide the window down and up N times (0)
//   --strip X,Y         where the pointer goes to make it slide down
//   --rest X,Y          where the pointer waits, away from the window and the top edge
//   --hold MS           the program's hold time: how long to wait for the slide up
//   --settle S --idle S measure S seconds of idle starting S seconds after exec
//   --xserver-pid P     also measure this process (the X server) over the idle window
//   --log FILE          the program's standard output and error
//   --quiet MS          the program has settled when it has drawn nothing for MS ms (1000)
//   --session-pids LIST the session's own processes (X server, window manager, bus), comma
//                       separated: every other process on this display that is not the
//                       program is a helper it started (a bus it launched, a service the
//                       bus started for it), whose memory is reported beside the program's
//
// Results go to standard output, one "key=value" a line; a key that repeats gives one
// sample per line. Times are milliseconds on the monotonic clock. With XWATCH_DEBUG set, a
// slide down that is not seen lists the moves and blocked stretches seen on standard error.
//
// Slides are timed with _NET_WM_PING. Qt answers a ping from its event loop only, so while a
// slide blocks that loop the ping waits. The watcher keeps one ping in flight at all times
// (a new one 1 ms after each answer): an answer later than kBlockedAfterMs marks a blocked
// stretch that began between the last prompt answer and the sending of the late ping, and
// ended when the late answer came. Qt sends its answer to the root window with the masks
// StructureNotify and SubstructureRedirect; it reaches us, who select StructureNotify on the
// root, whether or not a window manager holds the redirect.
//
// Under a reparenting window manager the window that is mapped on the root and moves is the
// manager's frame; pings go to the program's own window inside it.
//
// Drawing is seen through the RECORD extension: the X server reports each drawing request
// (the core drawing requests and MIT-SHM's PutImage) of the clients that connect after the
// watcher, wherever on or off the screen it draws. The first is the first paint; the program
// has settled at its last one before a quiet stretch (--quiet) in which it draws nothing.

#include <xcb/record.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply: the recorded requests, as they come
#include <xcb/xcb.h>
#ifdef XWATCH_HAVE_XTEST
#include <xcb/xtest.h>
#endif

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kBlockedAfterMs = 25.0; // far above an answer's normal round trip (< 1 ms)
constexpr double kPingGapMs = 1.0;
// Of a slide's steps the first moves by nothing (a move to the same place sends nothing to
// the X server), so the first visible move comes after two pauses.
constexpr double kUpPauseMs = 20.0;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void say(const std::string& key, double value)
{
    std::printf("%s=%.3f\n", key.c_str(), value);
    std::fflush(stdout);
}

void say(const std::string& key, long value)
{
    std::printf("%s=%ld\n", key.c_str(), value);
    std::fflush(stdout);
}

void say(const std::string& key, int value)
{
    say(key, static_cast<long>(value));
}

void say(const std::string& key, const std::string& value)
{
    std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "xwatch: %s\n", message.c_str());
    std::exit(2);
}

struct Point {
    int x = 0;
    int y = 0;
};

Point parsePoint(const char* text)
{
    Point p;
    if (std::sscanf(text, "%d,%d", &p.x, &p.y) != 2)
        fail(std::string("not a point X,Y: ") + text);
    return p;
}

struct Options {
    int height = 63;
    double timeoutS = 30;
    double memoryAtS = 5;
    int slides = 0;
    Point strip{640, 3};
    Point rest{640, 600};
    int holdMs = 3000;
    double settleS = 0;
    double idleS = 0;
    int xserverPid = 0;
    std::string log = "/dev/null";
    double quietMs = 1000;
    std::vector<int> sessionPids;
    std::vector<char*> command;
};

Options parseOptions(int argc, char* argv[])
{
    Options o;
    int i = 1;
    auto value = [&](const char* name) -> const char* {
        if (i + 1 >= argc)
            fail(std::string(name) + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--height")
            o.height = std::atoi(value("--height"));
        else if (a == "--timeout")
            o.timeoutS = std::atof(value("--timeout"));
        else if (a == "--memory-at")
            o.memoryAtS = std::atof(value("--memory-at"));
        else if (a == "--slides")
            o.slides = std::atoi(value("--slides"));
        else if (a == "--strip")
            o.strip = parsePoint(value("--strip"));
        else if (a == "--rest")
            o.rest = parsePoint(value("--rest"));
        else if (a == "--hold")
            o.holdMs = std::atoi(value("--hold"));
        else if (a == "--settle")
            o.settleS = std::atof(value("--settle"));
        else if (a == "--idle")
            o.idleS = std::atof(value("--idle"));
        else if (a == "--xserver-pid")
            o.xserverPid = std::atoi(value("--xserver-pid"));
        else if (a == "--quiet")
            o.quietMs = std::atof(value("--quiet"));
        else if (a == "--session-pids") {
            std::stringstream list(value("--session-pids"));
            std::string pid;
            while (std::getline(list, pid, ','))
                if (!pid.empty())
                    o.sessionPids.push_back(std::atoi(pid.c_str()));
        } else if (a == "--log")
            o.log = value("--log");
        else
            fail("unknown option " + a);
    }
    for (; i < argc; ++i)
        o.command.push_back(argv[i]);
    if (o.command.empty())
        fail("no program given (xwatch [options] -- program [arguments])");
    o.command.push_back(nullptr);
    return o;
}

// --- /proc figures ------------------------------------------------------------------------

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

long fieldKb(const std::string& text, const char* name)
{
    const auto at = text.find(name);
    if (at == std::string::npos)
        return -1;
    return std::strtol(text.c_str() + at + std::strlen(name), nullptr, 10);
}

// Processes other than `self` whose environment names this display and that are not among
// `known`: what a program on the display started besides itself.
std::vector<int> helperProcesses(const std::string& display, const std::vector<int>& known)
{
    std::vector<int> helpers;
    DIR* d = opendir("/proc");
    if (!d)
        return helpers;
    const std::string wanted = "DISPLAY=" + display;
    while (dirent* e = readdir(d)) {
        const int pid = std::atoi(e->d_name);
        if (pid <= 0 || pid == getpid() || std::find(known.begin(), known.end(), pid) != known.end())
            continue;
        const std::string env = readFile("/proc/" + std::to_string(pid) + "/environ");
        for (std::size_t at = 0; at < env.size();) {
            const std::size_t end = env.find('\0', at);
            if (env.compare(at, (end == std::string::npos ? env.size() : end) - at, wanted) == 0) {
                helpers.push_back(pid);
                break;
            }
            if (end == std::string::npos)
                break;
            at = end + 1;
        }
    }
    closedir(d);
    return helpers;
}

struct TaskFigures {
    std::string name;
    double cpuMs = 0;  // time on a CPU, from schedstat (nanoseconds there)
    long voluntary = 0; // voluntary context switches: each one a sleep, so a wake-up after it
};

// Every thread of a process: the process-wide figures in /proc/PID/status count the main
// thread only, and Qt reads the X connection on a thread of its own.
std::map<int, TaskFigures> taskFigures(int pid)
{
    std::map<int, TaskFigures> tasks;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return tasks;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string base = dir + "/" + e->d_name;
        TaskFigures f;
        const std::string sched = readFile(base + "/schedstat");
        if (sched.empty())
            continue;
        f.cpuMs = std::strtod(sched.c_str(), nullptr) / 1e6;
        const std::string status = readFile(base + "/status");
        f.voluntary = fieldKb(status, "voluntary_ctxt_switches:");
        const auto n = status.find("Name:");
        if (n != std::string::npos) {
            const auto start = status.find_first_not_of(" \t", n + 5);
            f.name = status.substr(start, status.find('\n', start) - start);
        }
        tasks[std::atoi(e->d_name)] = f;
    }
    closedir(d);
    return tasks;
}

// What a process spent between two snapshots, per minute, on every thread that lived
// through the window or was born in it; threads that ended in it are counted as lost.
void reportIdle(const char* who, const std::map<int, TaskFigures>& before,
                const std::map<int, TaskFigures>& after, double elapsedMs)
{
    const double perMinute = 60000.0 / elapsedMs;
    double cpu = 0;
    long wakeups = 0;
    int lost = 0;
    for (const auto& [tid, b] : before)
        if (!after.count(tid))
            ++lost;
    for (const auto& [tid, a] : after) {
        const auto b = before.find(tid);
        const double c = a.cpuMs - (b == before.end() ? 0 : b->second.cpuMs);
        const long w = a.voluntary - (b == before.end() ? 0 : b->second.voluntary);
        cpu += c;
        wakeups += w;
        std::printf("%s_thread=%s:%d cpu_ms_per_min=%.3f wakeups_per_min=%.1f\n", who,
                    a.name.c_str(), tid, c * perMinute, static_cast<double>(w) * perMinute);
    }
    say(std::string(who) + "_cpu_ms_per_min", cpu * perMinute);
    say(std::string(who) + "_wakeups_per_min", static_cast<double>(wakeups) * perMinute);
    say(std::string(who) + "_threads_lost", lost);
}

// --- the X side ---------------------------------------------------------------------------

struct Configure {
    double at;
    int y;
};

struct Block {
    double start;
    double end;
};

class Watcher {
public:
    explicit Watcher(const Options& options) : m_o(options)
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            fail("cannot open the display (DISPLAY is not set or the server is not there)");
        // Not inherited by the program we start.
        fcntl(xcb_get_file_descriptor(m_c), F_SETFD, FD_CLOEXEC);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        // Substructure: the top-level windows' creation, moves and mapping. Structure: Qt
        // sends its answers to pings with that mask (and substructure redirect).
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t* error =
            xcb_request_check(m_c, xcb_change_window_attributes_checked(m_c, m_root, XCB_CW_EVENT_MASK, &mask));
        if (error)
            fail("cannot watch the root window");
        m_wmProtocols = atom("WM_PROTOCOLS");
        m_netWmPing = atom("_NET_WM_PING");
#ifdef XWATCH_HAVE_XTEST
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_c, &xcb_test_id);
        m_haveXTest = xtest && xtest->present;
#endif
    }
    ~Watcher()
    {
        if (m_rc)
            xcb_disconnect(m_rc);
        xcb_disconnect(m_c);
    }

    void movePointer(Point p)
    {
#ifdef XWATCH_HAVE_XTEST
        if (m_haveXTest) {
            // As a real pointer would move: the server sends motion events to the clients.
            xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                                static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), 0);
            xcb_flush(m_c);
            return;
        }
#endif
        xcb_warp_pointer(m_c, XCB_NONE, m_root, 0, 0, 0, 0, static_cast<int16_t>(p.x),
                         static_cast<int16_t>(p.y));
        xcb_flush(m_c);
    }

    // Handles events and keeps the ping stream going until the deadline or until done().
    bool pumpUntil(double deadline, const std::function<bool()>& done = nullptr)
    {
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
                handle(event, nowMs());
                std::free(event);
            }
            readRecorded(nowMs());
            if (xcb_connection_has_error(m_c))
                fail("the X connection broke");
            if (done && done())
                return true;
            if (m_childGone && m_childGone())
                return false;
            double now = nowMs();
            if (m_streaming && !m_pingInFlight && now >= m_nextPing) {
                sendPing(now);
                now = nowMs();
            }
            if (now >= deadline)
                return false;
            double wait = deadline - now;
            if (m_streaming && !m_pingInFlight)
                wait = std::min(wait, std::max(0.0, m_nextPing - now));
            // Looks at the child at least every 100 ms.
            wait = std::min(wait, 100.0);
            pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0},
                             {m_rc ? xcb_get_file_descriptor(m_rc) : -1, POLLIN, 0}};
            timespec ts{static_cast<time_t>(wait / 1e3), static_cast<long>(std::fmod(wait, 1e3) * 1e6)};
            ppoll(fds, m_rc ? 2 : 1, &ts, nullptr);
        }
    }

    void setChildCheck(std::function<bool()> gone) { m_childGone = std::move(gone); }

    void startStream()
    {
        m_streaming = true;
        m_nextPing = nowMs();
    }
    void stopStream() { m_streaming = false; }

    xcb_window_t bar() const { return m_bar; }
    // The program's own window: the bar, or the window inside the manager's frame.
    xcb_window_t client() const
    {
        const auto c = m_clientOf.find(m_bar);
        return c == m_clientOf.end() ? m_bar : c->second;
    }
    bool seesDrawing() const { return m_rc != nullptr; }
    // The X server holds recorded requests until it next writes to any client: a program that
    // draws and then waits (a bare window does, drawing right after its map) would have its
    // drawing held back for as long as nothing else happens. A round trip of our own makes the
    // server write, and with that, pass on what it recorded; the requests keep their times.
    void collectRecorded()
    {
        if (!m_rc)
            return;
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
        pollfd fd{xcb_get_file_descriptor(m_rc), POLLIN, 0};
        constexpr int kRecordedWithinMs = 50;
        poll(&fd, 1, kRecordedWithinMs);
        readRecorded(nowMs());
    }
    // The first and the last drawing into the program's own window (not into its pixmaps,
    // such as the pictures of a shape); -1 when there was none.
    double firstPaintAt() const
    {
        for (const Drawing& d : m_drawings)
            if (d.drawable == client())
                return d.at;
        return -1;
    }
    double lastPaintAt() const
    {
        for (auto d = m_drawings.rbegin(); d != m_drawings.rend(); ++d)
            if (d->drawable == client())
                return d->at;
        return -1;
    }
    // From now on, windows made on the root are watched for drawing.
    // Before the program connects: its drawing is recorded from its first request on.
    void watchDrawing()
    {
        const xcb_query_extension_reply_t* record = xcb_get_extension_data(m_c, &xcb_record_id);
        if (!record || !record->present)
            return;
        xcb_record_range_t ranges[2]{};
        ranges[0].core_requests.first = XCB_COPY_AREA; // up to PutImage: every core drawing request
        ranges[0].core_requests.last = XCB_PUT_IMAGE;
        int count = 1;
        static const char shmName[] = "MIT-SHM";
        xcb_query_extension_reply_t* shm = xcb_query_extension_reply(
            m_c, xcb_query_extension(m_c, sizeof shmName - 1, shmName), nullptr);
        if (shm && shm->present) {
            constexpr uint16_t kShmPutImage = 3;
            ranges[1].ext_requests.major = {shm->major_opcode, shm->major_opcode};
            ranges[1].ext_requests.minor = {kShmPutImage, kShmPutImage};
            count = 2;
        }
        std::free(shm);
        const xcb_record_client_spec_t clients = XCB_RECORD_CS_FUTURE_CLIENTS;
        const xcb_record_context_t context = xcb_generate_id(m_c);
        if (xcb_generic_error_t* error = xcb_request_check(
                m_c, xcb_record_create_context_checked(m_c, context, XCB_RECORD_H_TYPE_FROM_CLIENT_TIME, 1,
                                                  count, &clients, ranges))) {
            std::free(error);
            return;
        }
        calibrateServerClock();
        // The recorded requests come on a connection of their own, which can do nothing else.
        m_rc = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_rc)) {
            xcb_disconnect(m_rc);
            m_rc = nullptr;
            return;
        }
        fcntl(xcb_get_file_descriptor(m_rc), F_SETFD, FD_CLOEXEC);
        m_recording = xcb_record_enable_context(m_rc, context).sequence;
        xcb_flush(m_rc);
        xcb_flush(m_c);
    }

    // The X server stamps events and recorded requests with its own clock (milliseconds):
    // one property change on the root tells where that clock stands against ours.
    void calibrateServerClock()
    {
        const uint32_t watch = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &watch);
        const xcb_atom_t clock = atom("_XWATCH_CLOCK");
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, clock, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(m_c);
        const double deadline = nowMs() + 2000;
        while (nowMs() < deadline && m_serverClockOffset == 0) {
            xcb_generic_event_t* event = xcb_wait_for_event(m_c);
            if (!event)
                break;
            const double now = nowMs();
            auto* e = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && e->atom == clock)
                m_serverClockOffset = now - e->time;
            else
                handle(event, now);
            std::free(event);
        }
        const uint32_t normal = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &normal);
        xcb_delete_property(m_c, m_root, clock);
        xcb_flush(m_c);
    }

    // When the server took a request, on our clock; the time the record reached us when the
    // clock could not be set (records are sent in batches, so that may be late).
    double serverTimeMs(uint32_t serverTime, double arrived) const
    {
        return m_serverClockOffset != 0 ? serverTime + m_serverClockOffset : arrived;
    }

    void readRecorded(double now)
    {
        if (!m_rc)
            return;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        while (xcb_poll_for_reply(m_rc, m_recording, &reply, &error)) {
            std::free(error);
            error = nullptr;
            if (!reply)
                continue;
            auto* r = static_cast<xcb_record_enable_context_reply_t*>(reply);
            constexpr uint8_t kFromClient = 1;
            if (r->category == kFromClient && r->length > 0) {
                const uint8_t* data = xcb_record_enable_context_data(r);
                const int size = xcb_record_enable_context_data_length(r);
                auto word = [&](int at) {
                    return static_cast<uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                                 static_cast<uint32_t>(data[at + 3]) << 24);
                };
                for (int at = 0; at + 12 <= size;) {
                    // Each request comes after the server's time of it.
                    const double atMs = serverTimeMs(word(at), now);
                    at += 4;
                    long length = (data[at + 2] | data[at + 3] << 8) * 4L;
                    int body = at; // where the request's fields start, after a big length
                    if (length == 0) {
                        length = word(at + 4) * 4L; // BIG-REQUESTS: the length follows
                        body = at + 4;
                    }
                    if (length <= 0)
                        break;
                    // Copies name their destination after the source; the rest draw into
                    // the drawable that comes first.
                    const uint8_t opcode = data[at];
                    const int field = (opcode == XCB_COPY_AREA || opcode == XCB_COPY_PLANE) ? 8 : 4;
                    if (body + field + 4 <= size)
                        m_drawings.push_back({atMs, word(body + field)});
                    if (std::getenv("XWATCH_DEBUG"))
                        std::fprintf(stderr, "drawing %.1f %u/%u 0x%x\n", atMs, opcode, data[at + 1],
                                     body + field + 4 <= size ? word(body + field) : 0);
                    at += static_cast<int>(length);
                }
            }
            std::free(reply);
            reply = nullptr;
        }
    }
    double mappedAt() const { return m_mappedAt; }
    int barY() const { return m_barY; }
    const std::vector<Configure>& configures() const { return m_configures; }
    const std::vector<Block>& blocks() const { return m_blocks; }
    bool usesXTest() const { return m_haveXTest; }
    int pongs() const { return m_pongs; }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        if (!reply)
            fail(std::string("no atom ") + name);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }

    void sendPing(double now)
    {
        xcb_client_message_event_t ping{};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        const xcb_window_t to = client();
        ping.window = to;
        ping.type = m_wmProtocols;
        ping.data.data32[0] = m_netWmPing;
        ping.data.data32[1] = XCB_CURRENT_TIME;
        ping.data.data32[2] = to;
        ping.data.data32[3] = ++m_pingSerial; // comes back untouched in the answer
        xcb_send_event(m_c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
        xcb_flush(m_c);
        m_pingInFlight = true;
        m_pingSentAt = now;
    }

    void handle(xcb_generic_event_t* event, double now)
    {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
            if (e->parent == m_root) {
                m_heights[e->window] = e->height;
                m_lastY[e->window] = e->y;
            }
            break;
        }
        case XCB_REPARENT_NOTIFY: {
            auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
            // A window manager takes a top-level window into its frame: the frame stands for it.
            if (e->event == m_root && e->parent != m_root) {
                const auto h = m_heights.find(e->window);
                if (h != m_heights.end())
                    m_clientHeight[e->parent] = h->second;
                m_clientOf[e->parent] = e->window;
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (e->event != m_root || e->window == m_root)
                break;
            m_heights[e->window] = e->height;
            if (e->window == m_bar) {
                m_configures.push_back({now, e->y});
                m_barY = e->y;
            } else if (!m_bar) {
                m_lastY[e->window] = e->y;
            }
            break;
        }
        case XCB_MAP_NOTIFY: {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // The bar stands unmanaged where the window manager would constrain it: an
            // unmanaged window counts when it has the height asked for (menus and tips do not).
            if (e->event != m_root || m_bar || (e->override_redirect && m_o.height == 0))
                break;
            const auto h = m_heights.find(e->window);
            const auto ch = m_clientHeight.find(e->window);
            if (m_o.height == 0 || (h != m_heights.end() && h->second == m_o.height) ||
                (ch != m_clientHeight.end() && ch->second == m_o.height)) {
                m_bar = e->window;
                m_mappedAt = now;
                const auto y = m_lastY.find(e->window);
                if (y != m_lastY.end())
                    m_barY = y->second;
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (e->window != m_root || e->type != m_wmProtocols || e->data.data32[0] != m_netWmPing)
                break;
            if (!m_pingInFlight || e->data.data32[3] != m_pingSerial)
                break;
            m_pingInFlight = false;
            ++m_pongs;
            if (now - m_pingSentAt > kBlockedAfterMs) {
                // The loop was free when it answered the last ping and was not free when this
                // one arrived: the blocked stretch began between the two.
                const double start = m_lastPong > 0 ? (m_lastPong + m_pingSentAt) / 2 : m_pingSentAt;
                m_blocks.push_back({start, now});
            }
            m_lastPong = now;
            m_nextPing = now + kPingGapMs;
            break;
        }
        default:
            break;
        }
    }

    const Options& m_o;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_wmProtocols = 0;
    xcb_atom_t m_netWmPing = 0;
    bool m_haveXTest = false;
    xcb_connection_t* m_rc = nullptr; // the recording connection
    unsigned int m_recording = 0;      // its enable request, answered again and again
    struct Drawing {
        double at;
        uint32_t drawable;
    };
    std::vector<Drawing> m_drawings;
    double m_serverClockOffset = 0;
    std::map<xcb_window_t, xcb_window_t> m_clientOf;  // frame -> the program's window
    std::map<xcb_window_t, int> m_clientHeight;       // frame -> its window's height

    std::map<xcb_window_t, int> m_heights;
    std::map<xcb_window_t, int> m_lastY;
    xcb_window_t m_bar = 0;
    double m_mappedAt = -1;
    int m_barY = INT_MIN;
    std::vector<Configure> m_configures;

    bool m_streaming = false;
    bool m_pingInFlight = false;
    uint32_t m_pingSerial = 0;
    double m_pingSentAt = 0;
    double m_lastPong = -1;
    double m_nextPing = 0;
    std::vector<Block> m_blocks;
    int m_pongs = 0;

    std::function<bool()> m_childGone;
};

// The first blocked stretch after `after` in which the bar moved in the given direction
// (+1 down, -1 up) from `fromY`.
std::optional<Block> movingBlock(const Watcher& w, std::size_t firstBlock, double after, int direction,
                                 int fromY)
{
    for (std::size_t i = firstBlock; i < w.blocks().size(); ++i) {
        const Block& b = w.blocks()[i];
        if (b.end <= after)
            continue;
        for (const Configure& c : w.configures())
            if (c.at >= b.start - 2 && c.at <= b.end && (c.y - fromY) * direction > 0)
                return b;
    }
    return std::nullopt;
}

struct SlideFigures {
    int configures = 0;
    int endY = INT_MIN;
    double firstMoveAt = -1;
};

SlideFigures configuresBetween(const Watcher& w, double from, double to)
{
    SlideFigures f;
    for (const Configure& c : w.configures()) {
        if (c.at < from || c.at > to)
            continue;
        if (f.configures == 0)
            f.firstMoveAt = c.at;
        ++f.configures;
        f.endY = c.y;
    }
    return f;
}

bool slideCycle(Watcher& w, const Options& o, int hiddenY, int cycle)
{
    // Qt drops a motion event at the very place where it last saw the pointer, and it last saw
    // it on the strip (the way back to rest happens outside its window): each cycle comes to
    // the strip one column further on.
    const Point strip{o.strip.x + cycle, o.strip.y};
    w.movePointer(o.rest);
    if (!w.pumpUntil(nowMs() + 3000, [&] { return w.barY() == hiddenY; }))
        return say("slide_error", "the bar is not at its hidden place"), false;
    w.startStream();
    w.pumpUntil(nowMs() + 150);

    // Down: from the pointer's arrival on the strip to the end of the blocked stretch.
    std::size_t firstBlock = w.blocks().size();
    const double t0 = nowMs();
    w.movePointer(strip);
    std::optional<Block> down;
    w.pumpUntil(t0 + 5000, [&] { return (down = movingBlock(w, firstBlock, t0, +1, hiddenY)).has_value(); });
    if (!down) {
        if (std::getenv("XWATCH_DEBUG")) {
            for (const Configure& c : w.configures())
                std::fprintf(stderr, "configure %.1f y=%d\n", c.at - t0, c.y);
            for (const Block& b : w.blocks())
                std::fprintf(stderr, "block %.1f..%.1f\n", b.start - t0, b.end - t0);
            std::fprintf(stderr, "pongs %d\n", w.pongs());
        }
        w.stopStream();
        return say("slide_error", "the bar did not slide down"), false;
    }
    const SlideFigures d = configuresBetween(w, t0, down->end);
    say("slide_down_ms", down->end - t0);
    say("slide_down_blocked_ms", down->end - down->start);
    say("slide_down_configures", d.configures);
    say("slide_down_end_y", d.endY);

    // Up: the hold time runs out while the pointer is away; the stretch it blocks is timed.
    w.movePointer(o.rest);
    firstBlock = w.blocks().size();
    const double downEnd = down->end;
    const int downY = w.barY();
    std::optional<Block> up;
    w.pumpUntil(nowMs() + o.holdMs + 5000,
                [&] { return (up = movingBlock(w, firstBlock, downEnd, -1, downY)).has_value(); });
    w.stopStream();
    if (!up)
        return say("slide_error", "the bar did not slide up"), false;
    const SlideFigures u = configuresBetween(w, up->start - 2, up->end);
    say("slide_up_ms", up->end - up->start);
    say("slide_up_from_first_move_ms", up->end - u.firstMoveAt + 2 * kUpPauseMs);
    say("slide_up_configures", u.configures);
    say("slide_up_end_y", u.endY);
    // Lets the last answer come home before the next cycle.
    w.pumpUntil(nowMs() + 300);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const Options o = parseOptions(argc, argv);
    signal(SIGPIPE, SIG_IGN);
    Watcher w(o);
    say("pointer", w.usesXTest() ? "xtest" : "warp");
    // The pointer waits away from the top edge: the program starts as it would with the user
    // elsewhere on the screen.
    w.movePointer(o.rest);

    w.watchDrawing();
    const double execAt = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        const int log = open(o.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execvp(o.command[0], o.command.data());
        _exit(127);
    }
    say("pid", pid);
    int status = 0;
    bool exited = false;
    w.setChildCheck([&] {
        if (!exited && waitpid(pid, &status, WNOHANG) == pid)
            exited = true;
        return exited;
    });
    auto stopChild = [&] {
        if (!exited) {
            kill(pid, SIGTERM);
            const double deadline = nowMs() + 5000;
            while (waitpid(pid, &status, WNOHANG) == 0 && nowMs() < deadline)
                usleep(10000);
            if (kill(pid, 0) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
    };

    if (!w.pumpUntil(execAt + o.timeoutS * 1000, [&] { return w.bar() != 0; })) {
        say("mapped_error", exited ? "the program ended" : "no window was mapped in time");
        stopChild();
        return 1;
    }
    say("mapped_ms", w.mappedAt() - execAt);
    char id[32];
    std::snprintf(id, sizeof id, "0x%x", w.bar());
    say("window", id);
    const int hiddenY = w.barY();
    say("window_y", hiddenY);

    if (w.seesDrawing()) {
        // Settled: nothing drawn for the quiet stretch (the pointer stays at rest meanwhile).
        const double giveUpAt = nowMs() + 15000;
        w.pumpUntil(giveUpAt, [&] {
            const auto quiet = [&] {
                return nowMs() - std::max(w.lastPaintAt(), w.mappedAt()) >= o.quietMs;
            };
            if (!quiet())
                return false;
            w.collectRecorded(); // drawing the server may still hold
            return quiet();
        });
        // A window that its program never draws into shows what the X server fills it with
        // when it is mapped.
        const double first = w.firstPaintAt() >= 0 ? w.firstPaintAt() : w.mappedAt();
        say("first_paint_ms", first - execAt);
        say("settled_ms", std::max(w.lastPaintAt(), w.mappedAt()) - execAt);
    }

    if (o.memoryAtS > 0) {
        w.pumpUntil(execAt + o.memoryAtS * 1000);
        const std::string rollup = readFile("/proc/" + std::to_string(pid) + "/smaps_rollup");
        say("rss_kb", fieldKb(rollup, "\nRss:"));
        say("pss_kb", fieldKb(rollup, "\nPss:"));
        // Pages written by this process alone (heap, stacks, its own data): unlike the other
        // two, no other process on the machine changes this figure.
        say("private_dirty_kb", fieldKb(rollup, "\nPrivate_Dirty:"));
        if (const char* display = std::getenv("DISPLAY")) {
            std::vector<int> known = o.sessionPids;
            known.push_back(pid);
            long helperPss = 0, helperDirty = 0;
            const std::vector<int> helpers = helperProcesses(display, known);
            for (const int helper : helpers) {
                const std::string r = readFile("/proc/" + std::to_string(helper) + "/smaps_rollup");
                helperPss += std::max(0L, fieldKb(r, "\nPss:"));
                helperDirty += std::max(0L, fieldKb(r, "\nPrivate_Dirty:"));
            }
            say("helpers", static_cast<long>(helpers.size()));
            say("helpers_pss_kb", helperPss);
            say("helpers_private_dirty_kb", helperDirty);
        }
    }

    for (int i = 0; i < o.slides; ++i)
        if (!slideCycle(w, o, hiddenY, i))
            break;

    if (o.idleS > 0) {
        // Nothing is sent to the X server in this window: the watcher only reads.
        w.pumpUntil(execAt + o.settleS * 1000);
        const auto programBefore = taskFigures(pid);
        const auto serverBefore = o.xserverPid ? taskFigures(o.xserverPid) : std::map<int, TaskFigures>{};
        const double start = nowMs();
        w.pumpUntil(start + o.idleS * 1000);
        const auto programAfter = taskFigures(pid);
        const auto serverAfter = o.xserverPid ? taskFigures(o.xserverPid) : std::map<int, TaskFigures>{};
        const double elapsed = nowMs() - start;
        say("idle_ms", elapsed);
        reportIdle("program", programBefore, programAfter, elapsed);
        if (o.xserverPid)
            reportIdle("xserver", serverBefore, serverAfter, elapsed);
    }

    const bool diedEarly = exited;
    stopChild();
    if (diedEarly) {
        say("program_error", "the program ended by itself");
        return 1;
    }
    return 0;
}
