#include "platform/pointerwatch.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

namespace platform {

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
            xcb_get_extension_data(m_connection, &xcb_input_id);
        if (!extension || !extension->present) {
            close();
            return;
        }
        // From version 2.1 raw events come whatever grab another client holds.
        auto cookie = xcb_input_xi_query_version(m_connection, 2, 2);
        xcb_input_xi_query_version_reply_t* version =
            xcb_input_xi_query_version_reply(m_connection, cookie, nullptr);
        const bool usable =
            version && (version->major_version > 2 ||
                        (version->major_version == 2 && version->minor_version >= 1));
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
        struct {
            xcb_input_event_mask_t header;
            uint32_t bits;
        } mask{{XCB_INPUT_DEVICE_ALL, 1}, on ? uint32_t(XCB_INPUT_XI_EVENT_MASK_RAW_MOTION) : 0u};
        xcb_input_xi_select_events(m_connection, m_root, 1, &mask.header);
        xcb_flush(m_connection);
        m_armed = on;
    }

private:
    void readEvents()
    {
        bool moved = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            moved = moved ||
                    ((event->response_type & ~0x80) == XCB_GE_GENERIC &&
                     generic->extension == m_opcode && generic->event_type == XCB_INPUT_RAW_MOTION);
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
