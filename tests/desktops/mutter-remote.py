#!/usr/bin/env python3
"""A keyboard and a screen for a headless mutter, through its remote-desktop
and screen-cast interfaces on the session bus: mutter without a nested
window reads no other keyboard, and shows its screen nowhere else.

Prints "node N" once the screen is cast (PipeWire node N, the monitor as
mutter composes it), then takes one command a line on stdin and answers each
with "ok" or "error: ..." once it is done:
  type TEXT          each character pressed and released in turn
  key NAME ...       each NAME pressed and released in turn; "alt+q" holds Alt
The sessions last as long as this process: mutter ends them with it.
"""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

MUTTER = "org.gnome.Mutter."
NAMED = {
    "Return": 0xFF0D, "Tab": 0xFF09, "Escape": 0xFF1B, "BackSpace": 0xFF08,
    "space": 0x20, "alt": 0xFFE9, "ctrl": 0xFFE3, "shift": 0xFFE1,
}
DELAY = 0.04


def keysym(name):
    if name in NAMED:
        return NAMED[name]
    if len(name) == 1 and 0x20 <= ord(name) < 0x7F:
        return ord(name)  # Latin-1 keysyms are their code points
    raise ValueError(f"no keysym for {name!r}")


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)

    def proxy(path, interface):
        return Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.NONE, None,
                                      MUTTER + interface.split(".")[0], path, MUTTER + interface)

    def call(target, method, signature=None, *args):
        parameters = GLib.Variant(signature, args) if signature else None
        return target.call_sync(method, parameters, Gio.DBusCallFlags.NONE, 10000, None).unpack()

    desktop = proxy(call(proxy("/org/gnome/Mutter/RemoteDesktop", "RemoteDesktop"),
                         "CreateSession")[0], "RemoteDesktop.Session")
    session_id = desktop.get_cached_property("SessionId").unpack()
    cast = proxy(call(proxy("/org/gnome/Mutter/ScreenCast", "ScreenCast"), "CreateSession",
                      "(a{sv})", {"remote-desktop-session-id": GLib.Variant("s", session_id)})[0],
                 "ScreenCast.Session")
    # The one monitor, without the pointer drawn into it.
    stream = proxy(call(cast, "RecordMonitor", "(sa{sv})", "",
                        {"cursor-mode": GLib.Variant("u", 0)})[0], "ScreenCast.Stream")
    node = []
    stream.connect("g-signal", lambda _p, _s, name, params:
                   name == "PipeWireStreamAdded" and node.append(params.unpack()[0]))
    call(desktop, "Start")
    context = GLib.MainContext.default()
    end = time.monotonic() + 20
    while not node and time.monotonic() < end:
        context.iteration(False) or time.sleep(0.01)
    if not node:
        sys.exit("mutter cast no stream within 20 s (is PipeWire running?)")

    def tap(held):
        for sym in held:
            call(desktop, "NotifyKeyboardKeysym", "(ub)", sym, True)
            time.sleep(DELAY / 2)
        for sym in reversed(held):
            call(desktop, "NotifyKeyboardKeysym", "(ub)", sym, False)
        time.sleep(DELAY)

    # Mutter makes its virtual keyboard on the first key, and that key is lost
    # (seen with mutter 50): a Shift makes it, before any key counts.
    tap([NAMED["shift"]])
    time.sleep(0.5)
    print("node", node[0], flush=True)

    for line in sys.stdin:
        verb, _, rest = line.rstrip("\n").partition(" ")
        try:
            if verb == "type":
                for character in rest:
                    tap([keysym(character)])
            elif verb == "key":
                for names in rest.split():
                    tap([keysym(name) for name in names.split("+")])
            else:
                raise ValueError(f"unknown command {verb!r}")
            print("ok", flush=True)
        except (ValueError, GLib.Error) as error:
            print(f"error: {error}", flush=True)


if __name__ == "__main__":
    main()
