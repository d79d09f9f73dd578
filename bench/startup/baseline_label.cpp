// Baseline (b): the least Qt does to draw Japanese text and one control.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(317, 241);
    QLabel label(QString::fromUtf8("HTML等の色指定の場合は"), &window);
    label.move(40, 168);
    QPushButton button(QString::fromUtf8("閉じる"), &window);
    button.move(200, 168);
    window.show();
    return application.exec();
}
