// A window created from its layout, whose controls' events are bound by name to
// the handler methods of the form class.
#pragma once

#include "binding.h"
#include "colors.h"
#include "events.h"
#include "layout.h"

#include <QWidget>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TForm : public QWidget {
    Q_OBJECT
    // The window's background, a native color value.
    Q_PROPERTY(int color READ color WRITE SetColor)
    // "poScreenCenter": centred on the screen when first shown; else where the
    // window manager puts it.
    Q_PROPERTY(QString position READ position WRITE SetPosition)
public:
    // Builds the window and its controls from the layout's data.
    explicit TForm(const TLayout &layout, QWidget *parent = nullptr);

    void Close();

    TColor color() const { return color_; }
    void SetColor(TColor color);
    QString position() const { return position_; }
    void SetPosition(const QString &position) { position_ = position; }

    // Whether a frame the window system puts around a window of this program
    // is taken as such: true when, taken out of the layout's outer size, it
    // leaves the controls their room. Known once the window has been shown.
    bool FrameFits(const QMargins &frame) const;

protected:
    // Fills each field with the layout's control of that name. Throws
    // std::logic_error for an unknown name, a control of another class, or a
    // control of the layout that no field takes.
    void BindControls(const std::vector<TControlField> &fields);

    // Gives every control the handler its layout names in OnClick or OnKeyPress.
    // Throws std::logic_error when a name is unknown or a handler goes unused.
    template <class Form> void BindEvents(std::initializer_list<THandler<Form>> handlers) {
        BindByName(MakeHandlers(static_cast<Form *>(this), handlers));
    }

    // The layout's size is the window's outer size, frame included; the frame is
    // known once the window manager has framed the window.
    void showEvent(QShowEvent *event) override;
    // Placed before the window system's window is made: a window manager that
    // takes only the place a window is created at (weston's) still centres it.
    void setVisible(bool visible) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void BindByName(const std::map<std::string, TAnyHandler> &handlers);
    // The layout's control `name` if it is a Control, else null.
    template <class Control> Control *Find(std::string_view name) const;
    void RefitWhenFramed();
    void FitToFrame();
    // Centres the client area with `frame` around it, if the layout says so.
    void Place(const QMargins &frame);

    TLayout layout_;                  // its data outlives the window
    std::vector<QWidget *> controls_; // as the layout creates them
    TColor color_ = clBtnFace;
    QString position_;
    QSize outerSize_;                     // empty until first shown
    std::optional<QMargins> fittedFrame_; // the frame last fitted to, if known
    QSize fittedSize_;
    bool refitOnEvents_ = true;
};
