/*
 * Grabs one key combination on the X root window and calls back when it is pressed. The Backend's
 * constructor opens its own connection, translates Qt's key and modifiers into a key code and
 * modifier bits through a short-lived KeyboardMap, and asks for the grab. Once that is granted, a
 * socket notifier on the connection hands waiting events to readEvents(), which runs the callback.
 * The state tells how far this came, and close() relies on it to know whether there is a grab to
 * give back.
 */
#include "platform/system/globalshortcut.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace platform {

namespace {

using KeySym = std::uint32_t;

constexpr KeySym kAltL = 0xffe9, kAltR = 0xffea, kSuperL = 0xffeb, kSuperR = 0xffec,
                 kNumLock = 0xff7f, kF1 = 0xffbe;

// The keys a combination may end in: letters, digits and function keys.
std::optional<KeySym> keySymOf(Qt::Key key)
{
    // Letters map to their lower-case symbols whatever the modifiers, since Shift is asked for as
    // a modifier bit: Key_C becomes 'a' + 2, or 'c'. Function keys count up from F1 likewise, so
    // F12 is 0xffbe + 11 = 0xffc9.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return KeySym('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return KeySym('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return KeySym(kF1 + (key - Qt::Key_F1));
    return std::nullopt;
}

// The keyboard's map: which key codes carry which symbols, and which modifier bits they set.
class KeyboardMap {
public:
    explicit KeyboardMap(xcb_connection_t* c)
    {
        // The key code range includes both its ends, hence the + 1 in the request: codes 8 to 255
        // make 248.
        const xcb_setup_t* setup = xcb_get_setup(c);
        m_minKeycode = setup->min_keycode;
        // Both asked for before either answer is read: one round trip.
        const auto keys = xcb_get_keyboard_mapping(
            c, setup->min_keycode, uint8_t(setup->max_keycode - setup->min_keycode + 1));
        const auto modifiers = xcb_get_modifier_mapping(c);
        m_map = xcb_get_keyboard_mapping_reply(c, keys, nullptr);
        m_modifiers = xcb_get_modifier_mapping_reply(c, modifiers, nullptr);
    }
    ~KeyboardMap()
    {
        // The replies belong to this object, which is why it cannot be copied. Either may be null
        // after a failed request; free() accepts that, and the look-ups test for it.
        free(m_map);
        free(m_modifiers);
    }
    KeyboardMap(const KeyboardMap&) = delete;
    KeyboardMap& operator=(const KeyboardMap&) = delete;

    bool carries(xcb_keycode_t code, KeySym symbol) const
    {
        if (!m_map || code < m_minKeycode)
            return false;
        const int perCode = m_map->keysyms_per_keycode;
        const int count = xcb_get_keyboard_mapping_keysyms_length(m_map);
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(m_map);
        for (int i = 0; i < perCode; ++i) {
            // The table holds one row of perCode symbols for each key code, starting at the
            // lowest. With a lowest code of 8 and 7 symbols a row, code 38 has the places 210 to
            // 216.
            const int at = (code - m_minKeycode) * perCode + i;
            if (at < count && symbols[at] == symbol)
                return true;
        }
        return false;
    }

    std::optional<xcb_keycode_t> keycodeOf(KeySym symbol) const
    {
        if (!m_map)
            return std::nullopt;
        const int codes = xcb_get_keyboard_mapping_keysyms_length(m_map) /
                          std::max<int>(1, m_map->keysyms_per_keycode);
        // Where several keys carry the symbol, the lowest key code wins.
        for (int i = 0; i < codes; ++i) {
            if (carries(xcb_keycode_t(m_minKeycode + i), symbol))
                return xcb_keycode_t(m_minKeycode + i);
        }
        return std::nullopt;
    }

    // The modifier bits of the keys that carry any of these symbols.
    uint16_t maskOf(std::initializer_list<KeySym> symbols) const
    {
        if (!m_modifiers)
            return 0;
        const int perModifier = m_modifiers->keycodes_per_modifier;
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(m_modifiers);
        uint16_t mask = 0;
        // The eight modifiers are Shift, Lock, Control and Mod1 to Mod5, each with a row of
        // perModifier key codes; a 0 marks an unused place. With rows of 4, an Alt key at place 12
        // belongs to modifier 3, so the mask gets 1 << 3 = 8.
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                for (const KeySym symbol : symbols) {
                    if (code && carries(code, symbol))
                        mask |= uint16_t(1u << modifier);
                }
            }
        }
        return mask;
    }

private:
    xcb_keycode_t m_minKeycode = 0;
    xcb_get_keyboard_mapping_reply_t* m_map = nullptr;
    xcb_get_modifier_mapping_reply_t* m_modifiers = nullptr;
};

} // namespace

