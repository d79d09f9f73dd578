// Every modal dialog of the program runs through here, so that a test can play
// the user's part: inspect the dialog, set its answer, return its result.
#pragma once

#include <functional>

class QDialog;

using TModalRunner = std::function<int(QDialog &dialog)>;

// Runs `dialog` modally and returns its result (QDialog::Accepted or Rejected).
int RunModal(QDialog &dialog);

// Replaces the runner (by default QDialog::exec); returns the one it replaced.
// An empty runner restores the default.
TModalRunner SetModalRunner(TModalRunner runner);
