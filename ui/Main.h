// The main window.
//
// Layout and controls come from Main.ui: the generated class is a base, so
// every control is a field of TfrmMain under its layout name. The toolkit
// calls the handlers below by the names the layout gives; each handler converts
// with colorcode/ and writes the result into a control. A failed conversion is
// not caught here: it leaves the handler and the toolkit shows it to the user.
#pragma once

#include "form.h"
#include "ui_Main.h"

class TfrmMain : public TForm, public Ui::TfrmMain {
public:
    explicit TfrmMain(QWidget *parent = nullptr);

private:
    void btnCloseClick(TObject *Sender);
    void btnSelCClick(TObject *Sender);
    void btnCH_DClick(TObject *Sender);
    void btnCH_UClick(TObject *Sender);
    void Edit1KeyPress(TObject *Sender, TKey &Key);
};

extern TfrmMain *frmMain;
