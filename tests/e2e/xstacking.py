"""The X server's own stacking order of what a user sees: the root's mapped children, bottom
to top, each named by the client window it shows. Managed windows and windows that no window
manager manages (the bar, menus) are stacked together there, where a window manager's
_NET_CLIENT_LIST_STACKING lists only the windows it manages."""

import ctypes

_xlib = ctypes.CDLL("libX11.so.6")

_Window = ctypes.c_ulong
_Atom = ctypes.c_ulong
_IS_VIEWABLE = 2


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", _Window), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XDefaultRootWindow.restype = _Window
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XInternAtom.restype = _Atom
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XQueryTree.argtypes = [ctypes.c_void_p, _Window, ctypes.POINTER(_Window),
                             ctypes.POINTER(_Window), ctypes.POINTER(ctypes.POINTER(_Window)),
                             ctypes.POINTER(ctypes.c_uint)]
_xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, _Window,
                                       ctypes.POINTER(_WindowAttributes)]
_xlib.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, _Window, _Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, _Atom,
    ctypes.POINTER(_Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
_xlib.XFree.argtypes = [ctypes.c_void_p]

# A window may go away while it is looked at; Xlib's default handler would end the process.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
_xlib.XSetErrorHandler(_ERROR_HANDLER)


def _children(display, window):
    root, parent = _Window(), _Window()
    children = ctypes.POINTER(_Window)()
    count = ctypes.c_uint()
    if not _xlib.XQueryTree(display, window, ctypes.byref(root), ctypes.byref(parent),
                            ctypes.byref(children), ctypes.byref(count)):
        return []
    found = [children[i] for i in range(count.value)]
    if children:
        _xlib.XFree(children)
    return found


def _has_property(display, window, atom):
    kind, format_ = _Atom(), ctypes.c_int()
    items, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    status = _xlib.XGetWindowProperty(display, window, atom, 0, 0, 0, 0, ctypes.byref(kind),
                                      ctypes.byref(format_), ctypes.byref(items),
                                      ctypes.byref(after), ctypes.byref(data))
    if data:
        _xlib.XFree(data)
    return status == 0 and kind.value != 0


def _class(display, window, wm_class):
    """The window's WM_CLASS class name, as bytes; empty when it has none."""
    kind, format_ = _Atom(), ctypes.c_int()
    items, after = ctypes.c_ulong(), ctypes.c_ulong()
    data = ctypes.c_void_p()
    status = _xlib.XGetWindowProperty(display, window, wm_class, 0, 64, 0, 0, ctypes.byref(kind),
                                      ctypes.byref(format_), ctypes.byref(items),
                                      ctypes.byref(after), ctypes.byref(data))
    value = ctypes.string_at(data, items.value) if status == 0 and data and format_.value == 8 else b""
    if data:
        _xlib.XFree(data)
    parts = value.split(b"\0")
    return parts[1] if len(parts) > 1 else b""


def _client(display, window, wm_state):
    """The window that WM_STATE marks as a client, at or below `window`."""
    if _has_property(display, window, wm_state):
        return window
    for child in _children(display, window):
        found = _client(display, child, wm_state)
        if found:
            return found
    return None


def stacking_order(display_name, screen_size):
    """The client windows on the screen, bottom to top, as (window, managed, class, height):
    for each mapped child of the root that reaches the screen, the managed client it frames,
    or itself when no window manager manages it and it belongs to a program (it has WM_CLASS).
    The class and height are those of windows that no window manager manages."""
    display = _xlib.XOpenDisplay(display_name.encode())
    if not display:
        return []
    try:
        wm_state = _xlib.XInternAtom(display, b"WM_STATE", 0)
        wm_class = _xlib.XInternAtom(display, b"WM_CLASS", 0)
        order = []
        for window in _children(display, _xlib.XDefaultRootWindow(display)):
            attributes = _WindowAttributes()
            if not _xlib.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
                continue
            a = attributes
            if (a.map_state != _IS_VIEWABLE or a.x >= screen_size[0] or a.y >= screen_size[1]
                    or a.x + a.width <= 0 or a.y + a.height <= 0):
                continue
            client = _client(display, window, wm_state)
            if client:
                order.append((client, True, b"", 0))
            elif a.override_redirect and _has_property(display, window, wm_class):
                order.append((window, False, _class(display, window, wm_class), a.height))
        return order
    finally:
        _xlib.XCloseDisplay(display)
