#include "platform/system/pointerwatch.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

// The two requests of the X Input extension this needs, written out by hand: libxcb-xinput
// would map a whole library's worth of pages for them.
xcb_extension_t inputExtension = {"XInputExtension", 0};

constexpr uint8_t kXIQueryVersion = 47;
constexpr uint8_t kXISelectEvents = 46;
constexpr uint16_t kXIAllDevices = 0;
constexpr uint16_t kXIRawMotion = 17;

struct QueryVersionRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint16_t majorVersion;
    uint16_t minorVersion;
};
static_assert(sizeof(QueryVersionRequest) == 8);

struct QueryVersionReply {
    uint8_t responseType;
    uint8_t pad0;
    uint16_t sequence;
    uint32_t length;
    uint16_t majorVersion;
    uint16_t minorVersion;
    uint8_t pad1[20];
};
static_assert(sizeof(QueryVersionReply) == 32);

// One event mask, for one device, one word long.
struct SelectEventsRequest {
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint32_t window;
    uint16_t maskCount;
    uint16_t pad;
    uint16_t deviceId;
    uint16_t maskWords;
    uint32_t mask;
};
static_assert(sizeof(SelectEventsRequest) == 20);

// xcb fills in the opcodes and the length, and wants two free slots before the parts.
template <typename Request>
unsigned int sendRequest(xcb_connection_t* connection, uint8_t opcode, bool hasReply,
                         Request& request)
{
    const xcb_protocol_request_t description{1, &inputExtension, opcode, uint8_t(!hasReply)};
    iovec parts[3] = {{}, {}, {&request, sizeof request}};
    return xcb_send_request(connection, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2,
                            &description);
}

} // namespace

// Raw motion events of the X Input extension, selected on the root window: the server sends
// one for every movement of a pointing device, wherever the pointer is, and nothing while it
// rests. They come over a connection of our own, so that selecting and deselecting them
// never touches the event masks Qt keeps on the root window for its own connection.
// A pointer moved by a program (a warp rather than a device) makes no raw event.
class PointerMotionWatch::Backend {
public:
    explicit Backend(PointerMotionWatch& owner) : m_owner(owner)
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            close();
            return;
        }
        const xcb_query_extension_reply_t* extension =
            xcb_get_extension_data(m_connection, &inputExtension);
        if (!extension || !extension->present) {
            close();
            return;
        }
        // From version 2.1 raw events come whatever grab another client holds.
        QueryVersionRequest query{0, 0, 0, 2, 2};
        const unsigned int sequence = sendRequest(m_connection, kXIQueryVersion, true, query);
        auto* version =
            static_cast<QueryVersionReply*>(xcb_wait_for_reply(m_connection, sequence, nullptr));
        const bool usable = version && (version->majorVersion > 2 ||
                                        (version->majorVersion == 2 && version->minorVersion >= 1));
        free(version);
        if (!usable) {
            close();
            return;
        }
        m_opcode = extension->major_opcode;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                       QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readEvents(); });
    }

    ~Backend() { close(); }

    bool available() const { return m_notifier != nullptr; }
    bool armed() const { return m_armed; }

    void select(bool on)
    {
        if (!available() || on == m_armed)
            return;
        // Every device, slaves included: motion made through XTest reaches only its slave.
        SelectEventsRequest request{
            0, 0, 0, m_root, 1, 0, kXIAllDevices, 1, on ? uint32_t(1) << kXIRawMotion : 0u};
        sendRequest(m_connection, kXISelectEvents, false, request);
        xcb_flush(m_connection);
        m_armed = on;
    }

private:
    void readEvents()
    {
        bool moved = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            moved =
                moved || ((event->response_type & ~0x80) == XCB_GE_GENERIC &&
                          generic->extension == m_opcode && generic->event_type == kXIRawMotion);
            free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            // Without the watch the poll simply keeps asking; say so once by waking it.
            close();
            moved = true;
        }
        if (moved && m_armed) {
            select(false);
        }
        if (moved && m_owner.onMoved)
            m_owner.onMoved();
    }

    void close()
    {
        m_notifier.reset();
        m_armed = false;
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

    PointerMotionWatch& m_owner;
    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    uint8_t m_opcode = 0;
    bool m_armed = false;
};

PointerMotionWatch::PointerMotionWatch() : m_backend(std::make_unique<Backend>(*this)) {}

PointerMotionWatch::~PointerMotionWatch() = default;

bool PointerMotionWatch::available() const
{
    return m_backend->available();
}

void PointerMotionWatch::arm()
{
    m_backend->select(true);
}

void PointerMotionWatch::disarm()
{
    m_backend->select(false);
}

bool PointerMotionWatch::armed() const
{
    return m_backend->armed();
}

} // namespace platform
