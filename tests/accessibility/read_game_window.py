"""Reads the game window as a screen reader does, through AT-SPI (its GObject binding).

  read_game_window.py enable   tells the session's toolkits that assistive technology is on, as a
                               screen reader does when it starts
  read_game_window.py read     prints the game window and its children, one a line:
                               role<TAB>name<TAB>description<TAB>showing|hidden;
                               exits with status 3 while no window named "Kladus" is there
  read_game_window.py listen   prints "listening", then each change it hears, one a line:
                               name<TAB>new name, or shown<TAB>role<TAB>name; ends when the
                               notification "GAME OVER" is shown, or after 30 s
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402


def enable():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)


def describe(node):
    showing = node.get_state_set().contains(Atspi.StateType.SHOWING)
    return "\t".join([node.get_role_name(), node.get_name(), node.get_description() or "",
                      "showing" if showing else "hidden"])


def read():
    desktop = Atspi.get_desktop(0)
    for a in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(a)
        for w in range(app.get_child_count() if app else 0):
            window = app.get_child_at_index(w)
            if window and window.get_name() == "Kladus":
                print(describe(window))
                for c in range(window.get_child_count()):
                    print(describe(window.get_child_at_index(c)))
                return 0
    return 3


def listen():
    def heard(event):
        name = event.source.get_name()
        if event.type.startswith("object:property-change:accessible-name"):
            print("name\t" + name, flush=True)
        elif event.type.startswith("object:state-changed:showing") and event.detail1:
            role = event.source.get_role_name()
            print("shown\t" + role + "\t" + name, flush=True)
            if role == "notification" and name == "GAME OVER":
                Atspi.event_quit()

    listener = Atspi.EventListener.new(heard)
    for kind in ("object:property-change:accessible-name", "object:state-changed:showing"):
        listener.register(kind)
    GLib.timeout_add_seconds(30, Atspi.event_quit)
    print("listening", flush=True)
    Atspi.event_main()


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "enable":
        enable()
    elif command == "read":
        sys.exit(read())
    elif command == "listen":
        listen()
    else:
        sys.exit(__doc__)
