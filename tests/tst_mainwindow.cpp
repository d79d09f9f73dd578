/*
 * Drives the real main window with simulated mouse, key and input method events, then checks the
 * swatch, the entry field, the focus and the dialogs that result. Qt Test runs init and cleanup
 * around every data row, so each row gets a newly built window and no row depends on another. A
 * test that expects a dialog installs its answering callback before the click that opens it,
 * because the click does not return until the dialog has been answered. What the callback saw is
 * kept in locals of the test and compared after the click.
 */
#include "Main.h"
#include "testing.h"

#include "errorbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QInputMethodEvent>
#include <QScopeGuard>
#include <QScreen>

#include <memory>

Q_DECLARE_METATYPE(std::function<void(TfrmMain &)>)

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startState();
    void copyDown_data();
    void copyDown();
    void applyUp_data();
    void applyUp();
    void applyUpFailure_data();
    void applyUpFailure();
    void hugeEntryFitsTheScreenAndCopiesWhole();
    void focusJump_data();
    void focusJump();
    void inputMethodCommit_data();
    void inputMethodCommit();
    void sixDigitsThenKeyApplies_data();
    void sixDigitsThenKeyApplies();
    void colorDialog_data();
    void colorDialog();
    void colorDialogStartsAtLastConfirmed();
    void closes_data();
    void closes();
    void hintsFollowTheTheme_data();
    void hintsFollowTheTheme();

private:
    std::unique_ptr<TfrmMain> form;
};

namespace {

// A copy of what one error box showed, compared once the box has been answered.
struct BoxSeen {
    QString title, text, message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
};

// Answers every error box with OK, remembering what it showed.
std::function<int(QDialog &)> Acknowledge(QList<BoxSeen> &seen) {
    // The list is captured by reference, so it must outlive the returned function. The tests
    // declare it before their ScriptedDialogs, which is therefore destroyed first.
    return [&seen](QDialog &dialog) {
        // A dialog of another class is rejected and not recorded, so it shows up as a wrong number
        // of boxes.
        auto *box = qobject_cast<TErrorBox *>(&dialog);
        if (!box)
            return int(QDialog::Rejected);
        BoxSeen record{box->windowTitle(), box->text(),       box->message(),
                       box->icon(),        box->textFormat(), {}};
        for (QAbstractButton *button : box->buttons())
            record.buttons.append(button->text());
        seen.append(record);
        return int(QMessageBox::Ok);
    };
}

} // namespace

// The focus checks need an active window. Waiting for exposure and then activating it by hand
// means the rows do not start on a window that is still being mapped.
void TestMainWindow::init() {
    form = std::make_unique<TfrmMain>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QApplication::setActiveWindow(form.get());
}

// Destroys the window between rows, so that its focus and any events pending for it do not reach
// the next one.
void TestMainWindow::cleanup() {
    form.reset();
}

void TestMainWindow::startState() {
    QCOMPARE(form->windowTitle(), QString("Tavrello"));
    QCOMPARE(form->frameGeometry().size(), QSize(317, 241));
    const QRect screen = form->screen()->geometry();
    // The window is centered on the whole screen, not the area left by panels, and integer
    // division rounds down: on 800 x 600 the corner would be (241, 179).
    QCOMPARE(form->frameGeometry().topLeft(),
             QPoint((screen.width() - 317) / 2, (screen.height() - 241) / 2));
    QCOMPARE(form->Shape1->color(), 0x00FFFFFF);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), QString());
    QCOMPARE(QApplication::focusWidget(), form->Edit1);

    QStringList tabOrder;
    // The focus chain is a ring that also holds widgets Tab skips, hence the filter. With fewer
    // than five tab stops the walk would come round to Edit1 again and fail the comparison instead
    // of running past an end.
    for (QWidget *w = form->Edit1; tabOrder.size() < 5; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            tabOrder.append(w->objectName());
    QCOMPARE(tabOrder, QStringList({"Edit1", "btnClose", "btnCH_D", "btnCH_U", "btnSelC"}));
}

