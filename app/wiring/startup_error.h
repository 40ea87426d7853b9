#pragma once
// What the user sees when the store cannot start: a message naming the data folder and the
// cause, after which the program ends with a failure status.

#include <QMessageBox>
#include <QString>
#include <memory>

namespace zephron {

// The exit status of a start that failed.
inline constexpr int kStartupFailureStatus = 1;

// The message box telling that the data in `folder` could not be opened, and why.
std::unique_ptr<QMessageBox> startupErrorBox(const QString& folder, const QString& cause);

// Shows that box until the user closes it, then returns kStartupFailureStatus for the process
// to end with.
int showStartupError(const QString& folder, const QString& cause);

}  // namespace zephron
