#!/usr/bin/env python3
"""A keyboard and a screen for a headless mutter, through its remote-desktop
and screen-cast interfaces on the session bus: mutter without a nested
window reads no other keyboard, and shows its screen nowhere else.

Prints "node N" once the screen is cast (PipeWire node N, the monitor as
mutter composes it) and its first frame has come, then takes one command a
line on stdin and answers each with "ok" or "error: ..." once it is done:
  type TEXT          each character pressed and released in turn
  key NAME ...       each NAME pressed and released in turn; "alt+q" holds Alt
  shot FILE          the latest frame of the cast, as a PNG
The cast is read all along and its latest frame kept, which is the screen as
it stands: a reader started for each picture spent 1 to 4 s connecting to
the stream before its first frame, and the tests' polls take many pictures.
The sessions end when stdin closes, or with the process.
"""
import os
import struct
import sys
import time
import zlib

import gi

gi.require_version("Gio", "2.0")
gi.require_version("Gst", "1.0")
from gi.repository import Gio, GLib, Gst  # noqa: E402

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


class Frames:
    """The cast read all along; the latest frame kept, taken when asked for."""

    def __init__(self, node):
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            # Taken as mutter sends them, converted only when asked for: a
            # conversion of every frame costs a core while the screen moves.
            f"pipewiresrc path={node} always-copy=true ! video/x-raw,format={{BGRx,BGRA,RGBx,RGBA}} ! "
            "appsink name=sink sync=false max-buffers=1 drop=true")
        self.sink = self.pipeline.get_by_name("sink")
        self.latest = None
        if self.pipeline.set_state(Gst.State.PLAYING) == Gst.StateChangeReturn.FAILURE:
            sys.exit("the screen cast's reader did not start")

    def stop(self):
        self.pipeline.set_state(Gst.State.NULL)

    def error(self):
        message = self.pipeline.get_bus().pop_filtered(Gst.MessageType.ERROR)
        return message and message.parse_error()[0].message

    def take(self, wait):
        sample = self.sink.emit("try-pull-sample", int(wait * Gst.SECOND))
        if sample:
            self.latest = sample
        failure = self.error()
        if failure:
            raise ValueError(f"the screen cast's reader failed: {failure}")
        if not self.latest:
            raise ValueError(f"no frame from mutter's screen cast within {wait} s")

    def save(self, path):
        self.take(0)
        caps = self.latest.get_caps().get_structure(0)
        width, height = caps.get_value("width"), caps.get_value("height")
        buffer = self.latest.get_buffer()
        data = buffer.extract_dup(0, buffer.get_size())
        stride = len(data) // height
        red, green, blue = (2, 1, 0) if caps.get_value("format").startswith("BGR") else (0, 1, 2)
        rows = bytearray((width * 3 + 1) * height)
        for y in range(height):
            row = data[y * stride:y * stride + width * 4]
            start = y * (width * 3 + 1) + 1  # each row after its filter byte, 0
            end = start + width * 3
            rows[start:end:3], rows[start + 1:end:3], rows[start + 2:end:3] = row[red::4], row[green::4], row[blue::4]

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(bytes(rows), 1)) + chunk(b"IEND", b""))
        with open(path + ".tmp", "wb") as out:
            out.write(png)
        # Whole or not at all, for a reader that polls for it.
        os.replace(path + ".tmp", path)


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
    frames = Frames(node[0])
    try:
        frames.take(20)
    except ValueError as error:
        sys.exit(str(error))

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
            elif verb == "shot":
                frames.save(rest)
            else:
                raise ValueError(f"unknown command {verb!r}")
            print("ok", flush=True)
        except (ValueError, GLib.Error, OSError) as error:
            print(f"error: {error}", flush=True)
    # Its input closed: the reader stopped before the sessions, and those
    # before the interpreter goes, which a cast still streaming crashed.
    frames.stop()
    call(desktop, "Stop")


if __name__ == "__main__":
    main()
