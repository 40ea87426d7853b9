#pragma once
// The desktop the tests run on (see scripts/desktop-session): the program started in a folder of
// its own, its window as the window manager sees it, and the pointer and keyboard of the X server.
// X is reached through Debian's xdotool and xprop, as a user's tools would.

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace zephron::desktop {

using namespace std::chrono_literals;

// How long anything on the desktop may take before a test gives up on it: the program runs
// under the sanitizers and starts slowly.
inline constexpr std::chrono::milliseconds kPatience = 60s;

// Runs `program` with `arguments` and returns its standard output; empty on failure.
QString run(const QString& program, const QStringList& arguments);

// Polls `holds` (letting events run in between) until it is true or `timeout` has passed.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout = kPatience);

// The screen's size.
QSize screenSize();

// A top-level window, by its X id.
class XWindow {
  public:
    // The visible window titled exactly `title`, waiting for it to appear; 0 when none did.
    static XWindow find(const QString& title, std::chrono::milliseconds timeout = kPatience);

    bool exists() const { return id_ != 0; }
    unsigned long long id() const { return id_; }
    QRect geometry() const;
    // The window manager's state atoms, e.g. "_NET_WM_STATE_MAXIMIZED_VERT".
    QStringList states() const;
    bool isMaximised() const;
    bool isMinimised() const;
    // Asks the window manager to bring the window forward (as a task bar would).
    void activate() const;
    // Asks the window manager to minimise the window.
    void minimise() const;
    // Asks the window manager to give the window this size, and waits until it has it.
    bool resize(QSize size) const;
    // The window has the keyboard: it is the window manager's active window.
    bool isActive() const;
    // Activates the window and presses a key by its X name in it.
    void pressKey(const QString& key) const;
    // The visible window of the process `pid`, waiting for it to appear; 0 when none did.
    static XWindow ofProcess(qint64 pid, std::chrono::milliseconds timeout = kPatience);

  private:
    explicit XWindow(QString id) : id_(id.toULongLong()), text_(std::move(id)) {}
    unsigned long long id_ = 0;
    QString text_;
};

// The screen's pixels in `area`, as the user sees them; null when the X server gives none.
QImage grabScreen(const QRect& area);

// Moves the pointer to `point` on the screen and clicks the left button there `clicks` times,
// quickly enough to make a double- or triple-click of them.
void clickAt(QPoint point, int clicks = 1);
// Moves the pointer to `point` without clicking.
void pointAt(QPoint point);
// Types `text` with the keyboard into whatever has the focus.
void typeText(const QString& text);
// Presses a key by its X name, e.g. "Return", "Tab", "Escape".
void pressKey(const QString& key);
// Holds a key down for `held`, as a hand does: the X server repeats it meanwhile.
void holdKey(const QString& key, std::chrono::milliseconds held);

// Zephron running in `folder` (with `arguments`, in `environment`), its output kept for a
// failure message.
class Program {
  public:
    Program(const QString& binary, const QString& folder, const QStringList& arguments = {},
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Waits for the program to end; its exit code, or -1 when it did not end or crashed.
    int waitForExit(std::chrono::milliseconds timeout = kPatience);
    QString output() const;
    qint64 processId() const { return process_->processId(); }

  private:
    std::unique_ptr<QProcess> process_;
};

}  // namespace zephron::desktop
