#include "Main.h"

#include "application.h"

int main(int argc, char *argv[]) {
    TApplication application(argc, argv);
    application.SetTitle("カラーコード変換");
    application.SetIcon(":/icons/tavrello.png");
    application.CreateForm(frmMain);
    return application.Run();
}
