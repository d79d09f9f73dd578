#!/usr/bin/env bash
# Runs a widget test on the X platform, in its own Xvfb with openbox.
# Usage: under-x11.sh TEST [ARGUMENTS...]
source "$(dirname "$0")/x11.sh"
start_x11
QT_QPA_PLATFORM=xcb "$@"
