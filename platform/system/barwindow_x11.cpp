// The bar's kind of window on X11, chosen once by the session's window manager: where it
// stands among the other windows, and the keyboard focus that a press on it takes.
#include "platform/system/windowsystem.h"

#include "platform/system/barwindowkind.h"
#include "platform/system/stacking.h"
#include "platform/system/x11connection.h"
#include "platform/system/x11windows.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The bar's window as the session's window manager has it. It follows the window manager's
// stacking list where the window manager stacks windows over it, so that a window brought
// forward after the bar comes over it as over an ordinary window; and it takes the keyboard
// on a press on its window, as a click gives a window the focus.
class BarWindow : public QObject, public QAbstractNativeEventFilter {
public:
    BarWindow(QWidget* bar, xcb_connection_t* c, xcb_window_t root, bool focusOnPress)
        : QObject(bar), m_bar(bar), m_connection(c), m_root(root),
          m_listAtom(internAtom(c, "_NET_CLIENT_LIST_STACKING")), m_focusOnPress(focusOnPress)
    {
        setObjectName(QStringLiteral("BarWindow"));
        m_check.setSingleShot(true);
        m_check.setInterval(0);
        connect(&m_check, &QTimer::timeout, this, [this] {
            if (m_bar->isVisible())
                stackingChanged();
        });
        bar->installEventFilter(this);
    }

    ~BarWindow() override
    {
        if (m_watching && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    void bringToFront()
    {
        m_forward.clear();
        // What the window manager did before now brought nothing forward after the bar, also
        // where its notice waits unread behind the request that brings the bar here.
        if (m_watching && coveredByOthers())
            m_list = othersIn(managedWindows(m_connection, m_root, m_listAtom));
        comeForward();
        xcb_flush(m_connection);
    }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            if (change->window == m_root && change->atom == m_listAtom)
                followWindowManager();
            return false; // Qt reads the root's properties too
        }
        case XCB_CONFIGURE_NOTIFY:
            return fromRoot(static_cast<const xcb_configure_notify_event_t*>(message));
        case XCB_MAP_NOTIFY:
            return fromRoot(static_cast<const xcb_map_notify_event_t*>(message));
        case XCB_UNMAP_NOTIFY:
            return fromRoot(static_cast<const xcb_unmap_notify_event_t*>(message));
        case XCB_REPARENT_NOTIFY:
            return fromRoot(static_cast<const xcb_reparent_notify_event_t*>(message));
        case XCB_DESTROY_NOTIFY:
            return fromRoot(static_cast<const xcb_destroy_notify_event_t*>(message));
        case XCB_GRAVITY_NOTIFY:
            return fromRoot(static_cast<const xcb_gravity_notify_event_t*>(message));
        case XCB_CIRCULATE_NOTIFY:
            return fromRoot(static_cast<const xcb_circulate_notify_event_t*>(message));
        default:
            return false;
        }
    }

protected:
    // Puts the bar in front of the other windows.
    virtual void comeForward() = 0;
    // Puts the bar behind these windows, brought forward after it (their top-level windows
    // are children of the root, lowest first), where it stands above any of them.
    virtual void goBehind(const std::vector<xcb_window_t>& forward,
                          const std::vector<xcb_window_t>& rootChildren) = 0;
    // Before the window is first mapped.
    virtual void prepare() {}
    // Whether windows brought forward come over the bar; else it stays above them all.
    virtual bool coveredByOthers() const { return true; }
    // After the window manager may have restacked its windows.
    virtual void stackingChanged() { keepBehindWindowsBroughtForward(); }

    xcb_window_t id() const { return static_cast<xcb_window_t>(m_bar->winId()); }
    // The root's children, lowest first; empty when the server did not answer.
    std::vector<xcb_window_t> rootChildren()
    {
        auto tree = owned(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
        if (!tree)
            return {};
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        return {first, first + xcb_query_tree_children_length(tree.get())};
    }
    xcb_window_t topManagedWindow()
    {
        const StackingList managed = managedWindows(m_connection, m_root, m_listAtom);
        for (auto it = managed.rbegin(); it != managed.rend(); ++it)
            if (*it != id())
                return topLevelOf(m_connection, *it);
        return XCB_WINDOW_NONE;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar) {
            if (event->type() == QEvent::WinIdChange) {
                watchNativeWindow();
            } else if (event->type() == QEvent::Show) {
                watchWindowManager();
                prepare();
                bringToFront(); // shown as a new window is, before it maps
            }
        } else if (event->type() == QEvent::MouseButtonPress && m_focusOnPress) {
            auto* window = static_cast<QWindow*>(watched);
            if (!window->isActive())
                takeFocus(static_cast<QInputEvent*>(event)->timestamp());
        }
        return false;
    }

    QWidget* m_bar;
    xcb_connection_t* m_connection;
    xcb_window_t m_root;

