#include "platform/system/launchfeedback.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

// Its header brings Xlib's macros along (None, Bool, KeyPress…): it comes after Qt's headers.
#define SN_API_NOT_YET_FROZEN 1
#include <libsn/sn.h>

namespace platform {

namespace {

constexpr const char* kLauncherName = "Trellane";

xcb_atom_t atomNamed(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

QByteArray propertyBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type)
{
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
    QByteArray value;
    if (reply && reply->type == type)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

// The freedesktop.org start-up notification, through libstartup-notification, on a connection
// of our own that is open only while a launch is pending: an idle bar listens to nothing. The
// launched program's messages reach every client that watches the root window's property
// changes; this connection watches them only while it is open, and Qt's own event masks stay
// as they are. A program that takes no part shows its window all the same: a new window in the
// window manager's list whose class names the program ends its launch too.
class X11StartupNotifier final : public StartupNotifier {
public:
    ~X11StartupNotifier() override
    {
        for (auto& launch : m_launches)
            sn_launcher_context_unref(launch.second.context);
        m_launches.clear();
        close();
    }

    QByteArray initiate(const LaunchDetails& details) override
    {
        if (!open())
            return {};
        SnLauncherContext* context = sn_launcher_context_new(m_display, m_screen);
        const QByteArray name = details.name.toUtf8();
        if (!name.isEmpty())
            sn_launcher_context_set_name(context, name.constData());
        if (!details.binary.isEmpty())
            sn_launcher_context_set_binary_name(context, details.binary.constData());
        if (!details.icon.isEmpty())
            sn_launcher_context_set_icon_name(context, details.icon.toUtf8().constData());
        if (!details.wmClass.isEmpty())
            sn_launcher_context_set_wmclass(context, details.wmClass.toUtf8().constData());
        // The library declares a setter for it but does not export one.
        if (!details.applicationId.isEmpty())
            sn_launcher_context_set_extra_property(context, "APPLICATION_ID",
                                                   details.applicationId.constData());
        const QByteArray launchee = launcheeName(details);
        sn_launcher_context_initiate(context, kLauncherName, launchee.constData(), serverTime());
        const QByteArray id = sn_launcher_context_get_startup_id(context);
        xcb_flush(m_connection);
        m_launches.emplace(id, Launch{context, details, ++m_sequence});
        // Events read while waiting for the time sit in xcb's queue, where the socket's
        // notifier does not see them.
        QTimer::singleShot(0, &m_guard, [this] { drain(); });
        return id;
    }

    void complete(const QByteArray& id) override
    {
        const auto found = m_launches.find(id);
        if (found == m_launches.end())
            return;
        sn_launcher_context_complete(found->second.context);
        sn_launcher_context_unref(found->second.context);
        m_launches.erase(found);
        xcb_flush(m_connection);
        closeWhenIdle();
    }

private:
    struct Launch {
        SnLauncherContext* context;
        LaunchDetails details;
        int sequence; // launches begun earlier are ended first by a window
    };

    static QByteArray launcheeName(const LaunchDetails& details)
    {
        const QByteArray binary = details.binary.mid(details.binary.lastIndexOf('/') + 1);
        return binary.isEmpty() ? QByteArray("xdg-open") : binary;
    }

    bool open()
    {
        if (m_connection)
            return true;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return false;
        int screen = 0;
        xcb_connection_t* c = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screen && it.rem > 1; ++i)
            xcb_screen_next(&it);
        m_root = it.data->root;
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
        m_connection = c;
        m_screen = screen;
        m_clientList = atomNamed(c, "_NET_CLIENT_LIST");
        m_knownWindows = clientList();
        m_display = sn_xcb_display_new(c, nullptr, nullptr);
        m_monitor = sn_monitor_context_new(m_display, screen, &X11StartupNotifier::monitorEvent,
                                           this, nullptr);
        m_watch = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read);
        QObject::connect(m_watch, &QSocketNotifier::activated, &m_guard, [this] { drain(); });
        return true;
    }

    void closeWhenIdle()
    {
        if (m_launches.empty())
            close();
    }

    void close()
    {
        if (!m_connection)
            return;
        // It may be the notifier that is calling.
        m_watch->setEnabled(false);
        m_watch->deleteLater();
        m_watch = nullptr;
        sn_monitor_context_unref(m_monitor);
        sn_display_unref(m_display);
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_monitor = nullptr;
        m_display = nullptr;
        m_completed.clear();
        m_clientListChanged = false;
    }

