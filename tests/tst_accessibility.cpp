#include "Main.h"
#include "testing.h"

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>

#include <memory>

namespace {

QAccessibleInterface *Of(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

// What a screen reader would be told while it listens, one line an event:
// its kind, the control's name and what the event carries.
QStringList told;

void Record(QAccessibleEvent *event) {
    QAccessibleInterface *source = event->accessibleInterface();
    const QString name = source ? source->text(QAccessible::Name) : QString();
    // A bridge drops a text event from a control with no text to read.
    const bool text = event->type() == QAccessible::TextInserted ||
                      event->type() == QAccessible::TextRemoved ||
                      event->type() == QAccessible::TextUpdated;
    if (text && (!source || !source->textInterface())) {
        told << "text without a text interface " + name;
        return;
    }
    switch (event->type()) {
    case QAccessible::TextUpdated: {
        auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        told << "text " + name + ": " + update->textRemoved() + " -> " + update->textInserted();
        break;
    }
    case QAccessible::DescriptionChanged:
        told << "description " + name + ": " + source->text(QAccessible::Description);
        break;
    case QAccessible::ValueChanged:
        told << "value " + name;
        break;
    case QAccessible::ObjectShow:
        if (source && source->role() == QAccessible::Notification)
            told << "notification " + name;
        break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case QAccessible::Announcement:
        told << "announcement " + name + ": " +
                    static_cast<QAccessibleAnnouncementEvent *>(event)->message();
        break;
#endif
    default:
        break;
    }
}

// Listens as a screen reader would, for as long as it lives.
class Listening {
public:
    Listening() {
        told.clear();
        previous_ = QAccessible::installUpdateHandler(Record);
    }
    ~Listening() { QAccessible::installUpdateHandler(previous_); }
    Listening(const Listening &) = delete;
    Listening &operator=(const Listening &) = delete;

private:
    QAccessible::UpdateHandler previous_;
};

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void controlsAreAnnounced_data();
    void controlsAreAnnounced();
    void swatchFollowsItsColor_data();
    void swatchFollowsItsColor();
    void colorChangeIsTold();
    void sameColorTellsNothing();
    void errorBoxIsAnAlert();
    void closedDialogStillAnswers_data();
    void closedDialogStillAnswers();
    void dialogFocusFollowsItsActivation();

private:
    std::unique_ptr<TfrmMain> form;
};

void TestAccessibility::initTestCase() {
    // Events reach a listener only while Qt's bridge is connected.
    QTRY_VERIFY2(QAccessible::isActive(), "Qt's accessibility bridge is not running");
}

void TestAccessibility::init() {
    form = std::make_unique<TfrmMain>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestAccessibility::cleanup() {
    form.reset();
}

void TestAccessibility::controlsAreAnnounced_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("window") << "TfrmMain" << QAccessible::Window << "Tavrello";
    QTest::newRow("swatch") << "Shape1" << QAccessible::Graphic << "色見本";
    QTest::newRow("field") << "Edit1" << QAccessible::EditableText << "色コード";
    QTest::newRow("down") << "btnCH_D" << QAccessible::Button << "↓";
    QTest::newRow("up") << "btnCH_U" << QAccessible::Button << "↑";
    QTest::newRow("color dialog") << "btnSelC" << QAccessible::Button << "色の選択";
    QTest::newRow("close, without the & marker") << "btnClose" << QAccessible::Button << "Q 閉じる";
    QTest::newRow("hint 1") << "Label1" << QAccessible::StaticText << "HTML等の色指定の場合は";
    QTest::newRow("hint 2") << "Label2" << QAccessible::StaticText << "頭に # を付けて下さい";
}

void TestAccessibility::controlsAreAnnounced() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QObject *object =
        control == form->objectName() ? form.get() : form->findChild<QObject *>(control);
    QVERIFY(object);
    QAccessibleInterface *accessible = Of(object);
    QVERIFY(accessible && accessible->isValid());
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // Reachable from the window, as a screen reader walks it.
    if (object != form.get())
        QVERIFY(Of(form.get())->indexOfChild(accessible) >= 0);
}

void TestAccessibility::swatchFollowsItsColor_data() {
    QTest::addColumn<QString>("entry"); // typed before "↑"; empty: none
    QTest::addColumn<QColor>("chosen"); // confirmed in the dialog; invalid: none
    QTest::addColumn<QString>("code");
    QTest::newRow("at start") << "" << QColor() << "FFFFFF";
    QTest::newRow("through ↑, lowercase entry") << "0000ff" << QColor() << "0000FF";
    QTest::newRow("through the dialog") << "" << QColor(0x56, 0x34, 0x12) << "123456";
}

// Value, description and text as a screen reader reads them; the text is what
// its review of the window reads, so it holds the name too.
void TestAccessibility::swatchFollowsItsColor() {
    QFETCH(QString, entry);
    QFETCH(QColor, chosen);
    QFETCH(QString, code);
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        auto *colors = qobject_cast<QColorDialog *>(&dialog);
        if (!colors)
            return int(QDialog::Rejected);
        colors->setCurrentColor(chosen);
        colors->accept();
        return colors->result();
    });
    if (!entry.isEmpty()) {
        form->Edit1->SetText(entry.toStdString());
        QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    }
    if (chosen.isValid())
        QTest::mouseClick(form->btnSelC, Qt::LeftButton);
    QAccessibleInterface *swatch = Of(form->Shape1);
    QCOMPARE(swatch->text(QAccessible::Value), code);
    QCOMPARE(swatch->text(QAccessible::Description), code);
    QAccessibleTextInterface *text = swatch->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), "色見本 " + code);
    int start = -1, end = -1;
    QCOMPARE(text->textAtOffset(4, QAccessible::WordBoundary, &start, &end).trimmed(), code);
    QCOMPARE(text->characterRect(0), swatch->rect());
}

