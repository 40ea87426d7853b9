#pragma once
// How the client turns a failed exchange into a DavError: the kind for an HTTP status, and the
// words for a kind.

#include <QUrl>
#include <string>

#include "features/sync/dav_error.h"

namespace zephron::sync {

// An error of that kind about `url`'s host; `detail` goes to the log side only.
DavError davError(DavErrorKind kind, int httpStatus, const QUrl& url, std::string detail);

// The kind for an HTTP status that is not the success a request expected.
DavErrorKind kindOfStatus(int httpStatus);

// "PROPFIND http://host:port/path/": a request named for a log, without user information.
std::string describeRequest(const QByteArray& method, const QUrl& url);

}  // namespace zephron::sync
