/*
 * Turns a status, URL and log text into the two halves of a DavError: a sentence for the person,
 * built from the host alone, and a detail passed through as given. The functions share no state
 * and can be called in any order. Usually the kind is chosen first, from a status or directly by
 * the caller, and davError then derives the message from it.
 */
#include "features/sync/dav_failure.h"

namespace zephron::sync {

namespace {

std::string hostOf(const QUrl& url) {
    const int port = url.port();
    const QString host = url.host();
    return (port >= 0 ? QStringLiteral("%1:%2").arg(host).arg(port) : host).toStdString();
}

std::string messageFor(DavErrorKind kind, int httpStatus, const std::string& host) {
    switch (kind) {
        case DavErrorKind::WrongCredentials:
            return "The server " + host + " did not accept the user name or password.";
        case DavErrorKind::Forbidden:
            return "The server " + host + " does not allow this change.";
        case DavErrorKind::Unreachable:
            return "The server " + host +
                   " could not be reached. Check the address and the network connection; the "
                   "server may be down.";
        case DavErrorKind::Certificate:
            return "The security certificate of " + host +
                   " could not be verified, so nothing was sent to it.";
        case DavErrorKind::InsecureConnection:
            return host +
                   " must be reached over HTTPS: plain HTTP is accepted only for this computer and "
                   "the local network.";
        case DavErrorKind::StorageFull:
            return "The server " + host + " has no room left for your tasks.";
        case DavErrorKind::Gone:
            return "A calendar or task is no longer on the server " + host + ".";
        case DavErrorKind::PreconditionFailed:
            return "A task was changed on the server " + host + " while it was being saved.";
        case DavErrorKind::InvalidSyncToken:
            return "The server " + host + " asked for all tasks to be compared again.";
        case DavErrorKind::NotCalDav:
            return "No CalDAV task calendars were found at " + host + ".";
        // Leaves the switch for the sentence below, the only one that shows the HTTP status.
        case DavErrorKind::ServerError:
            break;
    }
    return "The server " + host + " failed (HTTP " + std::to_string(httpStatus) + ").";
}

}  // namespace

DavError davError(DavErrorKind kind, int httpStatus, const QUrl& url, std::string detail) {
    return DavError{kind, httpStatus, messageFor(kind, httpStatus, hostOf(url)), std::move(detail)};
}

// Sees the number alone, so a 403 is Forbidden here even during log-in; a caller that means
// WrongCredentials must decide that itself.
DavErrorKind kindOfStatus(int httpStatus) {
    switch (httpStatus) {
        case 401:
            return DavErrorKind::WrongCredentials;
        case 403:
            return DavErrorKind::Forbidden;
        case 404:
        case 410:
            return DavErrorKind::Gone;
        case 412:
            return DavErrorKind::PreconditionFailed;
        case 413:
        case 507:
            return DavErrorKind::StorageFull;
        case 502:
        case 503:
        case 504:
            return DavErrorKind::Unreachable;
        // Also takes a success code the request did not expect, as well as statuses such as 405 or
        // 500.
        default:
            return DavErrorKind::ServerError;
    }
}

std::string describeRequest(const QByteArray& method, const QUrl& url) {
    return method.toStdString() + " " +
           url.toString(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toStdString();
}

}  // namespace zephron::sync
