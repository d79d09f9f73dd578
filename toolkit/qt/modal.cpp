#include "modal.h"

#include <QDialog>

namespace {
TModalRunner &CurrentRunner() {
    static TModalRunner runner;
    return runner;
}
} // namespace

int RunModal(QDialog &dialog) {
    const TModalRunner &runner = CurrentRunner();
    return runner ? runner(dialog) : dialog.exec();
}

TModalRunner SetModalRunner(TModalRunner runner) {
    return std::exchange(CurrentRunner(), std::move(runner));
}
