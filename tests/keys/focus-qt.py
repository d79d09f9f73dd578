# What a screen reader sees of the program with process id $1: the control
# that has the focus, then the code field's text, one a line. The control is
# named as the layout names it (Edit1, btnCH_U, ...); "none" when no control
# of the program's main window has it (a box or the dialog has).
# Usage: python3 focus-qt.py PID
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# The buttons by what they say: their accessible names are their texts.
BUTTONS = {"Q 閉じる": "btnClose", "↓": "btnCH_D", "↑": "btnCH_U", "色の選択": "btnSelC"}


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def main():
    pid = int(sys.argv[1])
    desktop = Atspi.get_desktop(0)
    windows = [
        window
        for i in range(desktop.get_child_count())
        if (app := desktop.get_child_at_index(i)) is not None and app.get_process_id() == pid
        for window in (app.get_child_at_index(j) for j in range(app.get_child_count()))
        if window is not None and window.get_name() == "Tavrello"
    ]
    if len(windows) != 1:
        sys.exit(f"focus-qt: {len(windows)} windows 'Tavrello' of process {pid}")
    focus, field = "none", None
    for node in walk(windows[0]):
        role = node.get_role()
        if role in (Atspi.Role.TEXT, Atspi.Role.ENTRY):
            field = node
        if node.get_state_set().contains(Atspi.StateType.FOCUSED):
            if role in (Atspi.Role.TEXT, Atspi.Role.ENTRY):
                focus = "Edit1"
            elif role == Atspi.Role.PUSH_BUTTON:
                focus = BUTTONS.get(node.get_name(), node.get_name())
    if field is None:
        sys.exit("focus-qt: no code field")
    print(focus)
    print(Atspi.Text.get_text(field, 0, -1))


main()
