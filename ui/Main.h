// The main window.
//
// The build compiles Main.ui into the data the toolkit builds the window from,
// and checks it against the fields and handlers below. The toolkit fills the
// fields with its controls by their layout names and calls the handlers by the
// names the layout gives. Each handler converts with colorcode/ and writes the
// result into a control. A failed conversion is not caught here: it leaves the
// handler and the toolkit shows it to the user.
#pragma once

#include "colordialog.h"
#include "controls.h"
#include "form.h"

class TfrmMain : public TForm {
public:
    TfrmMain();

    TShape *Shape1 = nullptr;
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TEdit *Edit1 = nullptr;
    TButton *btnClose = nullptr;
    TButton *btnCH_D = nullptr;
    TButton *btnCH_U = nullptr;
    TButton *btnSelC = nullptr;
    TColorDialog *ColorDialog1 = nullptr;

private:
    friend struct TLayoutCheck<TfrmMain>;

    void btnCloseClick(TObject *Sender);
    void btnSelCClick(TObject *Sender);
    void btnCH_DClick(TObject *Sender);
    void btnCH_UClick(TObject *Sender);
    void Edit1KeyPress(TObject *Sender, TKey &Key);
};

extern TfrmMain *frmMain;
