#include "Main.h"

#include "application.h"

int main(int argc, char *argv[]) {
    TApplication application(argc, argv);
    application.SetTitle("カラーコード変換");
    application.SetIcon("tavrello");
    application.CreateForm(frmMain);
    return application.Run();
}