void TestMainWindow::copyDown_data() {
    QTest::addColumn<QString>("applied");
    QTest::addColumn<QString>("code");
    // A null string means that nothing is applied and the starting color is copied; copyDown tests
    // isNull for this, as an empty entry would be a color, black.
    QTest::newRow("white at start") << QString() << "FFFFFF";
    QTest::newRow("pure red") << "FF"
                              << "0000FF";
    QTest::newRow("lowercase entry") << "abcdef"
                                     << "ABCDEF";
    // The swatch holds all 32 bits, but the code has six digits: 0xFF00000F gives 00000F.
    QTest::newRow("clBtnFace top byte dropped") << "FF00000F"
                                                << "00000F";
}

void TestMainWindow::copyDown() {
    QFETCH(QString, applied);
    QFETCH(QString, code);
    if (!applied.isNull()) {
        TypeText(form->Edit1, applied);
        QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    }
    // Leftover text shows that the copy replaces the field's content and does not append to it.
    form->Edit1->SetText("garbage to be replaced");
    const TColor before = form->Shape1->color();
    QTest::mouseClick(form->btnCH_D, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), code);
    QCOMPARE(form->Shape1->color(), before);
}

void TestMainWindow::applyUp_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<TColor>("color");
    // The entry is converted with $00 in front, as the messages in applyUpFailure_data show, so an
    // empty one reads as $00, which is zero.
    QTest::newRow("empty is black") << "" << TColor(0);
    QTest::newRow("0000FF pure red") << "0000FF" << TColor(0xFF);
    QTest::newRow("0000ff") << "0000ff" << TColor(0xFF);
    QTest::newRow("FF0000 pure blue") << "FF0000" << TColor(0xFF0000);
    // The number of digits is no limit, only the value is: ten digits pass here, while the nine of
    // 123456789 are refused.
    QTest::newRow("00000000FF leading zeros") << "00000000FF" << TColor(0xFF);
    // The value fills all 32 bits and is kept as a signed number: 0xFF00000F is 4278190095
    // unsigned, less 4294967296 gives -16777201.
    QTest::newRow("FF00000F stored whole") << "FF00000F" << TColor(-16777201);
}

void TestMainWindow::applyUp() {
    QFETCH(QString, entry);
    QFETCH(TColor, color);
    QList<BoxSeen> boxes;
    ScriptedDialogs dialogs(Acknowledge(boxes));
    // A color that no row expects, so that a click without effect cannot pass, not even in the row
    // for black.
    form->Shape1->SetColor(0x00123456);
    form->Edit1->SetText(entry.toStdString());
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    QCOMPARE(form->Shape1->color(), color);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), entry); // not normalized
    QCOMPARE(dialogs.count(), 0);
}

void TestMainWindow::applyUpFailure_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::newRow("#FFFFFF") << "#FFFFFF"
                             << "'$00#FFFFFF' は整数ではありません.";
    QTest::newRow("zz") << "zz"
                        << "'$00zz' は整数ではありません.";
    // 0x123456789 is 4886718345, above the largest 32-bit value of 4294967295, so valid digits
    // alone are not enough.
    QTest::newRow("nine digits") << "123456789"
                                 << "'$00123456789' は整数ではありません.";
    QTest::newRow("markup stays text") << "<b>x</b>"
                                       << "'$00<b>x</b>' は整数ではありません.";
    // These would be altered or consumed if the entry were ever used as a printf format or passed
    // through a further QString::arg.
    QTest::newRow("format look-alike") << "%s%n%1"
                                       << "'$00%s%n%1' は整数ではありません.";
    // Full-width letters look like hex digits but are other characters, and the conversion takes
    // only the ASCII ones.
    QTest::newRow("full-width") << "ＦＦ"
                                << "'$00ＦＦ' は整数ではありません.";
}

