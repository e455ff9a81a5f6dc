"""Watches what the X server repaints in a window, through the DAMAGE
extension, without any X library for Python.

    damage.py WINDOW SECONDS [READY]
        prints one line "X Y WIDTH HEIGHT" per rectangle of the window drawn
        within the next SECONDS, relative to the window; creates the file
        READY, when given, once it watches (a busy machine may take a while
        to start it)
"""
import ctypes
import select
import sys
import time


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", XRectangle),
                ("geometry", XRectangle)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("damage", XDamageNotifyEvent),
                ("pad", ctypes.c_long * 24)]


def main():
    window, seconds = int(sys.argv[1], 0), float(sys.argv[2])
    x11 = ctypes.CDLL("libX11.so.6")
    damage = ctypes.CDLL("libXdamage.so.1")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                             ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.restype = ctypes.c_ulong
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("damage.py: cannot open the display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base),
                                        ctypes.byref(error_base)):
        sys.exit("damage.py: the X server has no DAMAGE extension")
    damage.XDamageCreate(display, window, 0)  # XDamageReportRawRectangles
    x11.XSync(display, 0)
    # A new damage object first reports the whole window; that is no drawing.
    event = XEvent()
    while x11.XPending(display):
        x11.XNextEvent(display, ctypes.byref(event))
    if len(sys.argv) > 3:
        open(sys.argv[3], "w").close()
    end = time.monotonic() + seconds
    while True:
        left = end - time.monotonic()
        if left <= 0:
            break
        if not x11.XPending(display):
            select.select([x11.XConnectionNumber(display)], [], [], left)
            continue
        x11.XNextEvent(display, ctypes.byref(event))
        if event.type == event_base.value:  # XDamageNotify
            a = event.damage.area
            print(a.x, a.y, a.width, a.height, flush=True)


if __name__ == "__main__":
    main()
