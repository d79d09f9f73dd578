// The .ui reader: what it keeps of a layout, and what it refuses.
#include "layout.h"

#include <QTest>

namespace {

const char *const kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- kept by Designer -->
<ui version="4.0">
 <class>TfrmFixture</class>
 <widget class="TForm" name="TfrmFixture">
  <property name="geometry">
   <rect><x>-4</x><y>110</y><width>317</width><height>241</height></rect>
  </property>
  <property name="font">
   <font><family>ＭＳ Ｐゴシック</family><pointsize>9</pointsize></font>
  </property>
  <property name="color"><number>-16777201</number></property>
  <widget class="TButton" name="btnClose">
   <property name="text"><string>&amp;Q 閉じる &lt;&#x41;&#66;&gt;</string></property>
   <property name="font">
    <font><family>F</family><pointsize>12</pointsize><bold>true</bold></font>
   </property>
   <property name="OnClick" stdset="0"><cstring>btnCloseClick</cstring></property>
  </widget>
  <widget class="TLabel" name="Label1">
   <property name="text"><string>  two  spaces </string></property>
   <property name="autoSize"><bool>false</bool></property>
  </widget>
  <widget class="TColorDialog" name="ColorDialog1"/>
 </widget>
 <customwidgets><customwidget><class>TForm</class><extends>QWidget</extends></customwidget></customwidgets>
 <tabstops>
  <tabstop>Label1</tabstop>
  <tabstop>btnClose</tabstop>
 </tabstops>
 <resources/>
 <connections/>
</ui>
)";

template <class T> T ValueOf(const TLayoutControl &control, const char *name) {
    const TLayoutValue *value = control.Find(name);
    if (!value)
        throw std::runtime_error(std::string("no property ") + name);
    return std::get<T>(*value);
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void readsControlsPropertiesAndTabOrder();
    void refusesWhatItDoesNotUnderstand_data();
    void refusesWhatItDoesNotUnderstand();
};

void TestLayout::readsControlsPropertiesAndTabOrder() {
    const TLayout layout = ReadLayout(kFixture);
    const TLayoutControl &form = layout.form;
    QCOMPARE(form.className, std::string("TForm"));
    QCOMPARE(form.name, std::string("TfrmFixture"));
    QVERIFY(ValueOf<TLayoutRect>(form, "geometry") == (TLayoutRect{-4, 110, 317, 241}));
    QVERIFY(ValueOf<TLayoutFont>(form, "font") == (TLayoutFont{"ＭＳ Ｐゴシック", 9, false}));
    QCOMPARE(ValueOf<std::int64_t>(form, "color"), std::int64_t(-16777201));
    QVERIFY(form.Find("position") == nullptr);

    QCOMPARE(form.children.size(), std::size_t(3));
    const TLayoutControl &button = form.children[0];
    QCOMPARE(button.name, std::string("btnClose"));
    QCOMPARE(ValueOf<std::string>(button, "text"), std::string("&Q 閉じる <AB>"));
    QVERIFY(ValueOf<TLayoutFont>(button, "font") == (TLayoutFont{"F", 12, true}));
    QCOMPARE(ValueOf<std::string>(button, "OnClick"), std::string("btnCloseClick"));
    QCOMPARE(button.properties.front().name, std::string("text")); // file order

    const TLayoutControl &label = form.children[1];
    QCOMPARE(ValueOf<std::string>(label, "text"), std::string("  two  spaces "));
    QCOMPARE(ValueOf<bool>(label, "autoSize"), false);
    QCOMPARE(form.children[2].className, std::string("TColorDialog"));
    QVERIFY(form.children[2].properties.empty());

    QCOMPARE(layout.tabOrder, (std::vector<std::string>{"Label1", "btnClose"}));
}

void TestLayout::refusesWhatItDoesNotUnderstand_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message"); // a part of what the error says

    QTest::newRow("unknown value type")
        << "<bool>false</bool>" << "<enum>Qt::AlignLeft</enum>" << "line 22: property 'autoSize'";
    QTest::newRow("unknown element in <ui>")
        << "<resources/>" << "<layoutdefault/>" << "line 31: unexpected <layoutdefault>";
    QTest::newRow("unknown element in a widget")
        << R"(<widget class="TColorDialog" name="ColorDialog1"/>)"
        << R"(<widget class="TColorDialog" name="ColorDialog1"><layout/></widget>)"
        << "line 24: unexpected <layout>";
    QTest::newRow("rect missing a field")
        << "<height>241</height>" << "" << "<rect> needs x, y, width and height";
    QTest::newRow("number with trailing text")
        << "<number>-16777201</number>" << "<number>12px</number>" << "'12px' is not an integer";
    QTest::newRow("number too large")
        << "<number>-16777201</number>" << "<number>99999999999999999999</number>"
        << "is not an integer";
    QTest::newRow("bool neither true nor false")
        << "<bool>false</bool>" << "<bool>0</bool>" << "'0' is not true or false";
    QTest::newRow("unknown entity")
        << "&amp;Q" << "&nbsp;Q" << "unknown entity '&nbsp;'";
    QTest::newRow("character reference to NUL")
        << "&#x41;" << "&#0;" << "bad character reference";
    QTest::newRow("mismatched closing tag")
        << "</tabstops>" << "</tabstop>" << "</tabstop> closes <tabstops>";
    QTest::newRow("file cut short") << "</ui>\n" << "" << "is not closed";
    QTest::newRow("two controls with one name")
        << R"(name="Label1")" << R"(name="btnClose")" << "two controls are named 'btnClose'";
    QTest::newRow("tab stop naming no control")
        << "<tabstop>Label1</tabstop>" << "<tabstop>Label9</tabstop>"
        << "tab stop 'Label9' names no control";
    QTest::newRow("property given twice")
        << R"(<property name="autoSize">)" << R"(<property name="text">)"
        << "property 'text' given twice";
    QTest::newRow("widget without a name")
        << R"( name="ColorDialog1")" << "" << "<widget> needs a class and a name";
    QTest::newRow("other root element") << "<ui version" << "<form version" << "not <ui>";
}

void TestLayout::refusesWhatItDoesNotUnderstand() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QString text = QString::fromUtf8(kFixture);
    QVERIFY2(text.contains(from), qPrintable(from));
    text.replace(from, to);
    if (from.startsWith("<ui"))
        text.replace("</ui>", "</form>");
    try {
        ReadLayout(text.toStdString());
        QFAIL("the layout was accepted");
    } catch (const ELayoutError &error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
    }
}

QTEST_APPLESS_MAIN(TestLayout)
#include "tst_layout.moc"