void TestMainWindow::applyUpFailure() {
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QList<BoxSeen> boxes;
    ScriptedDialogs dialogs(Acknowledge(boxes));
    form->Shape1->SetColor(0x00123456);
    form->Edit1->SetText(entry.toStdString());
    // The focus is placed on the button first, so that the check below can tell that it is back
    // there after the box closes.
    form->btnCH_U->SetFocus();
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);

    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString("カラーコード変換"));
    QCOMPARE(boxes[0].text, shown);
    QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes[0].format, Qt::PlainText);
    QCOMPARE(boxes[0].buttons, QStringList({"OK"}));
    // Nothing changed, and the window goes on.
    QCOMPARE(form->Shape1->color(), 0x00123456);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), entry);
    QCOMPARE(QApplication::focusWidget(), form->btnCH_U);
    // The window must still respond after the error: copying down the untouched swatch 0x00123456
    // gives 123456.
    QTest::mouseClick(form->btnCH_D, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), QString("123456"));
}

void TestMainWindow::hugeEntryFitsTheScreenAndCopiesWhole() {
    // About a million characters (1048576), far more than any screen can show.
    const QString entry = QString(1 << 20, u'z');
    const QString message = "'$00" + entry + "' は整数ではありません.";
    QSize boxSize;
    QString copied;
    // Size and clipboard are read inside the callback, while the box is still open. adjustSize
    // makes it take the size its content asks for, which is the size that has to fit.
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        dialog.adjustSize();
        boxSize = dialog.size();
        QTest::keyClick(&dialog, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
        return int(QMessageBox::Ok);
    });
    form->Edit1->SetText(entry.toStdString());
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);

    QCOMPARE(dialogs.count(), 1);
    const QSize screen = form->screen()->availableGeometry().size();
    QVERIFY2(boxSize.width() <= screen.width() && boxSize.height() <= screen.height(),
             qPrintable(QStringLiteral("%1x%2").arg(boxSize.width()).arg(boxSize.height())));
    // The line breaks on both sides prove that the message is there from its first to its last
    // character; a shortened one would not match.
    QVERIFY2(copied.contains("\n" + message + "\n"), "Ctrl+C must copy the whole message");
    QVERIFY(copied.contains("カラーコード変換"));
}

// The rows pin down one rule: the focus moves when a key arrives while the text is already five
// columns wide, whatever that key does to it. Full-width characters count two, half-width ones
// one. For ABCDEF, the F arrives at width five and moves on; for a G after ABCDEF the width is
// six, so the focus stays.
void TestMainWindow::focusJump_data() {
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    QTest::newRow("sixth character moves on") << ""
                                              << "ABCDEF"
                                              << "ABCDEF"
                                              << "btnCH_U";
    QTest::newRow("fifth character stays") << ""
                                           << "ABCDE"
                                           << "ABCDE"
                                           << "Edit1";
    // E arrives at width four and does nothing. Backspace then arrives at five, so the focus moves
    // although the text shrinks to ABCD.
    QTest::newRow("Backspace at five moves on") << ""
                                                << "ABCDE\b"
                                                << "ABCD"
                                                << "btnCH_U";
    QTest::newRow("seventh character stays") << "ABCDEF"
                                             << "G"
                                             << "ABCDEFG"
                                             << "Edit1";
    // Widths before each key are 0, 2, 4 and 5, so D moves the focus.
    QTest::newRow("full-width counts two") << ""
                                           << "ＡＢCD"
                                           << "ＡＢCD"
                                           << "btnCH_U";
    // Widths before each key are 0, 2, 4 and 6: five is never met, and the focus stays although
    // the text ends at seven.
    QTest::newRow("full-width skips five") << ""
                                           << "ＡＢＣD"
                                           << "ＡＢＣD"
                                           << "Edit1";
    QTest::newRow("kanji counts two") << ""
                                      << "色色AB"
                                      << "色色AB"
                                      << "btnCH_U";
    QTest::newRow("half-width katakana count one") << ""
                                                   << "ｱｲｳｴｵｶ"
                                                   << "ｱｲｳｴｵｶ"
                                                   << "btnCH_U";
}