private:
    // A window that takes the focus itself (WM_TAKE_FOCUS, as Qt's windows do) sets it when
    // the user presses a button on it.
    void takeFocus(quint64 pressTime)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, id(),
                            static_cast<xcb_timestamp_t>(pressTime));
        xcb_flush(m_connection);
    }

    void watchNativeWindow()
    {
        QWindow* window = m_bar->windowHandle();
        if (window && window != m_window) {
            window->installEventFilter(this);
            m_window = window;
        }
    }

    // Qt's connection hears of the root window's property changes; the window manager's
    // restacking of its windows is heard besides, and kept from Qt, which has no use for it.
    void watchWindowManager()
    {
        if (m_watching)
            return;
        m_watching = true;
        auto attributes = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, m_root), nullptr));
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) |
                              XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        if (coveredByOthers())
            m_list = othersIn(managedWindows(m_connection, m_root, m_listAtom));
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    // A change among the root's children: the window manager may have restacked a window
    // that came forward, after it listed it so, or one that stays under the bar. Such
    // notices are the root's alone.
    template <typename Event> bool fromRoot(const Event* event)
    {
        if (event->event != m_root || event->window == m_root)
            return false;
        if (coveredByOthers() ? !m_forward.empty() : event->window != id())
            m_check.start();
        return true;
    }

    StackingList othersIn(StackingList list) const
    {
        std::erase(list, static_cast<std::uint32_t>(m_bar->internalWinId()));
        return list;
    }

    void followWindowManager()
    {
        if (!coveredByOthers())
            return;
        StackingList now = othersIn(managedWindows(m_connection, m_root, m_listAtom));
        if (const std::optional<std::uint32_t> forward = broughtForward(m_list, now))
            m_forward.push_back(*forward);
        m_list = std::move(now);
        if (!m_forward.empty())
            m_check.start();
    }

    // Checked whenever the window manager may have restacked its windows: some list a window
    // before they restack it.
    void keepBehindWindowsBroughtForward()
    {
        const std::vector<xcb_window_t> children = rootChildren();
        if (children.empty())
            return;
        std::vector<xcb_window_t> forward;
        std::erase_if(m_forward, [&](std::uint32_t window) {
            const xcb_window_t top = topLevelOf(m_connection, window);
            if (std::ranges::find(children, top) == children.end())
                return true; // gone
            forward.push_back(top);
            return false;
        });
        if (forward.empty())
            return;
        const auto place = [&children](xcb_window_t w) { return std::ranges::find(children, w); };
        std::ranges::sort(forward,
                          [&](xcb_window_t a, xcb_window_t b) { return place(a) < place(b); });
        goBehind(forward, children);
        xcb_flush(m_connection);
    }

    QWindow* m_window = nullptr;
    xcb_atom_t m_listAtom;
    bool m_focusOnPress;
    bool m_watching = false;
    StackingList m_list;                  // as last read, without the bar
    std::vector<std::uint32_t> m_forward; // brought forward since the bar was
    QTimer m_check;                       // once the notices of one turn are in
};

// Unmanaged: in front means just above the window manager's top window, where a window that
// the window manager raises later comes over it (some raise theirs only among their own
// windows, under every unmanaged one: that is what the stacking list is followed for).
class UnmanagedBar final : public BarWindow {
public:
    using BarWindow::BarWindow;

protected:
    void comeForward() override
    {
        const xcb_window_t top = topManagedWindow();
        if (top == XCB_WINDOW_NONE || !restack(m_connection, id(), top, XCB_STACK_MODE_ABOVE))
            m_bar->raise();
    }

    void goBehind(const std::vector<xcb_window_t>& forward,
                  const std::vector<xcb_window_t>& children) override
    {
        const auto bar = std::ranges::find(children, id());
        const auto lowest = std::ranges::find(children, forward.front());
        if (bar != children.end() && lowest < bar)
            restack(m_connection, id(), forward.front(), XCB_STACK_MODE_BELOW);
    }
};

