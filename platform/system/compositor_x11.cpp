#include "platform/system/compositor.h"

#include "platform/system/x11connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

bool hasExtension(xcb_connection_t* connection, const char* name)
{
    const auto cookie =
        xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(connection, cookie, nullptr);
    const bool present = reply && reply->present;
    free(reply);
    return present;
}

} // namespace

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs. XFixes tells
// the owner's every change to a client that selected them, on Qt's own connection: they come
// through Qt's event loop as native events, one per start or stop of a compositor.
class CompositorWatch::LookOut : public QAbstractNativeEventFilter {
public:
    static LookOut& join(CompositorWatch* watch)
    {
        if (!s_instance)
            s_instance = new LookOut;
        s_instance->m_watches.push_back(watch);
        return *s_instance;
    }

    static void leave(CompositorWatch* watch)
    {
        if (!s_instance)
            return;
        std::erase(s_instance->m_watches, watch);
        if (s_instance->m_watches.empty()) {
            delete s_instance;
            s_instance = nullptr;
        }
    }

    static bool running() { return s_instance && s_instance->m_running; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != m_notifyEvent)
            return false;
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection != m_selection)
            return false;
        const bool running = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                             notify->owner != XCB_WINDOW_NONE;
        if (running != m_running) {
            m_running = running;
            // A watch may go while another is told.
            const std::vector<CompositorWatch*> watches = m_watches;
            for (CompositorWatch* watch : watches)
                if (std::ranges::find(m_watches, watch) != m_watches.end() && watch->onChanged)
                    watch->onChanged();
        }
        // Qt's own handling takes such a notice for one about the clipboard.
        return true;
    }

private:
    LookOut()
    {
        xcb_connection_t* c = qtConnection();
        if (!c)
            return;
        const int screen = screenNumber();
        m_selection = internAtom(c, ("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
        if (m_selection == XCB_ATOM_NONE || !xfixes || !xfixes->present)
            return;
        // Requests of the extension need a version agreed; Qt agrees the same one.
        xcb_discard_reply(
            c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION)
                   .sequence);
        m_notifyEvent = static_cast<uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        QCoreApplication::instance()->installNativeEventFilter(this);
        xcb_xfixes_select_selection_input(
            c, rootWindow(c), m_selection,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // Asked once the changes are watched, so that none falls between.
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_selection), nullptr);
        m_running = owner && owner->owner != XCB_WINDOW_NONE;
        free(owner);
        m_connection = c;
    }

    ~LookOut() override
    {
        if (!m_connection)
            return;
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    static inline LookOut* s_instance = nullptr;
    xcb_connection_t* m_connection = nullptr; // set once the selection is watched
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    uint8_t m_notifyEvent = 0;
    bool m_running = false;
    std::vector<CompositorWatch*> m_watches;
};

CompositorWatch::CompositorWatch()
{
    if (possible())
        LookOut::join(this);
}

CompositorWatch::~CompositorWatch()
{
    LookOut::leave(this);
}

bool CompositorWatch::running() const
{
    return LookOut::running();
}

bool CompositorWatch::possible()
{
    // Compositing managers work through the Composite extension; without it there is none.
    static const bool composite = [] {
        xcb_connection_t* c = qtConnection();
        return c && hasExtension(c, "Composite");
    }();
    return composite;
}

bool hasAlphaChannel(const QWidget* window)
{
    const WId id = window->internalWinId();
    xcb_connection_t* c = qtConnection();
    if (!id || !c)
        return false;
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(id)), nullptr);
    const bool alpha = geometry && geometry->depth == 32;
    free(geometry);
    return alpha;
}

} // namespace platform
