"""A remote-desktop session of mutter's, the way a remote-desktop client drives it: a keyboard
and a pointer of the session's own, moved by the lines on standard input, each answered with
"done" once mutter has taken it.

  press KEYSYM, release KEYSYM   a key by its X keysym (0xffeb is Super_L)
  move DX DY                     the pointer by so many pixels
  button CODE 1|0                a pointer button by its evdev code (272 is the left one)
"""
import sys
import time

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"


def call(path, interface, method, signature=None, args=None):
    parameters = GLib.Variant(signature, args) if signature else None
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method,
                         parameters, None, Gio.DBusCallFlags.NONE, -1, None)


def create_session():
    # mutter takes a moment to own its name.
    for _ in range(100):
        try:
            return call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
                        "CreateSession").unpack()[0]
        except GLib.Error:
            time.sleep(0.1)
    sys.exit("mutter offers no remote desktop")


session = create_session()
call(session, SESSION, "Start")
# mutter makes the session's devices at their first use, and gives a window the keyboard focus
# only once there is a keyboard: both are made before the game starts. The pointer goes to the
# screen's top-left corner.
call(session, SESSION, "NotifyKeyboardKeysym", "(ub)", (0xffe1, True))
call(session, SESSION, "NotifyKeyboardKeysym", "(ub)", (0xffe1, False))
call(session, SESSION, "NotifyPointerMotionRelative", "(dd)", (-10000.0, -10000.0))
print("ready", flush=True)

for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] in ("press", "release"):
        call(session, SESSION, "NotifyKeyboardKeysym", "(ub)",
             (int(words[1], 0), words[0] == "press"))
    elif words[0] == "move":
        call(session, SESSION, "NotifyPointerMotionRelative", "(dd)",
             (float(words[1]), float(words[2])))
    elif words[0] == "button":
        call(session, SESSION, "NotifyPointerButton", "(ib)", (int(words[1]), words[2] == "1"))
    print("done", flush=True)