// "↑" pressed with the focus on it: the swatch's text and description are
// updated, its news reaches the listener on "↑", and no event goes through
// an interface the swatch lacks (it has no value interface).
void TestAccessibility::colorChangeIsTold() {
    // Only an active window's controls are told the focus left them.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Listening listening;
    form->Edit1->SetText("0000FF");
    form->btnCH_U->setFocus();
    QTest::keyClick(form->btnCH_U, Qt::Key_Space);
    QStringList expected = {"text 色見本: 色見本 FFFFFF -> 色見本 0000FF",
                            "description 色見本: 0000FF"};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    expected << "announcement 色見本: 色見本 0000FF";
    QCOMPARE(told, expected);
#else
    // Shown as a notification, and held by the focused button's description
    // until the focus leaves it.
    expected << "notification 色見本 0000FF"
             << "description ↑: 色見本 0000FF";
    QCOMPARE(told, expected);
    form->btnSelC->setFocus();
    QTRY_COMPARE(form->btnCH_U->accessibleDescription(), QString("色コードの色を色見本に塗ります"));
    QCOMPARE(form->btnSelC->accessibleDescription(), QString("色の選択ダイアログを開きます"));
#endif
}

void TestAccessibility::sameColorTellsNothing() {
    form->Edit1->SetText("0000FF");
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    form->Edit1->SetText("0000ff");
    Listening listening;
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    QCOMPARE(told.join(" | "), QString());
}

void TestAccessibility::errorBoxIsAnAlert() {
    QAccessible::Role role = QAccessible::NoRole;
    QString text;
    Listening listening;
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        dialog.show(); // laid out and drawn as the user meets it
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QMessageBox::Ok); // the role stays unset: fails below
        role = Of(&dialog)->role();
        text = Of(&dialog)->text(QAccessible::Name) + "|" +
               Of(&dialog)->text(QAccessible::Description);
        return int(QMessageBox::Ok);
    });
    form->Edit1->SetText("zz");
    QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    QCOMPARE(role, QAccessible::AlertMessage); // Qt announces it as an alert when shown
    QCOMPARE(text, QString("カラーコード変換|'$00zz' は整数ではありません."));
    QCOMPARE(told.filter("text without").join(" | "), QString());
}

// A screen reader asks about the window it has just left for a while after
// it closed: the box or dialog still answers, yet is no window of the
// program any more.
void TestAccessibility::closedDialogStillAnswers_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("error box") << "zz" << QAccessible::AlertMessage;
    QTest::newRow("color dialog") << QString() << QAccessible::Dialog;
}

void TestAccessibility::closedDialogStillAnswers() {
    QFETCH(QString, entry);
    QFETCH(QAccessible::Role, role);
    QAccessible::Id id = 0;
    QObject *shown = nullptr;
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog))
            return int(QDialog::Rejected); // nothing recorded: fails below
        id = QAccessible::uniqueId(Of(&dialog));
        shown = &dialog;
        dialog.done(QDialog::Rejected); // closed as its button closes it
        return dialog.result();
    });
    if (entry.isEmpty()) {
        QTest::mouseClick(form->btnSelC, Qt::LeftButton);
    } else {
        form->Edit1->SetText(entry.toStdString());
        QTest::mouseClick(form->btnCH_U, Qt::LeftButton);
    }
    QCOMPARE(dialogs.count(), 1);
    QCoreApplication::processEvents();
    QAccessibleInterface *closed = QAccessible::accessibleInterface(id);
    QVERIFY2(closed && closed->isValid(), "the closed window no longer answers");
    QCOMPARE(closed->role(), role);
    QVERIFY(closed->state().invisible);
    QAccessibleInterface *application = Of(qApp);
    for (int i = 0; i < application->childCount(); ++i)
        QVERIFY2(application->child(i)->object() != shown, "the closed window is still listed");
}

namespace {

// What holds the focus once the window system's activation of `dialog` has
// been handled, one turn of the event loop after it: "dialog" for the dialog
// itself, else the focused widget's class.
class AfterActivation : public QObject {
public:
    explicit AfterActivation(QWidget &dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    QString seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::WindowActivate && seen.isEmpty()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const QWidget *focus = QApplication::focusWidget();
                    seen = focus == &dialog_ ? "dialog"
                           : focus           ? focus->metaObject()->className()
                                             : "nothing";
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget &dialog_;
};

// The first widget Tab reaches in `dialog`.
QWidget *FirstInTabOrder(QWidget &dialog) {
    for (QWidget *w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

} // namespace

// A screen reader told of the dialog's activation after its first control took
// the focus takes that control as already said. So the dialog holds the focus
// itself through its activation, and the first control takes it afterwards.
void TestAccessibility::dialogFocusFollowsItsActivation() {
    QString atActivation;
    QWidget *focused = nullptr, *first = nullptr;
    ScriptedDialogs dialogs([&](QDialog &dialog) {
        AfterActivation probe(dialog);
        dialog.show();
        dialog.activateWindow();
        const bool moved = QTest::qWaitFor([&] {
            const QWidget *focus = QApplication::focusWidget();
            return !probe.seen.isEmpty() && focus && focus != &dialog && dialog.isAncestorOf(focus);
        });
        atActivation = probe.seen;
        focused = moved ? QApplication::focusWidget() : nullptr;
        first = FirstInTabOrder(dialog);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(form->btnSelC, Qt::LeftButton);
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(atActivation, QString("dialog"));
    QVERIFY2(focused, "no control of the dialog took the focus");
    QCOMPARE(focused, first);
}

TAVRELLO_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
