#include "Main.h"

#include "colorcode.h"
#include "layout.h"

// Main.ui, compiled by the build.
extern const TLayout MainLayout;

TfrmMain *frmMain = nullptr;

TfrmMain::TfrmMain() : TForm(MainLayout) {
    BindControls({
        {"Shape1", &Shape1},
        {"Label1", &Label1},
        {"Label2", &Label2},
        {"Edit1", &Edit1},
        {"btnClose", &btnClose},
        {"btnCH_D", &btnCH_D},
        {"btnCH_U", &btnCH_U},
        {"btnSelC", &btnSelC},
        {"ColorDialog1", &ColorDialog1},
    });
    BindEvents<TfrmMain>({
        {"btnCloseClick", &TfrmMain::btnCloseClick},
        {"btnSelCClick", &TfrmMain::btnSelCClick},
        {"btnCH_DClick", &TfrmMain::btnCH_DClick},
        {"btnCH_UClick", &TfrmMain::btnCH_UClick},
        {"Edit1KeyPress", &TfrmMain::Edit1KeyPress},
    });
}

void TfrmMain::btnCloseClick(TObject *) {
    Close();
}

void TfrmMain::btnSelCClick(TObject *) {
    if (ColorDialog1->Execute())
        Shape1->SetColor(ColorDialog1->Color);
}

void TfrmMain::btnCH_DClick(TObject *) {
    Edit1->SetText(ColorToCode(Shape1->color()));
}

void TfrmMain::btnCH_UClick(TObject *) {
    Shape1->SetColor(CodeToColor(Edit1->Text()));
}

// Runs before the field takes the key, so at five characters the one being
// typed is the sixth: the focus waits on "↑" for Enter.
void TfrmMain::Edit1KeyPress(TObject *, TKey &) {
    if (Edit1->GetTextLen() == 5)
        btnCH_U->SetFocus();
}
