// The client's way to the server: redirects followed with the request's own method and bounded,
// certificates verified, plain HTTP refused for public hosts, a closed port told as unreachable.

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <map>

#include "server_fixture.h"

namespace zephron::sync {
namespace {

using namespace testing;

// An HTTP server on loopback that answers every request with one status, a redirect going to
// `location` (its own URL when empty), and remembers each request's method and path.
class CannedServer {
  public:
    // Starts listening at once. Port 0 lets the system pick a free port, so several of these
    // servers can exist side by side; url() reads the port that was given.
    explicit CannedServer(int status, std::string location = "")
        : status_(status), location_(std::move(location)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    std::string url() const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/somewhere/";
    }
    const std::vector<std::string>& requests() const { return requests_; }

  private:
    // Answers one connection. The socket is a child of server_ and goes away with it.
    void serve(QTcpSocket* socket) {
        socket->setParent(&server_);
        // A request may arrive in pieces, so readyRead can fire several times for it. The bytes
        // are gathered per socket, and nothing is answered until the header and then the whole
        // body are there.
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
            QByteArray& received = pending_[socket];
            received += socket->readAll();
            const qsizetype headerEnd = received.indexOf("\r\n\r\n");
            if (headerEnd < 0) return;
            const QByteArray header = received.left(headerEnd);
            qsizetype length = 0;
            for (const QByteArray& line : header.split('\n')) {
                if (line.toLower().startsWith("content-length:")) {
                    // 15 is the length of "content-length:". Splitting at the line feed leaves a
                    // carriage return on the line, which trimmed() removes. Without this header
                    // the length stays 0 and the request ends with its header.
                    length = line.mid(15).trimmed().toLongLong();
                }
            }
            // The 4 is the blank line's "\r\n\r\n": a header of 100 bytes with a body of 20 is
            // complete at 124. Answering earlier would close the connection while the client may
            // still be sending.
            if (received.size() < headerEnd + 4 + length) return;
            // "PROPFIND /somewhere/ HTTP/1.1" gives three parts, of which the first two are
            // recorded. value() yields an empty part for a malformed line instead of reading past
            // the end.
            const QList<QByteArray> requestLine = header.left(header.indexOf('\r')).split(' ');
            requests_.push_back((requestLine.value(0) + " " + requestLine.value(1)).toStdString());
            received.clear();
            // Without a location the server redirects to itself, which is how the loop test gets
            // its endless redirect.
            const std::string target = location_.empty() ? url() : location_;
            const QByteArray location =
                status_ / 100 == 3 ? "Location: " + QByteArray::fromStdString(target) + "\r\n"
                                   : QByteArray();
            socket->write("HTTP/1.1 " + QByteArray::number(status_) + " Canned\r\n" + location +
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            // Closes only after the answer has been written out. The next request therefore comes
            // on a new connection.
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    int status_;
    std::string location_;
    std::vector<std::string> requests_;
    std::map<QTcpSocket*, QByteArray> pending_;
};

class CalDavRedirectTest : public ServerTest {};

TEST_P(CalDavRedirectTest, RedirectsOfEveryKindAreFollowedWithTheirMethodAndBody) {
    // A listing taken straight from the server is the measure for the redirected ones.
    CalDavClient direct(account());
    auto expected = direct.listCalendars(server().homeUrl());
    ASSERT_TRUE(expected.ok()) << expected.error().detail;
    // Many HTTP clients turn a redirected request into a GET for some of these statuses. A listing
    // needs PROPFIND and its body to arrive unchanged, whichever of the four is sent.
    for (int status : {301, 302, 307, 308}) {
        SCOPED_TRACE(status);
        CannedServer redirector(status, server().homeUrl());
        CalDavClient client({redirector.url(), server().user(), server().password()});
        auto listed = client.listCalendars(redirector.url());
        ASSERT_TRUE(listed.ok()) << listed.error().detail;
        ASSERT_EQ(listed.value().size(), expected.value().size());
        for (std::size_t i = 0; i < listed.value().size(); ++i) {
            EXPECT_EQ(listed.value()[i].url, expected.value()[i].url);
        }
        // Comparing the whole list also shows that the redirector was asked only once.
        EXPECT_EQ(redirector.requests(), std::vector<std::string>{"PROPFIND /somewhere/"});
        // One request to the redirector and one to the server it points to.
        EXPECT_EQ(client.requestCount(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, CalDavRedirectTest,
                         ::testing::Values(CalDavServerKind::Radicale, CalDavServerKind::Xandikos),
                         kindName);

TEST(CalDavTransportTest, ARedirectLoopEndsAfterFiveRedirects) {
    CannedServer loop(307, "");
    CalDavClient client({loop.url(), "", ""});
    auto listed = client.listCalendars(loop.url());
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().kind, DavErrorKind::NotCalDav);
    // The first request and five followed redirects make six. The sixth answer is a redirect too,
    // and it is not followed.
    EXPECT_EQ(client.requestCount(), 6);
}

TEST(CalDavTransportTest, StatusesAreToldInTheirKinds) {
    // Qt reports most of these as errors of its own; the kind follows the HTTP status.
    const std::pair<int, DavErrorKind> cases[] = {
        {401, DavErrorKind::WrongCredentials},
        {403, DavErrorKind::Forbidden},
        {404, DavErrorKind::Gone},
        {410, DavErrorKind::Gone},
        {412, DavErrorKind::PreconditionFailed},
        {413, DavErrorKind::StorageFull},
        {507, DavErrorKind::StorageFull},
        {500, DavErrorKind::ServerError},
        {501, DavErrorKind::ServerError},
        {409, DavErrorKind::ServerError},
        {502, DavErrorKind::Unreachable},
        {503, DavErrorKind::Unreachable},
        {504, DavErrorKind::Unreachable},
    };
    for (const auto& [status, kind] : cases) {
        SCOPED_TRACE(status);
        CannedServer server(status);
        CalDavClient client({server.url(), "alice", "secret"});
        // The tag includes its own quotes, as in an ETag header. The body need not be a whole
        // calendar, as the canned server only waits for its bytes.
        auto stored = client.updateResource(server.url() + "task.ics", "BEGIN:VCALENDAR", "\"1\"");
        ASSERT_FALSE(stored.ok());
        EXPECT_EQ(stored.error().kind, kind);
        // The exact status is kept beside the kind, so 404 and 410 can still be told apart
        // although both are Gone.
        EXPECT_EQ(stored.error().httpStatus, status);
        EXPECT_NE(stored.error().message.find("127.0.0.1"), std::string::npos);
        EXPECT_EQ(stored.error().message.find("secret"), std::string::npos);
    }
}

TEST(CalDavTransportTest, AnUntrustedCertificateIsACertificateProblemAndNothingIsSent) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    // The certificate is self-signed, so no authority vouches for it. "-nodes" leaves the key
    // without a passphrase, so it can be loaded below without asking for one.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                   certificate, "-subj", "/CN=127.0.0.1", "-days", "2"});
    ASSERT_TRUE(openssl.waitForFinished(60'000) && openssl.exitCode() == 0)
        << "openssl (scripts/setup installs it): " << openssl.readAllStandardError().toStdString();
    QFile keyFile(key);
    QFile certificateFile(certificate);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    QSslServer server;
    server.setSslConfiguration(configuration);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int requestsSeen = 0;
    // On an encrypted socket readyRead announces decrypted data, so the bytes of the handshake do
    // not count. The counter rises only if the client sends something of its request.
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, [&requestsSeen] { ++requestsSeen; });
        }
    });

    const std::string url = "https://127.0.0.1:" + std::to_string(server.serverPort()) + "/";
    CalDavClient client({url, "alice", "secret"});
    auto discovered = client.discover();
    ASSERT_FALSE(discovered.ok());
    EXPECT_EQ(discovered.error().kind, DavErrorKind::Certificate) << discovered.error().detail;
    // The request would have carried the user name and password, so the client must give up before
    // sending it.
    EXPECT_EQ(requestsSeen, 0);
}

TEST(CalDavTransportTest, PlainHttpToAPublicHostSendsNothing) {
    CalDavClient client({"http://dav.example.org/", "alice", "secret"});
    auto discovered = client.discover();
    ASSERT_FALSE(discovered.ok());
    EXPECT_EQ(discovered.error().kind, DavErrorKind::InsecureConnection);
    EXPECT_EQ(client.requestCount(), 0);
    EXPECT_EQ(discovered.error().message.find("secret"), std::string::npos);
}

TEST(CalDavTransportTest, AClosedPortIsUnreachable) {
    // A port just let go of: nothing listens there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // The port has to be read before close(), after which serverPort() gives 0.
    const std::string url = "http://127.0.0.1:" + std::to_string(probe.serverPort()) + "/";
    probe.close();
    CalDavClient client({url, "alice", "secret"});
    auto discovered = client.discover();
    ASSERT_FALSE(discovered.ok());
    EXPECT_EQ(discovered.error().kind, DavErrorKind::Unreachable) << discovered.error().detail;
}

}  // namespace
}  // namespace zephron::sync
