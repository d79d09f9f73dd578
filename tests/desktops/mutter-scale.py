#!/usr/bin/env python3
"""Sets the scale of headless mutter's one monitor through its display
configuration on the session bus, as GNOME's display settings do.

Usage: mutter-scale.py SCALE
Takes the scale mutter offers for the monitor's mode nearest to SCALE (mutter
offers 1.7518... for 1.75 on 1920 x 1200) and prints the scale applied and
the layout mode ("logical", where mutter scales X windows, or "physical").
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

wanted = float(sys.argv[1])
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
config = Gio.DBusProxy.new_sync(bus, Gio.DBusProxyFlags.NONE, None, "org.gnome.Mutter.DisplayConfig",
                                "/org/gnome/Mutter/DisplayConfig", "org.gnome.Mutter.DisplayConfig")
serial, monitors, _logical, properties = config.call_sync(
    "GetCurrentState", None, Gio.DBusCallFlags.NONE, 10000, None).unpack()
if len(monitors) != 1:
    sys.exit(f"expected one monitor, mutter has {len(monitors)}")
(connector, *_), modes, _ = monitors[0]
mode = next(mode for mode in modes if mode[6].get("is-current"))
scale = min(mode[5], key=lambda offered: abs(offered - wanted))
if abs(scale - wanted) > 0.01:
    sys.exit(f"mutter offers no scale {wanted} for {mode[0]}: {mode[5]}")
config.call_sync("ApplyMonitorsConfig", GLib.Variant(
    "(uua(iiduba(ssa{sv}))a{sv})",
    (serial, 1, [(0, 0, scale, 0, True, [(connector, mode[0], {})])], {})),
    Gio.DBusCallFlags.NONE, 10000, None)
print(scale, {1: "logical", 2: "physical"}[properties["layout-mode"]])
