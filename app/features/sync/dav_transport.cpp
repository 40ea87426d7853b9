/*
 * Sends one HTTP request at a time and blocks until its answer is in, following redirects itself.
 * send() checks the URL of each hop, hands it to exchange() and repeats with the redirect's target
 * until another answer, an error or the redirect limit ends the loop. exchange() does a single
 * round trip on the shared network manager and counts it. An HTTP status such as 404 or 412 comes
 * back as a value; only a missing answer, a refused URL or an unusable redirect becomes a DavError
 * here.
 */
#include "features/sync/dav_transport.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "features/sync/dav_failure.h"
#include "features/sync/plain_http.h"

namespace zephron::sync {

DavTransport::DavTransport(QUrl origin, const std::string& user, const std::string& password,
                           std::chrono::milliseconds timeout, int maxRedirects)
    : manager_(std::make_unique<QNetworkAccessManager>()),
      origin_(std::move(origin)),
      timeout_(timeout),
      maxRedirects_(maxRedirects) {
    // With no user name the header stays empty and exchange() leaves it out. Otherwise it is built
    // once and reused: "u" and "p" give "Basic dTpw".
    if (!user.empty()) {
        authorization_ = "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64();
    }
}

DavTransport::~DavTransport() = default;

namespace {

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 307 || status == 308;
}

}  // namespace

Expected<HttpResponse, DavError> DavTransport::send(HttpRequest request) {
    // The counter holds the redirects already followed, so a limit of 5 allows six requests and
    // fails on the sixth redirect.
    for (int redirects = 0;; ++redirects) {
        const std::string url = request.url.toString(QUrl::FullyEncoded).toStdString();
        // Tested on every hop before anything is sent. An account that starts on HTTPS refuses a
        // plain HTTP target whatever transportVerdict() says of it.
        const bool downgrade = origin_.scheme() == QLatin1String("https") &&
                               request.url.scheme() != QLatin1String("https");
        if (downgrade || transportVerdict(url) == TransportVerdict::Refused) {
            return davError(
                DavErrorKind::InsecureConnection, 0, request.url,
                describeRequest(request.method, request.url) + ": refused, it needs HTTPS");
        }
        auto answer = exchange(request);
        if (!answer.ok() || !isRedirect(answer.value().status)) return answer;
        const HttpResponse& redirect = answer.value();
        if (redirects == maxRedirects_) {
            return davError(DavErrorKind::NotCalDav, redirect.status, request.url,
                            describeRequest(request.method, request.url) + ": more than " +
                                std::to_string(maxRedirects_) + " redirects");
        }
        // Only the URL changes: the next hop repeats the same method, headers and body.
        request.url = redirect.url;
    }
}

Expected<HttpResponse, DavError> DavTransport::exchange(const HttpRequest& request) {
    QNetworkRequest networkRequest(request.url);
    // Qt must not follow redirects on its own, or the hops would escape the checks, the limit and
    // the request count in send().
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setTransferTimeout(int(timeout_.count()));
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Zephron"));
    if (!authorization_.isEmpty()) networkRequest.setRawHeader("Authorization", authorization_);
    if (!request.contentType.isEmpty()) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    }
    // Set last, so a header given by the request replaces one of the same name set above.
    for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);

    // Counted before the outcome is known, so failed requests and each redirect hop are included.
    ++requestCount_;
    std::unique_ptr<QNetworkReply> reply(
        manager_->sendCustomRequest(networkRequest, request.method, request.body));
    QString certificateProblem;
#if QT_CONFIG(ssl)
    // Never ignored: the handshake fails, and the reasons go into the detail.
    QObject::connect(reply.get(), &QNetworkReply::sslErrors,
                     [&certificateProblem](const QList<QSslError>& errors) {
                         for (const QSslError& error : errors) {
                             if (!certificateProblem.isEmpty()) certificateProblem += u"; ";
                             certificateProblem += error.errorString();
                         }
                     });
#endif
    // A reply that has already finished will not signal again, and waiting for it would block
    // forever. User input is held back while the local loop runs.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    const std::string described = describeRequest(request.method, request.url);
    // A reply with an HTTP status is an answer whatever Qt's error says of it: Qt calls a 412 an
    // unknown content error, a 404 a content-not-found one.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // A handshake can fail without sslErrors having listed a reason, so Qt's error code is
        // checked too.
        const bool certificate = !certificateProblem.isEmpty() ||
                                 reply->error() == QNetworkReply::SslHandshakeFailedError;
        const QString reason =
            certificateProblem.isEmpty() ? reply->errorString() : certificateProblem;
        return davError(certificate ? DavErrorKind::Certificate : DavErrorKind::Unreachable, 0,
                        request.url, described + ": " + reason.toStdString());
    }
    HttpResponse response;
    response.status = status.toInt();
    response.url = request.url;
    response.body = reply->readAll();
    response.etag = reply->rawHeader("ETag");
    if (isRedirect(response.status)) {
        const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location"));
        // An empty location would resolve to the request's own URL and repeat the same request up
        // to the limit.
        if (location.isEmpty()) {
            return davError(DavErrorKind::NotCalDav, response.status, request.url,
                            described + ": redirect without a location");
        }
        response.url = request.url.resolved(location);
    }
    return response;
}

}  // namespace zephron::sync
