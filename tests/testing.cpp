#include "testing.h"

ScriptedDialogs::ScriptedDialogs(std::function<int(QDialog &)> answer)
    : previous_(SetModalRunner([this, answer = std::move(answer)](QDialog &dialog) {
          ++count_;
          return answer(dialog);
      })) {}

ScriptedDialogs::~ScriptedDialogs() {
    SetModalRunner(std::move(previous_));
}

void TypeText(QWidget *widget, const QString &text) {
    for (const char32_t character : text.toUcs4()) {
        if (character == U'\b') {
            QTest::keyClick(widget, Qt::Key_Backspace);
            continue;
        }
        const QString typed = QString::fromUcs4(&character, 1);
        const auto key =
            character < 0x80 ? Qt::Key(QChar(character).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, widget, key, typed, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, typed, Qt::NoModifier);
    }
}
