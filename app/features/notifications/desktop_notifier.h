#pragma once
// Telling the user something through the desktop's own notifications, outside the window. A
// desktop without a notification service shows nothing: the notifier says so through
// `delivered`, and nothing fails.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zephron {

struct DesktopNotification {
    // One line, never markup.
    QString summary;
    // Plain text; a notifier escapes it where the desktop reads markup.
    QString body;
};

class DesktopNotifier {
  public:
    using Delivered = std::function<void(bool delivered)>;

    virtual ~DesktopNotifier() = default;

    // Hands `notification` to the desktop. `delivered` is told once, later, whether the desktop
    // took it; it is not told at all when the notifier goes first.
    virtual void show(const DesktopNotification& notification, Delivered delivered) = 0;

    // What happens when the user clicks a notification this notifier showed.
    void onClicked(std::function<void()> clicked) { clicked_ = std::move(clicked); }

  protected:
    void reportClicked() const {
        if (clicked_) clicked_();
    }
    // Tells `delivered` from the event loop, never from inside show(), unless `context` goes
    // first.
    static void reportLater(QObject& context, Delivered delivered, bool taken);

  private:
    std::function<void()> clicked_;
};

// The platform's notifier: the freedesktop notification service on the session bus on Linux and
// the other Unix desktops, a message from a tray icon elsewhere.
std::unique_ptr<DesktopNotifier> makeDesktopNotifier();

}  // namespace zephron
