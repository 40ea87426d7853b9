#pragma once
// One HTTP exchange at a time, blocking the calling thread until the answer is in: the credentials
// sent with every request (Basic, up front, so no request is spent on a 401 challenge), redirects
// followed by hand with the method and body kept (Qt's own would turn a PROPFIND into a GET), plain
// HTTP refused where it is not acceptable, and every request counted.

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "features/sync/dav_error.h"
#include "features/sync/expected.h"

class QNetworkAccessManager;

namespace zephron::sync {

// One request: its method (GET, PUT, PROPFIND, REPORT, ...), URL, body and extra headers
// (Depth, If-Match, If-None-Match).
struct HttpRequest {
    QByteArray method;
    QUrl url;
    QByteArray body;
    // The body's media type; none without a body.
    QByteArray contentType;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
};

// An answer, whatever its status.
struct HttpResponse {
    int status = 0;
    // Where the answer came from, after redirects: the base for the hrefs in it.
    QUrl url;
    QByteArray body;
    // The ETag header, empty when there is none.
    QByteArray etag;
};

// The HTTP side of one CalDAV client; its QNetworkAccessManager belongs to the thread that made it.
class DavTransport {
  public:
    // `origin` is the account's server URL: a redirect from https to anything else is refused.
    DavTransport(QUrl origin, const std::string& user, const std::string& password,
                 std::chrono::milliseconds timeout, int maxRedirects);
    ~DavTransport();
    DavTransport(const DavTransport&) = delete;
    DavTransport& operator=(const DavTransport&) = delete;

    // The answer, whatever its HTTP status; an error only when no usable answer came (the network,
    // the certificate, a refused URL or too many redirects).
    Expected<HttpResponse, DavError> send(HttpRequest request);

    // Requests sent so far, each redirect followed counted as one.
    int requestCount() const { return requestCount_; }

  private:
    Expected<HttpResponse, DavError> exchange(const HttpRequest& request);

    std::unique_ptr<QNetworkAccessManager> manager_;
    QUrl origin_;
    QByteArray authorization_;
    std::chrono::milliseconds timeout_;
    int maxRedirects_;
    int requestCount_ = 0;
};

}  // namespace zephron::sync
