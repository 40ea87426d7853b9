#pragma once
// Real CalDAV servers for tests: Radicale (with a user and password) and Xandikos (no log-in), the
// distribution's own programs (scripts/setup installs them), each on a loopback port of its own
// with its storage in a throw-away folder. A server is started once for a test suite; it can be
// stopped and started again on the same port and storage, as a server going down in the middle of
// a sync and coming back.
//
// Also python3-caldav as another device writing to the same calendars
// (other_caldav_client.py beside this file).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace zephron::testing {

enum class CalDavServerKind { Radicale, Xandikos };

class CalDavTestServer {
  public:
    // A server that keeps its data under `folder` (made when missing); not started yet.
    CalDavTestServer(CalDavServerKind kind, const QString& folder);
    // Stops the server.
    ~CalDavTestServer();
    CalDavTestServer(const CalDavTestServer&) = delete;
    CalDavTestServer& operator=(const CalDavTestServer&) = delete;

    // Starts the server, the first time on a free loopback port, later on the same one, and
    // returns once it accepts connections. An empty text when it runs, else why it does not (a
    // missing program names scripts/setup, a server that quit shows its output).
    QString start();
    // Stops the server and waits until it has quit; its storage stays.
    void stop();
    bool running() const;

    CalDavServerKind kind() const { return kind_; }
    // "Radicale" or "Xandikos", for test names and messages.
    QString name() const;
    // "http://127.0.0.1:PORT/".
    std::string baseUrl() const;
    // The log-in: empty for Xandikos, which asks for none.
    std::string user() const;
    std::string password() const;
    // The calendar home discovery must find.
    std::string homeUrl() const;
    // The server's output so far, for a failure's message.
    QString output() const;

  private:
    QString startOn(int port);

    CalDavServerKind kind_;
    QString folder_;
    int port_ = 0;
    std::unique_ptr<QProcess> process_;
    mutable QByteArray output_;
};

// What a run of the other device's client gave: its standard output (the iCalendar text it read)
// or why it failed.
struct OtherClientRun {
    bool ok = false;
    QString output;
    QString errors;
};

// Runs other_caldav_client.py with `arguments` against `server`, as another device with its own
// CalDAV library; the password goes to it in its environment, never on its command line.
OtherClientRun runOtherClient(const CalDavTestServer& server, const QStringList& arguments);

}  // namespace zephron::testing
