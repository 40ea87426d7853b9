/*
 * Drives an X desktop from a test by running command-line tools and reading what they print. A
 * window is looked up by title or process, then queried and steered through the id that the search
 * printed, while pointer and keyboard input goes to the server without naming a window. Window
 * state is read afresh at each call, and eventually() repeats a query where a change takes time.
 * Screen pixels come over a direct xcb connection instead, and Program owns the process under
 * test, killing it on destruction if it still runs.
 */
#include "desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace zephron::desktop {
namespace {

constexpr int kPollMs = 50;

QString text(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes).trimmed(); }

}  // namespace

// Blocks until the tool ends. A tool that cannot start, outlasts kPatience, crashes or exits
// non-zero gives the same empty string as one that prints nothing, so callers read empty as no
// answer.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(static_cast<int>(kPatience.count())) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return {};
    }
    return text(process.readAllStandardOutput());
}

// The condition is tested before the deadline, so a zero timeout still gets one check.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds timeout) {
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        if (holds()) return true;
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kPollMs);
    }
}

QSize screenSize() {
    const QStringList size = run("xdotool", {"getdisplaygeometry"}).split(' ');
    // "1280 800" splits into two parts and gives 1280 by 800; the empty answer of a failed run
    // splits into one empty part and gives an invalid size.
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

XWindow XWindow::find(const QString& title, std::chrono::milliseconds timeout) {
    // The tool takes a regular expression and matches it anywhere in a title, so the title is
    // escaped and anchored: unescaped, "a.b" would also find "axb".
    const QString pattern = '^' + QRegularExpression::escape(title) + '$';
    QString found;
    eventually(
        [&] {
            found =
                run("xdotool", {"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
            return !found.isEmpty();
        },
        timeout);
    // After a timeout the text is still empty, which converts to id 0, and exists() is false.
    return XWindow(found);
}

QRect XWindow::geometry() const {
    // X=…, Y=…, WIDTH=…, HEIGHT=…, one per line.
    QRect area;
    // The order of the lines does not matter, because moving an edge keeps the size and setting a
    // size keeps the top left corner. A failed run leaves the rectangle null.
    for (const QString& line :
         run("xdotool", {"getwindowgeometry", "--shell", text_}).split('\n')) {
        const QString key = line.section('=', 0, 0);
        const int value = line.section('=', 1).toInt();
        if (key == "X") area.moveLeft(value);
        if (key == "Y") area.moveTop(value);
        if (key == "WIDTH") area.setWidth(value);
        if (key == "HEIGHT") area.setHeight(value);
    }
    return area;
}

QStringList XWindow::states() const {
    // _NET_WM_STATE(ATOM) = _NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ
    const QString line = run("xprop", {"-id", text_, "_NET_WM_STATE"});
    // For a window without the property xprop prints a line with no equals sign, so this part is
    // empty.
    const QString atoms = line.section('=', 1).trimmed();
    // Splitting an empty string would give a list holding one empty entry, not an empty list.
    return atoms.isEmpty() ? QStringList() : atoms.split(QStringLiteral(", "));
}

bool XWindow::isMaximised() const {
    const QStringList atoms = states();
    return atoms.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
           atoms.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool XWindow::isMinimised() const { return states().contains("_NET_WM_STATE_HIDDEN"); }

void XWindow::activate() const { run("xdotool", {"windowactivate", "--sync", text_}); }

// Returns without waiting for the window to go, so a caller polls isMinimised() before relying on
// it.
void XWindow::minimise() const { run("xdotool", {"windowminimize", text_}); }

bool XWindow::resize(QSize size) const {
    run("xdotool", {"windowsize", "--sync", text_, QString::number(size.width()),
                    QString::number(size.height())});
    // The window manager may adjust or refuse the size, so the geometry is read back; without an
    // exact match within kPatience the result is false.
    return eventually([&] { return geometry().size() == size; });
}

bool XWindow::isActive() const { return run("xdotool", {"getactivewindow"}).toULongLong() == id_; }

void XWindow::pressKey(const QString& key) const {
    activate();
    // Through the keyboard itself, to whichever window has it: aimed at a window that a press
    // closes, the release would find no window and the server would hold the key down,
    // repeating it into every later test.
    run("xdotool", {"key", key});
}

XWindow XWindow::ofProcess(qint64 pid, std::chrono::milliseconds timeout) {
    QString found;
    eventually(
        [&] {
            found = run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid)})
                        .section('\n', 0, 0);
            return !found.isEmpty();
        },
        timeout);
    return XWindow(found);
}

QImage grabScreen(const QRect& area) {
    int screenNumber = 0;
    // xcb_connect() returns an object even when it fails, so failure is asked for separately, and
    // the deleter disconnects on every return path.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(nullptr, &screenNumber), xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return {};
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screen);
    const std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> reply(
        xcb_get_image_reply(
            connection.get(),
            xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen.data->root,
                          static_cast<int16_t>(area.x()), static_cast<int16_t>(area.y()),
                          static_cast<uint16_t>(area.width()), static_cast<uint16_t>(area.height()),
                          ~0u),
            nullptr),
        std::free);
    // The test server's screen is 24 bits deep, four bytes a pixel: blue, green, red, unused.
    if (!reply || xcb_get_image_data_length(reply.get()) != area.width() * area.height() * 4) {
        return {};
    }
    // This QImage only borrows the reply's memory, which is freed on return, so the pixels must be
    // copied out first.
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

void pointAt(QPoint point) {
    run("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
}

void clickAt(QPoint point, int clicks) {
    pointAt(point);
    run("xdotool", {"click", "--repeat", QString::number(clicks), "--delay", "80", "1"});
}

void typeText(const QString& typed) { run("xdotool", {"type", "--delay", "20", typed}); }

void pressKey(const QString& key) { run("xdotool", {"key", key}); }

// One xdotool call chains press, sleep and release, so starting a process does not lengthen the
// hold. The sleep is in seconds: 1500 ms becomes 1.5.
void holdKey(const QString& key, std::chrono::milliseconds held) {
    // To whichever window has the keyboard, as pressKey(): the press may close the one it began in.
    run("xdotool", {"keydown", key, "sleep", QString::number(held.count() / 1000.0), "keyup", key});
}

Program::Program(const QString& binary, const QString& folder, const QStringList& arguments,
                 const QProcessEnvironment& environment)
    : process_(std::make_unique<QProcess>()) {
    process_->setWorkingDirectory(folder);
    process_->setProcessEnvironment(environment);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(binary, arguments);
}

Program::~Program() {
    if (process_->state() == QProcess::NotRunning) return;
    // A kill gives the program no chance to save or close in order; a test that needs that ends
    // the program itself and calls waitForExit().
    process_->kill();
    process_->waitForFinished();
}

int Program::waitForExit(std::chrono::milliseconds timeout) {
    if (!process_->waitForFinished(static_cast<int>(timeout.count()))) return -1;
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

// Reading drains the buffer: a second call returns only what was written since the first.
QString Program::output() const { return text(process_->readAll()); }

}  // namespace zephron::desktop
