#pragma once
// The program's application object, with a last resort for an error nothing else caught: an
// exception leaving an event handler or a queued call is written to standard error and told to
// the user (in the window, once there is one), and the program keeps running, rather than
// ending with whatever the user had typed and not saved. Every key press and release goes to
// the input guard first (uikit/input_guard.h), before any filter or widget sees it.

#include <QApplication>
#include <QString>
#include <functional>

namespace zephron {

class GuardedApplication final : public QApplication {
  public:
    GuardedApplication(int& argc, char* argv[]);

    // Where an error nothing caught is told from now on; none tells it on standard error only.
    void setTeller(std::function<void(const QString& message)> tell);
    // The application of this process, if it is a guarded one.
    static GuardedApplication* instance();

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    void tellUncaught(const QString& what);

    std::function<void(const QString&)> tell_;
};

}  // namespace zephron