// A passive grab of the key on the root window, on a connection of our own: the server sends
// its presses here whatever window has the focus, and nothing else. Caps Lock and Num Lock
// change the modifier state, so the key is grabbed with each of their states.
class GlobalShortcut::Backend {
public:
    Backend(QKeyCombination keys, std::function<void()> onPressed)
        : m_onPressed(std::move(onPressed))
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        // Even a failed attempt returns a connection object, which close() must release.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            close();
            return;
        }
        // From here on the window system has answered, so each early return below reports Refused
        // rather than Unavailable.
        m_state = State::Refused;
        const std::optional<KeySym> symbol = keySymOf(keys.key());
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const KeyboardMap map(m_connection);
        const std::optional<xcb_keycode_t> code = symbol ? map.keycodeOf(*symbol) : std::nullopt;
        const Qt::KeyboardModifiers wanted = keys.keyboardModifiers();
        const std::pair<Qt::KeyboardModifier, uint16_t> modifiers[] = {
            {Qt::ShiftModifier, uint16_t(XCB_MOD_MASK_SHIFT)},
            {Qt::ControlModifier, uint16_t(XCB_MOD_MASK_CONTROL)},
            {Qt::AltModifier, map.maskOf({kAltL, kAltR})},
            {Qt::MetaModifier, map.maskOf({kSuperL, kSuperR})},
        };
        uint16_t mask = 0;
        bool complete = code.has_value();
        for (const auto& [qt, x] : modifiers) {
            if (wanted.testFlag(qt)) {
                // A wanted modifier that no key sets would drop out of the mask, and the key would
                // be grabbed with fewer modifiers than asked for; such a combination is refused
                // instead.
                complete = complete && x != 0;
                mask |= x;
            }
        }
        if (!complete) {
            close();
            return;
        }
        m_keycode = *code;
        m_modifiers = mask;
        m_locks = uint16_t(XCB_MOD_MASK_LOCK | map.maskOf({kNumLock}));
        if (!grab()) {
            close();
            return;
        }
        m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                       QSocketNotifier::Read);
        // The lambda holds this Backend's address. The notifier is owned here and is also the
        // connection's context, so no call comes once it is gone.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                         [this] { readEvents(); });
        // Set only after the grab has succeeded: close() takes Active to mean that there is a grab
        // to release.
        m_state = State::Active;
    }

    ~Backend() { close(); }

    State state() const { return m_state; }

private:
    std::array<uint16_t, 4> lockStates() const
    {
        const uint16_t caps = XCB_MOD_MASK_LOCK;
        // Zero if no key carries Num Lock. The four states then repeat two, which does no harm: a
        // client may repeat its own grab.
        const uint16_t num = uint16_t(m_locks & ~caps);
        return {0, caps, num, uint16_t(caps | num)};
    }

    bool grab()
    {
        // All asked for before any answer is read: one round trip to the server.
        std::array<xcb_void_cookie_t, 4> cookies{};
        // With Control and Alt as 4 and 8, Caps Lock as 2 and Num Lock as 16, the key is grabbed
        // with 12, 14, 28 and 30.
        const std::array<uint16_t, 4> states = lockStates();
        for (std::size_t i = 0; i < states.size(); ++i)
            cookies[i] =
                xcb_grab_key_checked(m_connection, 0, m_root, uint16_t(m_modifiers | states[i]),
                                     m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        bool granted = true;
        for (const xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                granted = false; // another program holds it
                free(error);
            }
        }
        // Some of the four may have been granted before one failed; all are given up, so the
        // combination never works in some lock states only.
        if (!granted)
            xcb_ungrab_key(m_connection, m_keycode, m_root, XCB_MOD_MASK_ANY);
        xcb_flush(m_connection);
        return granted;
    }

    void readEvents()
    {
        // Presses that wait together are merged into one call, made after the queue has been
        // emptied.
        bool pressed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & ~0x80) == XCB_KEY_PRESS) {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                // The lock bits are taken out before comparing, and 0xff drops the mouse button
                // bits above the eight modifiers. With both locks on, state 30 less 18 leaves 12,
                // the mask of Control and Alt.
                pressed = pressed || (key->detail == m_keycode &&
                                      (key->state & ~m_locks & 0xff) == m_modifiers);
            }
            free(event);
        }
        if (xcb_connection_has_error(m_connection)) {
            close();
            m_state = State::Unavailable;
        }
        if (pressed && m_onPressed)
            m_onPressed();
    }

    void close()
    {
        // The notifier goes first, since it watches the descriptor that disconnecting closes.
        m_notifier.reset();
        if (m_connection && m_state == State::Active) {
            // The server lets go of a closed connection's grabs in its own time: a bar started
            // to take this one's place may ask for the key as soon as this one has ended.
            xcb_ungrab_key(m_connection, m_keycode, m_root, XCB_MOD_MASK_ANY);
            // The answer itself is of no interest. The server handles a connection's requests in
            // order, so once it arrives the ungrab has been carried out.
            free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection),
                                           nullptr));
        }
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
    }

    std::function<void()> m_onPressed;
    State m_state = State::Unavailable;
    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_keycode_t m_keycode = 0;
    // The wanted modifiers without the locks; m_locks holds the bits to be ignored.
    uint16_t m_modifiers = 0;
    uint16_t m_locks = 0;
};

GlobalShortcut::GlobalShortcut(QKeyCombination keys, std::function<void()> onPressed)
    : m_backend(std::make_unique<Backend>(keys, std::move(onPressed)))
{
}

// Defined here, where Backend is complete, as the unique_ptr needs to delete it.
GlobalShortcut::~GlobalShortcut() = default;

GlobalShortcut::State GlobalShortcut::state() const
{
    // Not fixed at construction: an Active shortcut becomes Unavailable when its connection is
    // lost.
    return m_backend->state();
}

} // namespace platform
