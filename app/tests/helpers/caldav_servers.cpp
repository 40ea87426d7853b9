/*
 * Runs a real Radicale or Xandikos server as a child process on the loopback address, and a Python
 * client script against it. start() settles on a port and startOn() launches the server there,
 * then waits until it accepts connections; both return an empty string on success and the reason
 * otherwise. The port and the folder outlast stop(), so a server started again has the same
 * address and data. What the process prints is gathered in output_, which also outlasts it.
 */
#include "caldav_servers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace zephron::testing {

namespace {

constexpr char radicaleUser[] = "alice";
constexpr char radicalePassword[] = "correct horse battery staple";
// Bounds the wait for the port to answer, not the launch of the process before it.
constexpr int startTimeoutMs = 30'000;
// Used once after terminate() and again after kill(), so stop() can take up to 20 seconds.
constexpr int stopTimeoutMs = 10'000;

// Port 0 lets the system choose a free one. The probe lets go of it on return, so that the server
// can bind it. Returns 0 if listening fails.
int freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// Shows only that something listens on the port; startOn() checks separately that its own process
// is still alive.
bool accepts(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(500);
}

// A short write counts as a failure too. Truncating keeps nothing of the file from an earlier
// start.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

QString programFor(CalDavServerKind kind) {
    return kind == CalDavServerKind::Radicale ? QStringLiteral("radicale")
                                              : QStringLiteral("xandikos");
}

}  // namespace

CalDavTestServer::CalDavTestServer(CalDavServerKind kind, const QString& folder)
    : kind_(kind), folder_(folder) {
    QDir().mkpath(folder_);
}

CalDavTestServer::~CalDavTestServer() { stop(); }

QString CalDavTestServer::name() const {
    return kind_ == CalDavServerKind::Radicale ? QStringLiteral("Radicale")
                                               : QStringLiteral("Xandikos");
}

std::string CalDavTestServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// Xandikos is started without accounts, so its user and password are empty.
std::string CalDavTestServer::user() const {
    return kind_ == CalDavServerKind::Radicale ? radicaleUser : "";
}

std::string CalDavTestServer::password() const {
    return kind_ == CalDavServerKind::Radicale ? radicalePassword : "";
}

std::string CalDavTestServer::homeUrl() const {
    return baseUrl() + (kind_ == CalDavServerKind::Radicale ? std::string(radicaleUser) + "/"
                                                            : std::string("user/calendars/"));
}

// Each read takes the bytes out of the process, so they are added to output_ to let later calls
// return them again. Decoding the whole text at once keeps a character split between two reads
// intact.
QString CalDavTestServer::output() const {
    if (process_) output_ += process_->readAll();
    return QString::fromUtf8(output_);
}

bool CalDavTestServer::running() const {
    return process_ && process_->state() == QProcess::Running;
}

QString CalDavTestServer::start() {
    if (running()) return {};
    // A server started before comes back on its old port, so URLs that a test already holds stay
    // valid.
    if (port_ != 0) return startOn(port_);
    // A port found free may be taken before the server binds it: try another then.
    QString failure;
    for (int attempt = 0; attempt < 3; ++attempt) {
        failure = startOn(freeLoopbackPort());
        if (failure.isEmpty()) return {};
    }
    return failure;
}

QString CalDavTestServer::startOn(int port) {
    const QString program = QStandardPaths::findExecutable(programFor(kind_));
    if (program.isEmpty()) {
        return QStringLiteral("%1 is not installed: scripts/setup installs it (Debian package %2).")
            .arg(programFor(kind_), programFor(kind_));
    }
    // Set only once the program is found, so a missing program leaves the port as it was.
    port_ = port;
    QStringList arguments;
    if (kind_ == CalDavServerKind::Radicale) {
        // Both paths are put into the configuration by one arg() call, so a "%3" within the first
        // path is not taken for a place to fill.
        const QString users = folder_ + QStringLiteral("/users");
        const QString config = folder_ + QStringLiteral("/config");
        // A plain-text htpasswd file: the test's password is no secret.
        const QByteArray configuration = QStringLiteral(
                                             "[server]\nhosts = 127.0.0.1:%1\n"
                                             "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                             "htpasswd_encryption = plain\ndelay = 0\n"
                                             "[rights]\ntype = owner_only\n"
                                             "[storage]\nfilesystem_folder = %3/collections\n"
                                             "[web]\ntype = none\n"
                                             "[logging]\nlevel = warning\n")
                                             .arg(port)
                                             .arg(users, folder_)
                                             .toUtf8();
        if (!writeFile(users, QByteArray(radicaleUser) + ":" + radicalePassword + "\n") ||
            !writeFile(config, configuration)) {
            return QStringLiteral("Cannot write Radicale's configuration under %1").arg(folder_);
        }
        arguments = {QStringLiteral("--config"), config};
    } else {
        // With --defaults Xandikos creates a first calendar and address book itself.
        arguments = {QStringLiteral("--defaults"),
                     QStringLiteral("-d"),
                     folder_ + QStringLiteral("/data"),
                     QStringLiteral("-l"),
                     QStringLiteral("127.0.0.1"),
                     QStringLiteral("-p"),
                     QString::number(port)};
    }
    process_ = std::make_unique<QProcess>();
    // Merged, so that readAll() returns the server's error messages along with its normal output.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(program, arguments);
    if (!process_->waitForStarted()) {
        return QStringLiteral("%1 did not start: %2").arg(name(), process_->errorString());
    }
    // Polls while events are handled, and ends early if the server quits, which spares the full 30
    // seconds.
    const bool answering =
        QTest::qWaitFor([&] { return !running() || accepts(port); }, startTimeoutMs);
    // The wait also ends when the process has quit, or when another program on that port accepted,
    // so the process is checked once more.
    if (answering && running()) return {};
    // Worked out before stop(), after which running() is false whatever happened. stop() then
    // collects the remaining output for the message.
    const QString why =
        running() ? QStringLiteral("does not answer on port %1").arg(port) : QStringLiteral("quit");
    stop();
    return QStringLiteral("%1 %2. Its output:\n%3").arg(name(), why, output());
}

void CalDavTestServer::stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(stopTimeoutMs)) {
            process_->kill();
            process_->waitForFinished(stopTimeoutMs);
        }
    }
    // Read before the process object goes, as unread output would be lost with it. Text from
    // earlier runs is kept in front.
    output_ += process_->readAll();
    process_.reset();
}

OtherClientRun runOtherClient(const CalDavTestServer& server, const QStringList& arguments) {
    // The distribution's interpreter, which has python3-caldav, whatever python3 comes first on
    // the PATH.
    const QString systemPython = QStringLiteral("/usr/bin/python3");
    const QString python = QFileInfo::exists(systemPython)
                               ? systemPython
                               : QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess process;
    // Starts from the system's environment because the one set on the process replaces the
    // inherited one whole.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OTHER_CLIENT_URL"),
                       QString::fromStdString(server.baseUrl()));
    environment.insert(QStringLiteral("OTHER_CLIENT_USER"), QString::fromStdString(server.user()));
    environment.insert(QStringLiteral("OTHER_CLIENT_PASSWORD"),
                       QString::fromStdString(server.password()));
    process.setProcessEnvironment(environment);
    process.start(python, QStringList{QStringLiteral(ZEPHRON_OTHER_CLIENT_SCRIPT)} + arguments);
    OtherClientRun run;
    if (!process.waitForFinished(60'000)) {
        // Also reached when python3 could not be started. The error is read before kill(), which
        // would change it.
        run.errors = QStringLiteral("python3 did not finish: ") + process.errorString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

}  // namespace zephron::testing