    // The server's time now: a property change on a window of our own comes back with it.
    // Focus-stealing prevention reads it from the launch's id, so the new program's window
    // gets the focus.
    xcb_timestamp_t serverTime()
    {
        xcb_connection_t* c = m_connection;
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, m_root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            0, nullptr);
        xcb_flush(c);
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            const bool ours =
                (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == window;
            if (ours)
                time = notify->time;
            else
                handle(event);
            free(event);
            if (ours)
                break;
        }
        xcb_destroy_window(c, window);
        return time;
    }

    void handle(xcb_generic_event_t* event)
    {
        const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == m_root &&
            notify->atom == m_clientList && m_clientList != XCB_ATOM_NONE)
            m_clientListChanged = true;
        sn_xcb_display_process_event(m_display, event);
    }

    static void monitorEvent(SnMonitorEvent* event, void* self)
    {
        if (sn_monitor_event_get_type(event) != SN_MONITOR_EVENT_COMPLETED)
            return;
        SnStartupSequence* sequence = sn_monitor_event_get_startup_sequence(event);
        static_cast<X11StartupNotifier*>(self)->m_completed.emplace_back(
            sn_startup_sequence_get_id(sequence));
    }

    std::set<xcb_window_t> clientList() const
    {
        const QByteArray bytes = propertyBytes(m_connection, m_root, m_clientList, XCB_ATOM_WINDOW);
        const auto* windows = reinterpret_cast<const xcb_window_t*>(bytes.constData());
        return {windows, windows + bytes.size() / qsizetype(sizeof(xcb_window_t))};
    }

    // The launches that the window manager's new windows belong to: each window ends the
    // earliest launch of its program.
    std::vector<QByteArray> launchesWithNewWindows()
    {
        const std::set<xcb_window_t> now = clientList();
        std::vector<QByteArray> ended;
        for (const xcb_window_t window : now) {
            if (m_knownWindows.count(window))
                continue;
            const QByteArray wmClass =
                propertyBytes(m_connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
            const QByteArray* earliest = nullptr;
            int earliestSequence = 0;
            for (const auto& [id, launch] : m_launches) {
                const bool taken = std::find(ended.begin(), ended.end(), id) != ended.end();
                if (!taken && isLaunchedWindow(wmClass, launch.details) &&
                    (!earliest || launch.sequence < earliestSequence)) {
                    earliest = &id;
                    earliestSequence = launch.sequence;
                }
            }
            if (earliest)
                ended.push_back(*earliest);
        }
        m_knownWindows = now;
        return ended;
    }

    // Hands what came to the library and looks at new windows, then tells of the launches
    // that ended. A server that went away shows no window for any of them.
    void drain()
    {
        if (!m_connection)
            return;
        std::vector<QByteArray> shown;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                handle(event);
                free(event);
            }
            if (!std::exchange(m_clientListChanged, false))
                break;
            // Its answers may bring events along, which the next round takes.
            for (QByteArray& id : launchesWithNewWindows())
                shown.push_back(std::move(id));
        }
        std::vector<QByteArray> completed = std::exchange(m_completed, {});
        if (xcb_connection_has_error(m_connection))
            for (const auto& launch : m_launches)
                completed.push_back(launch.first);
        for (const QByteArray& id : completed)
            end(id, false);
        // The program did not say so itself: the desktop is told.
        for (const QByteArray& id : shown)
            end(id, true);
        closeWhenIdle();
    }

    void end(const QByteArray& id, bool tellDesktop)
    {
        const auto found = m_launches.find(id);
        if (found == m_launches.end())
            return;
        if (tellDesktop)
            sn_launcher_context_complete(found->second.context);
        sn_launcher_context_unref(found->second.context);
        m_launches.erase(found);
        if (tellDesktop)
            xcb_flush(m_connection);
        if (onCompleted)
            onCompleted(id);
    }

    xcb_connection_t* m_connection = nullptr;
    int m_screen = 0;
    xcb_window_t m_root = 0;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    std::set<xcb_window_t> m_knownWindows; // in the window manager's list when last looked
    bool m_clientListChanged = false;
    SnDisplay* m_display = nullptr;
    SnMonitorContext* m_monitor = nullptr;
    QSocketNotifier* m_watch = nullptr;
    QObject m_guard; // what runs later runs while this notifier lives
    std::map<QByteArray, Launch> m_launches;
    std::vector<QByteArray> m_completed; // by the library, while it handles an event
    int m_sequence = 0;
};

} // namespace

std::unique_ptr<StartupNotifier> createStartupNotifier()
{
    return std::make_unique<X11StartupNotifier>();
}

} // namespace platform
