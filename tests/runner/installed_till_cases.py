#!/usr/bin/env python3
"""The real till, started from another folder as a person starts it, on the
X display it is given (run by installed_till_under_xvfb.sh): its window maps
with the sign-in screen drawn, a second start brings it to the front and
ends with 0, and closing the window ends the till with 0. X is reached with
ctypes, as no X binding for Python is installed."""
import ctypes
import ctypes.util
import subprocess
import sys
import tempfile
import time

TITLE = "فيلمورا كاشير".encode()
X = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = ctypes.c_ulong
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XInternAtom.restype = ctypes.c_ulong
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
X.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                 ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
X.XFree.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XGetImage.restype = ctypes.c_void_p
X.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
X.XGetPixel.restype = ctypes.c_ulong
X.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
X.XDestroyImage.argtypes = [ctypes.c_void_p]
X.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


display = X.XOpenDisplay(None)
root = X.XDefaultRootWindow(display)
NET_WM_NAME = X.XInternAtom(display, b"_NET_WM_NAME", 0)
IS_VIEWABLE = 2
failures = []


def title_of(window):
    kind, fmt, count, after, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    if X.XGetWindowProperty(display, window, NET_WM_NAME, 0, 1024, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                            ctypes.byref(count), ctypes.byref(after), ctypes.byref(data)) != 0 or not data.value:
        return b""
    text = ctypes.string_at(data.value, count.value)
    X.XFree(data)
    return text


def till_windows():
    parent, top, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    X.XQueryTree(display, root, ctypes.byref(top), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count))
    found = [children[i] for i in range(count.value) if title_of(children[i]) == TITLE]
    if children:
        X.XFree(children)
    return found


def viewable(window):
    attributes = WindowAttributes()
    X.XGetWindowAttributes(display, window, ctypes.byref(attributes))
    return attributes.map_state == IS_VIEWABLE, attributes


def wait_for(what, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        X.XSync(display, 0)
        value = what()
        if value:
            return value
        time.sleep(0.05)
    return None


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what)


def main(program):
    elsewhere = tempfile.mkdtemp()
    till = subprocess.Popen([program], cwd=elsewhere)
    shown = wait_for(lambda: [w for w in till_windows() if viewable(w)[0]], 120)
    check(bool(shown), "the till's window never showed")
    if not shown:
        till.kill()
        return 1
    window = shown[0]
    _, attributes = viewable(window)
    check((attributes.width, attributes.height) == (1280, 720), f"the window is {attributes.width}x{attributes.height}")
    # The sign-in screen is drawn on it (X maps the window before the first
    # paint reaches it; the app's first frame was drawn before it was shown).
    def colours():
        image = X.XGetImage(display, window, 0, 0, attributes.width, attributes.height, 0xFFFFFFFF, 2)
        seen = {X.XGetPixel(image, x, y) for x in range(0, attributes.width, 16) for y in range(0, attributes.height, 16)}
        X.XDestroyImage(image)
        return len(seen) if len(seen) > 3 else None
    check(wait_for(colours, 60), "the sign-in screen was never drawn")

    second = subprocess.run([program], cwd=elsewhere, timeout=120)
    check(second.returncode == 0, f"a second start ends with {second.returncode}")
    check(len(till_windows()) == 1, "a second start opened a window of its own")
    check(till.poll() is None, "the running till ended when started again")

    # Closed as a window manager closes it.
    message = ClientMessage(type=33, window=window, format=32,
                            message_type=X.XInternAtom(display, b"WM_PROTOCOLS", 0))
    message.data[0] = X.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    X.XSendEvent(display, window, 0, 0, ctypes.byref(message))
    X.XFlush(display)
    try:
        code = till.wait(timeout=120)
    except subprocess.TimeoutExpired:
        till.kill()
        code = None
    check(code == 0, f"the closed till ends with {code}")
    print("installed till:", "every case held" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