void TestMainWindow::focusJump() {
    QFETCH(QString, initial);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    // Setting the text sends no key and so cannot move the focus; only the typing that follows
    // can.
    form->Edit1->SetText(initial.toStdString());
    TypeText(form->Edit1, typed);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), text);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestMainWindow::inputMethodCommit_data() {
    // Each event as an input method sends it to the focus: "commit|composition";
    // one sent after the focus has left goes to "↑".
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focus");
    // Starting at width one, the three characters arrive at 1, 3 and 5, and the last one moves the
    // focus. Taken as a single key at width one, the commit would not.
    QTest::newRow("commit of three counted one by one")
        << "A" << QStringList{"|あいう", "あいう|"} << "Aあいう"
        << "btnCH_U";
    QTest::newRow("commit of two after three") << "ABC" << QStringList{"あい|"} << "ABCあい"
                                               << "btnCH_U";
    QTest::newRow("commit at five") << "ABCDE" << QStringList{"|あ", "あ|"} << "ABCDEあ"
                                    << "btnCH_U";
    // Composed text is not yet part of the field's text, so the width stays at five and no key has
    // arrived.
    QTest::newRow("composition alone moves nothing")
        << "ABCDE" << QStringList{"|あ", "|あい"} << "ABCDE"
        << "Edit1";
    // The commit at width five moves the focus to btnCH_U, so the next event is sent to that
    // button. Its composition must still end up in Edit1, as ordinary text, or the start of the
    // next word would be lost.
    QTest::newRow("composition after the focus left goes into the field")
        << "ABCDE" << QStringList{"愛|", "|う"} << "ABCDE愛う"
        << "btnCH_U";
    QTest::newRow("commit at seven stays") << "ABCDEF" << QStringList{"あ|"} << "ABCDEFあ"
                                           << "Edit1";
}

void TestMainWindow::inputMethodCommit() {
    QFETCH(QString, initial);
    QFETCH(QStringList, events);
    QFETCH(QString, text);
    QFETCH(QString, focus);
    form->Edit1->SetText(initial.toStdString());
    form->Edit1->setFocus();
    for (const QString &event : events) {
        // The split keeps empty parts, so both halves exist even when one side of the bar is
        // empty.
        const QStringList parts = event.split(u'|');
        QInputMethodEvent input(parts[1], {});
        input.setCommitString(parts[0]);
        // Looked up anew for every event, because an earlier commit may have moved the focus.
        QWidget *receiver = QApplication::focusWidget();
        QApplication::sendEvent(receiver, &input);
        // Never inside the input method's own call: that is where a focus
        // change calls back into it.
        QCOMPARE(QApplication::focusWidget(), receiver);
        // The focus change is put off to the event loop; without this turn the next event would
        // still go to the old receiver.
        QCoreApplication::processEvents();
    }
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), text);
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

void TestMainWindow::sixDigitsThenKeyApplies_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Return") << Qt::Key_Return;
    QTest::newRow("Enter") << Qt::Key_Enter;
    QTest::newRow("Space") << Qt::Key_Space;
}

void TestMainWindow::sixDigitsThenKeyApplies() {
    QFETCH(Qt::Key, key);
    QTest::keyClicks(form->Edit1, "0000FF");
    QCOMPARE(QApplication::focusWidget(), form->btnCH_U);
    // The key goes to whatever has the focus, which is the button after the sixth digit, so the
    // code is applied without Tab or mouse.
    QTest::keyClick(QApplication::focusWidget(), key);
    QCOMPARE(form->Shape1->color(), 0x000000FF);
}

