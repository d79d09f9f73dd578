// A window created from its layout, whose controls' events are bound by name to
// the handler methods of the form class.
#pragma once

#include "colors.h"
#include "events.h"

#include <QWidget>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

class TForm : public QWidget {
    Q_OBJECT
    // The window's background, a native color value.
    Q_PROPERTY(int color READ color WRITE setColor)
    // "poScreenCenter": centred on the screen when first shown; else where the
    // window manager puts it.
    Q_PROPERTY(QString position READ position WRITE setPosition)
public:
    explicit TForm(QWidget *parent = nullptr);

    void Close();

    TColor color() const { return color_; }
    void setColor(TColor color);
    QString position() const { return position_; }
    void setPosition(const QString &position) { position_ = position; }

protected:
    template <class Form> struct THandler {
        const char *name;
        std::variant<void (Form::*)(TObject *), void (Form::*)(TObject *, TKey &)> method;
    };

    // Gives every control the handler its layout names in OnClick or OnKeyPress.
    // Throws std::logic_error when a name is unknown or a handler goes unused.
    template <class Form> void BindEvents(std::initializer_list<THandler<Form>> handlers);

    // The layout's size is the window's outer size, frame included; the frame is
    // known once the window manager has framed the window.
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    using TAnyHandler = std::variant<TNotifyEvent, TKeyPressEvent>;
    void BindByName(std::map<std::string, TAnyHandler> handlers);
    void RefitWhenFramed();
    void FitToFrame();
    // Centres the client area with `frame` around it, if the layout says so.
    void Place(const QMargins &frame);

    TColor color_ = clBtnFace;
    QString position_;
    QSize outerSize_;                     // empty until first shown
    std::optional<QMargins> fittedFrame_; // the frame last fitted to, if known
    QSize fittedSize_;
    bool refitOnEvents_ = true;
};

template <class Form> void TForm::BindEvents(std::initializer_list<THandler<Form>> handlers) {
    Form *form = static_cast<Form *>(this);
    std::map<std::string, TAnyHandler> bound;
    for (const THandler<Form> &handler : handlers) {
        std::visit(
            [&](auto method) {
                if constexpr (std::is_same_v<decltype(method), void (Form::*)(TObject *)>)
                    bound.emplace(handler.name, TNotifyEvent([form, method](TObject *sender) {
                                      (form->*method)(sender);
                                  }));
                else
                    bound.emplace(handler.name,
                                  TKeyPressEvent([form, method](TObject *sender, TKey &key) {
                                      (form->*method)(sender, key);
                                  }));
            },
            handler.method);
    }
    BindByName(std::move(bound));
}
