#include "wiring/guarded_application.h"

#include <zorv/write_failure.h>

#include <QKeyEvent>
#include <exception>
#include <iostream>

#include "uikit/input_guard.h"

namespace zephron {

GuardedApplication::GuardedApplication(int& argc, char* argv[]) : QApplication(argc, argv) {
    // The input guard watches from the first event on.
    inputGuard();
}

void GuardedApplication::setTeller(std::function<void(const QString&)> tell) {
    tell_ = std::move(tell);
}

GuardedApplication* GuardedApplication::instance() {
    return dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        // Before any filter or widget: the repeat of a held key reaches none of them, and every
        // one that asks whether a press is a repeat gets the same answer.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            if (inputGuard().noteKey(*static_cast<QKeyEvent*>(event), receiver)) return true;
        }
        return QApplication::notify(receiver, event);
    } catch (...) {
        tellUncaught(QString::fromStdString(zorv::failureReason(std::current_exception())));
    }
    return false;
}

void GuardedApplication::tellUncaught(const QString& what) {
    std::cerr << "zephron: an error nothing caught: " << what.toStdString() << '\n';
    if (tell_) {
        tell_(QStringLiteral("Something went wrong: %1 Zephron keeps running.").arg(what));
    }
}

}  // namespace zephron
