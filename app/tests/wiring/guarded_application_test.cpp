// The last resort for an error nothing caught: told, and the program goes on.

#include "wiring/guarded_application.h"

#include <gtest/gtest.h>
#include <zorv/zorv_error.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QStringList>

namespace zephron {
namespace {

// Throws what a store call throws when a box has no key left, from its event handler.
class Thrower final : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        throw zorv::ZorvError("The box \"tags\" has no integer key left.",
                              zorv::ZorvErrorKind::KeySpaceExhausted);
    }
};

TEST(GuardedApplication, AnErrorNothingCaughtIsToldAndTheEventLoopGoesOn) {
    GuardedApplication* application = GuardedApplication::instance();
    ASSERT_NE(application, nullptr);
    QStringList told;
    application->setTeller([&told](const QString& message) { told << message; });
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    application->setTeller({});

    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].toStdString(),
              "Something went wrong: The box \"tags\" has no integer key left. Zephron keeps "
              "running.");
    // The loop still delivers.
    bool delivered = false;
    QMetaObject::invokeMethod(
        &thrower, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);
}

}  // namespace
}  // namespace zephron