// Unmanaged above every managed window in the X server's stacking, where the compositor
// draws it: the window managers of these compositors raise the window they focus, and an X
// program looking for the window under the pointer (the source of a drag) would then find
// that window where the bar is seen. Unmanaged windows above it (its own menus, a drag's
// icon) stay there.
class UnmanagedOnTop final : public BarWindow {
public:
    using BarWindow::BarWindow;

protected:
    void comeForward() override { m_bar->raise(); }
    void goBehind(const std::vector<xcb_window_t>&, const std::vector<xcb_window_t>&) override {}
    bool coveredByOthers() const override { return false; }

    void stackingChanged() override
    {
        const std::vector<xcb_window_t> children = rootChildren();
        const auto bar = std::ranges::find(children, id());
        if (bar == children.end())
            return;
        const std::vector<xcb_window_t> above(bar + 1, children.end());
        std::vector<xcb_get_window_attributes_cookie_t> cookies;
        for (const xcb_window_t window : above)
            cookies.push_back(xcb_get_window_attributes(m_connection, window));
        xcb_window_t highestManaged = XCB_WINDOW_NONE;
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            auto attributes =
                owned(xcb_get_window_attributes_reply(m_connection, cookies[i], nullptr));
            if (attributes && !attributes->override_redirect &&
                attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                highestManaged = above[i];
        }
        if (highestManaged != XCB_WINDOW_NONE)
            restack(m_connection, id(), highestManaged, XCB_STACK_MODE_ABOVE);
    }
};

// A dock that the window manager keeps below (_NET_WM_STATE_BELOW) once another window comes
// forward, and lets come in front again.
class LayeredDock final : public BarWindow {
public:
    LayeredDock(QWidget* bar, xcb_connection_t* c, xcb_window_t root, bool focusOnPress)
        : BarWindow(bar, c, root, focusOnPress), m_state(internAtom(c, "_NET_WM_STATE")),
          m_below(internAtom(c, "_NET_WM_STATE_BELOW"))
    {
    }

protected:
    void prepare() override
    {
        const xcb_atom_t dock = internAtom(m_connection, "_NET_WM_WINDOW_TYPE_DOCK");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id(),
                            internAtom(m_connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &dock);
        const uint32_t everyWorkspace = 0xFFFFFFFF;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, id(),
                            internAtom(m_connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                            &everyWorkspace);
        m_isBelow = false; // shown without it
    }

    void comeForward() override
    {
        if (m_isBelow)
            setBelow(false);
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, id(), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }

    void goBehind(const std::vector<xcb_window_t>&, const std::vector<xcb_window_t>&) override
    {
        if (!m_isBelow)
            setBelow(true);
    }

private:
    void setBelow(bool below)
    {
        m_isBelow = below;
        if (!m_bar->isVisible())
            return;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id();
        event.type = m_state;
        event.data.data32[0] = below ? 1 : 0; // add, remove
        event.data.data32[1] = m_below;
        event.data.data32[3] = 2; // from a pager: the user's own doing
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }

    xcb_atom_t m_state;
    xcb_atom_t m_below;
    bool m_isBelow = false;
};

} // namespace

void makeBarWindow(QWidget* window)
{
    xcb_connection_t* c = qtConnection();
    if (!c)
        return; // not on X11: an ordinary window
    const xcb_window_t root = rootWindow(c);
    const BarWindowKind kind = barWindowKind(windowManagerName(c, root));
    switch (kind.placement) {
    case BarWindowKind::Placement::Unmanaged:
        window->setWindowFlag(Qt::X11BypassWindowManagerHint);
        new UnmanagedBar(window, c, root, kind.focusOnPress);
        break;
    case BarWindowKind::Placement::LayeredDock:
        new LayeredDock(window, c, root, kind.focusOnPress);
        break;
    case BarWindowKind::Placement::UnmanagedOnTop:
        window->setWindowFlag(Qt::X11BypassWindowManagerHint);
        new UnmanagedOnTop(window, c, root, kind.focusOnPress);
        break;
    }
}

void bringToFront(QWidget* window)
{
    if (auto* bar = window->findChild<BarWindow*>(QStringLiteral("BarWindow"),
                                                  Qt::FindDirectChildrenOnly)) {
        bar->bringToFront();
        return;
    }
    window->raise();
    if (xcb_connection_t* c = qtConnection())
        xcb_flush(c);
}

} // namespace platform
