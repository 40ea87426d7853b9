/*
 * Composes a critical message box from the data folder and the cause, apart from the blocking call
 * that shows it and yields the exit status.
 */
#include "wiring/startup_error.h"

#include <QDir>

#include "wiring/my_app.h"

namespace zephron {

std::unique_ptr<QMessageBox> startupErrorBox(const QString& folder, const QString& cause) {
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(QMessageBox::Critical);
    box->setWindowTitle(QString::fromLatin1(MyApp::kTitle));
    box->setText(QStringLiteral("Zephron could not open its data in the folder\n%1")
                     .arg(QDir::toNativeSeparators(folder)));
    box->setInformativeText(cause);
    box->setStandardButtons(QMessageBox::Close);
    return box;
}

int showStartupError(const QString& folder, const QString& cause) {
    // The temporary box lives until this statement ends, so it outlasts exec().
    startupErrorBox(folder, cause)->exec();
    return kStartupFailureStatus;
}

}  // namespace zephron
