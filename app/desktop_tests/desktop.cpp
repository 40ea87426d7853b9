#include "desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

namespace zephron::desktop {
namespace {

constexpr int kPollMs = 50;

QString text(const QByteArray& bytes) { return QString::fromLocal8Bit(bytes).trimmed(); }

}  // namespace

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(static_cast<int>(kPatience.count())) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return {};
    }
    return text(process.readAllStandardOutput());
}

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
    return size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

XWindow XWindow::find(const QString& title, std::chrono::milliseconds timeout) {
    const QString pattern = '^' + QRegularExpression::escape(title) + '$';
    QString found;
    eventually(
        [&] {
            found =
                run("xdotool", {"search", "--onlyvisible", "--name", pattern}).section('\n', 0, 0);
            return !found.isEmpty();
        },
        timeout);
    return XWindow(found);
}

QRect XWindow::geometry() const {
    // X=…, Y=…, WIDTH=…, HEIGHT=…, one per line.
    QRect area;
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
    const QString atoms = line.section('=', 1).trimmed();
    return atoms.isEmpty() ? QStringList() : atoms.split(QStringLiteral(", "));
}

bool XWindow::isMaximised() const {
    const QStringList atoms = states();
    return atoms.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
           atoms.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool XWindow::isMinimised() const { return states().contains("_NET_WM_STATE_HIDDEN"); }

void XWindow::activate() const { run("xdotool", {"windowactivate", "--sync", text_}); }

void XWindow::minimise() const { run("xdotool", {"windowminimize", text_}); }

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

void pointAt(QPoint point) {
    run("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y())});
}

void clickAt(QPoint point) {
    pointAt(point);
    run("xdotool", {"click", "1"});
}

void typeText(const QString& typed) { run("xdotool", {"type", "--delay", "20", typed}); }

void pressKey(const QString& key) { run("xdotool", {"key", key}); }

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
    process_->kill();
    process_->waitForFinished();
}

int Program::waitForExit(std::chrono::milliseconds timeout) {
    if (!process_->waitForFinished(static_cast<int>(timeout.count()))) return -1;
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

QString Program::output() const { return text(process_->readAll()); }

}  // namespace zephron::desktop
