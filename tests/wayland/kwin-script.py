"""Runs each line of standard input as a KWin script, as a script a user installs runs, and
answers "done" once KWin has started it."""
import os
import sys
import tempfile
import time

from gi.repository import Gio, GLib

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, interface, method, signature=None, args=None):
    parameters = GLib.Variant(signature, args) if signature else None
    return bus.call_sync("org.kde.KWin", path, interface, method, parameters, None,
                         Gio.DBusCallFlags.NONE, -1, None).unpack()


# KWin takes a moment to own its name.
for _ in range(100):
    try:
        call("/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded", "(s)", ("none",))
        break
    except GLib.Error:
        time.sleep(0.1)
else:
    sys.exit("KWin offers no scripting")
print("ready", flush=True)

for number, line in enumerate(sys.stdin):
    if not line.strip():
        continue
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
        script.write(line)
    name = "kladus-test-%d" % number
    call("/Scripting", "org.kde.kwin.Scripting", "loadScript", "(ss)", (script.name, name))
    # Runs the scripts loaded and not yet running: this one.
    call("/Scripting", "org.kde.kwin.Scripting", "start")
    os.unlink(script.name)
    print("done", flush=True)