void TestMainWindow::colorDialog_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<TColor>("swatch");
    // The lowest byte of a TColor is red, so Qt::red becomes 0x000000FF and its code reads 0000FF.
    QTest::newRow("confirmed paints the swatch") << true << TColor(0x000000FF);
    QTest::newRow("cancelled changes nothing") << false << TColor(0x00FFFFFF);
}

void TestMainWindow::colorDialog() {
    QFETCH(bool, confirm);
    QFETCH(TColor, swatch);
    QColor startedAt;
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        auto *colors = qobject_cast<QColorDialog *>(&dialog);
        if (!colors)
            return int(QDialog::Rejected);
        startedAt = colors->currentColor();
        // The color is changed before the cancel too, so that row proves a choice made but not
        // confirmed is dropped.
        colors->setCurrentColor(Qt::red);
        confirm ? colors->accept() : colors->reject();
        return colors->result();
    });
    form->Edit1->SetText("kept");
    QTest::mouseClick(form->btnSelC, Qt::LeftButton);
    QCOMPARE(dialogs.count(), 1);
    // The dialog opens at black although the swatch is white: it does not take its start from the
    // swatch.
    QCOMPARE(startedAt, QColor(Qt::black));
    QCOMPARE(form->Shape1->color(), swatch);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), QString("kept"));
    QTest::mouseClick(form->btnCH_D, Qt::LeftButton);
    QCOMPARE(QString::fromStdString(form->Edit1->Text()),
             QString::fromStdString(ColorToCode(swatch)));
}

void TestMainWindow::colorDialogStartsAtLastConfirmed() {
    QList<QColor> startedAt;
    QList<QColor> answers = {QColor(0, 128, 0), QColor(1, 2, 3)};
    QList<bool> confirms = {true, false};
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        auto *colors = qobject_cast<QColorDialog *>(&dialog);
        startedAt.append(colors->currentColor());
        // Each opening uses up one answer and one confirmation, so the lists must hold an entry
        // for every dialog still to come.
        colors->setCurrentColor(answers.takeFirst());
        confirms.takeFirst() ? colors->accept() : colors->reject();
        return colors->result();
    });
    QTest::mouseClick(form->btnSelC, Qt::LeftButton); // confirms green
    // Makes the swatch differ from the last confirmed color. If the dialog started from the
    // swatch, the next one would open at blue instead of green.
    form->Edit1->SetText("FF0000");
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton); // swatch now blue
    QTest::mouseClick(form->btnSelC, Qt::LeftButton); // starts at green, cancelled
    // Both lists are empty by now and are refilled for the third dialog.
    answers = {QColor(9, 9, 9)};
    confirms = {false};
    QTest::mouseClick(form->btnSelC, Qt::LeftButton); // still green after a cancel
    QCOMPARE(startedAt, QList<QColor>({Qt::black, QColor(0, 128, 0), QColor(0, 128, 0)}));
    QCOMPARE(form->Shape1->color(), 0x00FF0000);
}

void TestMainWindow::closes_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "click";
    QTest::newRow("Alt+Q") << "alt+q";
    QTest::newRow("Space on Close") << "space";
}

void TestMainWindow::closes() {
    QFETCH(QString, how);
    // A shortcut is matched only in the active window, so Alt+Q needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    if (how == "click") {
        QTest::mouseClick(form->btnClose, Qt::LeftButton);
    } else if (how == "alt+q") {
        QTest::keyClick(form.get(), Qt::Key_Q, Qt::AltModifier);
    } else {
        form->btnClose->SetFocus();
        QTest::keyClick(form->btnClose, Qt::Key_Space);
    }
    // An access key presses its button with a short visible press, as a click would.
    QTRY_VERIFY(!form->isVisible());
    QCOMPARE(QString::fromStdString(form->Edit1->Text()), QString()); // Alt+Q typed nothing
}

