// The Win32 toolkit in process, under Wine, one doctest suite per unit, each in
// a file of its own under toolkit/: texts at its edge, colors, then a form
// built from a layout with real windows, driven by the messages Windows sends
// it: the form, the field, the input method, the buttons, the swatch, the
// labels, accessibility, the color dialog, the error box; and how system DLLs
// are loaded. The rules it shares with the Qt toolkit are tested in
// tst_contract.cpp.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "application.h"

int main(int argc, char **argv) {
    int zero = 0;
    TApplication application(zero, nullptr);
    application.SetTitle("カラーコード変換");
    doctest::Context context(argc, argv);
    return context.run();
}
