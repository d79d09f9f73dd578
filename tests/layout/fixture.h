// The form class that fixture.ui names, for the build's check of its fields and
// handlers; the tests read the layout's data only and never make this window.
#pragma once

#include "colordialog.h"
#include "controls.h"
#include "form.h"

class TfrmFixture : public TForm {
public:
    TButton *btnClose = nullptr;
    TLabel *Label1 = nullptr;
    TEdit *Edit1 = nullptr;
    TColorDialog *ColorDialog1 = nullptr;

private:
    friend struct TLayoutCheck<TfrmFixture>;

    void btnCloseClick(TObject *Sender);
};
