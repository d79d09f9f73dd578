// A plain Qt window with the program's two hint lines in the program's face,
// size and color: how crisp Qt draws that text where it draws natively.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <tuple>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain"));
    window.resize(317, 241);
    window.setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    QPalette navy = window.palette();
    navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    for (const auto &[text, x, y] : {std::tuple{"HTML等の色指定の場合は", 40, 168},
                                     std::tuple{"頭に # を付けて下さい", 16, 184}}) {
        auto *label = new QLabel(QString::fromUtf8(text), &window);
        label->setPalette(navy);
        label->move(x, y);
    }
    window.show();
    return application.exec();
}