void TestMainWindow::hintsFollowTheTheme_data() {
    QTest::addColumn<QColor>("face"); // the window's background
    QTest::addColumn<QColor>("link");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("dimmedText"); // of the window in the background
    QTest::addColumn<QColor>("hint");
    QTest::addColumn<QColor>("dimmedHint");
    QTest::newRow("light keeps navy")
        << QColor("#f0f0f0") << QColor("#0000ff") << QColor("#000000") << QColor("#000000")
        << QColor("#000080") << QColor("#000080");
    // The expected hint is the first of navy, link color and window text that reads at 4.5 : 1 on
    // the face. Here navy has about 1.2 : 1 and the link about 3.5 : 1, so the text is left.
    QTest::newRow("Adwaita-dark: the window text")
        << QColor("#323232") << QColor("#308cc6") << QColor("#f0f0f0") << QColor("#f0f0f0")
        << QColor("#f0f0f0") << QColor("#f0f0f0");
    // This link reaches about 6 : 1 on the same face, so it is used before the text.
    QTest::newRow("dark with a link that reads")
        << QColor("#323232") << QColor("#8ab4f3") << QColor("#ffffff") << QColor("#ffffff")
        << QColor("#8ab4f3") << QColor("#8ab4f3");
    // Qt 6.8's gtk3 theme: GTK's backdrop text in the background, none of
    // them reading at 4.5 : 1 there, white in front.
    QTest::newRow("Adwaita-dark, GTK's dimmed backdrop")
        << QColor("#323232") << QColor("#308cc6") << QColor("#ffffff") << QColor("#919190")
        << QColor("#ffffff") << QColor("#919190");
    // Navy reads on the light face, so the dimmed text is never needed, even in the background.
    QTest::newRow("Adwaita, GTK's dimmed backdrop")
        << QColor("#faf9f8") << QColor("#0000ff") << QColor("#000000") << QColor("#929595")
        << QColor("#000080") << QColor("#000080");
}

// The window was built in the default light palette; the theme changes while
// it runs, and back. Each of the window's states has its own colors.
void TestMainWindow::hintsFollowTheTheme() {
    QFETCH(QColor, face);
    QFETCH(QColor, link);
    QFETCH(QColor, text);
    QFETCH(QColor, dimmedText);
    QFETCH(QColor, hint);
    QFETCH(QColor, dimmedHint);
    const QPalette before = QApplication::palette();
    // A failing QCOMPARE returns from the function at once; the guard puts the application's
    // palette back even then, so the next row starts clean.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    QPalette theme = before;
    theme.setColor(QPalette::Button, face);
    theme.setColor(QPalette::Window, face);
    theme.setColor(QPalette::Link, link);
    theme.setColor(QPalette::WindowText, text);
    // Must come after the line above, which sets WindowText for all groups and would overwrite the
    // inactive color.
    theme.setColor(QPalette::Inactive, QPalette::WindowText, dimmedText);
    QApplication::setPalette(theme); // the widgets are told from the event loop
    // Once the form has its new face, the labels can be checked; doing so right after setPalette
    // would read the old colors.
    QTRY_COMPARE(form->palette().color(form->backgroundRole()), face);
    for (TLabel *label : {form->Label1, form->Label2}) {
        // Both color groups are read from the palette directly, so the window need not go to the
        // background to check its dimmed state.
        QCOMPARE(label->palette().color(QPalette::Active, QPalette::WindowText), hint);
        QCOMPARE(label->palette().color(QPalette::Inactive, QPalette::WindowText), dimmedHint);
    }
    QApplication::setPalette(before);
    // Going back must bring navy again, which shows that the hint is worked out anew from each
    // theme and not from the color it last had.
    QTRY_COMPARE(form->palette().color(form->backgroundRole()), before.color(QPalette::Button));
    for (TLabel *label : {form->Label1, form->Label2})
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            QCOMPARE(label->palette().color(group, QPalette::WindowText), QColor("#000080"));
}

TAVRELLO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
