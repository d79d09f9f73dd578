// The box that shows an error's message to the user.
#pragma once

#include <QMessageBox>

#include <string>

// A stop icon, one OK button, the message (UTF-8) as plain text, which the box
// wraps, as ErrorBoxText shapes it: a message too long for the screen, or with
// a word wider than the box, is cut in the middle; Ctrl+C still copies it whole
// (with its period, its NULs drawn).
class TErrorBox : public QMessageBox {
    Q_OBJECT
public:
    TErrorBox(const QString &title, const std::string &message, QWidget *parent = nullptr);

    // The message whole, as Ctrl+C copies it.
    QString message() const { return message_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString message_;
};
