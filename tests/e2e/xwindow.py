"""What a player does to a window, done through Xlib and the XTEST extension (ctypes, no
extra packages): find the game's window, press keys, click the close button, read a property."""
import ctypes
import ctypes.util
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

Window = ctypes.c_ulong
Atom = ctypes.c_ulong
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = Window
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.restype = Atom
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                            ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
_x11.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                    Atom, ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int),
                                    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                    ctypes.POINTER(ctypes.c_void_p)]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XKeysymToKeycode.restype = ctypes.c_ubyte
_x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XSetInputFocus.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_ulong]
_x11.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_x11.XGetGeometry.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
_x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(Window)]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, Window] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2 + [ctypes.c_ulong, ctypes.c_int]
_x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
_x11.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


class Display:
    def __init__(self):
        self.d = _x11.XOpenDisplay(None)
        if not self.d:
            raise RuntimeError("no X display")
        self.root = _x11.XDefaultRootWindow(self.d)

    def atom(self, name):
        return _x11.XInternAtom(self.d, name.encode(), 0)

    def property(self, window, name, kind="AnyPropertyType"):
        """The property's items (32-bit ones as ints, 8-bit ones as bytes), or None."""
        actual, fmt, count, after, data = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        req = 0 if kind == "AnyPropertyType" else self.atom(kind)
        if _x11.XGetWindowProperty(self.d, window, self.atom(name), 0, 1 << 24, 0, req, ctypes.byref(actual),
                                   ctypes.byref(fmt), ctypes.byref(count), ctypes.byref(after),
                                   ctypes.byref(data)) != 0 or not data.value:
            return None
        try:
            if fmt.value == 32:
                return list(ctypes.cast(data, ctypes.POINTER(ctypes.c_long))[:count.value])
            return ctypes.string_at(data, count.value)
        finally:
            _x11.XFree(data)

    def size(self, window):
        root, x, y = Window(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        _x11.XGetGeometry(self.d, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y), ctypes.byref(w),
                          ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth))
        return w.value, h.value

    def position(self, window):
        """Where the window's top-left corner is on the screen."""
        sx, sy, child = ctypes.c_int(), ctypes.c_int(), Window()
        _x11.XTranslateCoordinates(self.d, window, self.root, 0, 0, ctypes.byref(sx), ctypes.byref(sy), ctypes.byref(child))
        return sx.value, sy.value

    def windows(self, parent=None):
        root_ret, parent_ret = Window(), Window()
        children, n = ctypes.POINTER(Window)(), ctypes.c_uint()
        if not _x11.XQueryTree(self.d, parent or self.root, ctypes.byref(root_ret), ctypes.byref(parent_ret),
                               ctypes.byref(children), ctypes.byref(n)):
            return []
        found = [children[i] for i in range(n.value)]
        if children:
            _x11.XFree(children)
        return found

    def find(self, wm_class=b"quirnel", timeout=20):
        """The first top-level window whose WM_CLASS names the game, waiting for it to map;
        under a window manager, inside the frame it was given."""
        end = time.time() + timeout
        while time.time() < end:
            for top in self.windows():
                for w in [top] + self.windows(top):
                    cls = self.property(w, "WM_CLASS")
                    if cls and wm_class in cls.split(b"\0"):
                        return w
            time.sleep(0.1)
        raise RuntimeError("no game window appeared")

    def key(self, window, *names):
        """Presses the keys in order and lets them go in reverse (a chord like Control_L, q)."""
        _x11.XSetInputFocus(self.d, window, 1, 0)
        codes = [_x11.XKeysymToKeycode(self.d, _x11.XStringToKeysym(n.encode())) for n in names]
        for c in codes:
            _xtst.XTestFakeKeyEvent(self.d, c, 1, 0)
        for c in reversed(codes):
            _xtst.XTestFakeKeyEvent(self.d, c, 0, 0)
        _x11.XSync(self.d, 0)

    def pointer(self, window, x, y):
        """Moves the mouse pointer to (x, y) pixels of the window."""
        sx, sy, child = ctypes.c_int(), ctypes.c_int(), Window()
        _x11.XTranslateCoordinates(self.d, window, self.root, int(round(x)), int(round(y)), ctypes.byref(sx),
                                   ctypes.byref(sy), ctypes.byref(child))
        _xtst.XTestFakeMotionEvent(self.d, -1, sx.value, sy.value, 0)
        _x11.XSync(self.d, 0)

    def button(self, number, down):
        """Presses (down=True) or lets go of a mouse button: 1 left, 3 right."""
        _xtst.XTestFakeButtonEvent(self.d, number, 1 if down else 0, 0)
        _x11.XSync(self.d, 0)

    def close(self, window):
        """What a window manager sends when the close button is clicked."""
        e = _Event()
        e.client.type = 33  # ClientMessage
        e.client.window = window
        e.client.message_type = self.atom("WM_PROTOCOLS")
        e.client.format = 32
        e.client.data[0] = self.atom("WM_DELETE_WINDOW")
        _x11.XSendEvent(self.d, window, 0, 0, ctypes.byref(e))
        _x11.XFlush(self.d)

    def screen_size(self):
        screen = _x11.XDefaultScreen(self.d)
        return _x11.XDisplayWidth(self.d, screen), _x11.XDisplayHeight(self.d, screen)

    def screen_pixels(self):
        """What the screen shows: (width, height, rows of (r, g, b) tuples), 24/32-bit screens only."""
        w, h = self.screen_size()
        image = _x11.XGetImage(self.d, self.root, 0, 0, w, h, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise RuntimeError("could not read the screen")
        info = _Image.from_address(image)
        try:
            assert info.bits_per_pixel == 32, info.bits_per_pixel
            data = ctypes.string_at(info.data, info.bytes_per_line * h)
            rows = [[(data[y * info.bytes_per_line + 4 * x + 2], data[y * info.bytes_per_line + 4 * x + 1],
                      data[y * info.bytes_per_line + 4 * x]) for x in range(w)] for y in range(h)]
            return w, h, rows
        finally:
            _x11.XFree(ctypes.c_void_p(info.data))
            _x11.XFree(ctypes.c_void_p(image))
