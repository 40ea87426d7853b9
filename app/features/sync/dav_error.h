#pragma once
// Why a CalDAV call failed, in kinds the sync engine branches on and in words a person can be shown
// once. Neither the message nor the detail ever holds the password or the user information of a
// URL.

#include <string>

namespace zephron::sync {

enum class DavErrorKind {
    // The server refused the user name or password (401; 403 while logging in).
    WrongCredentials,
    // The server refused this one request although the log-in is good (403).
    Forbidden,
    // No answer: the host is unknown, refuses connections, the connection broke or timed out, or a
    // gateway says the server behind it is down (502, 503, 504).
    Unreachable,
    // The server's TLS certificate could not be verified. Certificates are always checked.
    Certificate,
    // Plain HTTP to a host that needs HTTPS, or a redirect from HTTPS to plain HTTP: nothing was
    // sent.
    InsecureConnection,
    // The server has no room left for the data (507, 413).
    StorageFull,
    // The calendar or resource is no longer on the server (404, 410).
    Gone,
    // The resource changed on the server since it was read (412): read it again and merge.
    PreconditionFailed,
    // The sync token is no longer valid (RFC 6578 DAV:valid-sync-token, or a server that fails the
    // request outright): list the calendar in full instead.
    InvalidSyncToken,
    // The server does not speak CalDAV as expected: no calendar home found, an answer that is not
    // the XML asked for, or too many redirects.
    NotCalDav,
    // Any other failure of the server (other 4xx and 5xx).
    ServerError,
};

// A failed call: its kind, the HTTP status if one came, and the words for the person and the log.
struct DavError {
    DavErrorKind kind = DavErrorKind::ServerError;
    // The HTTP status, 0 when no answer came.
    int httpStatus = 0;
    // For the person: what went wrong, in plain words, naming the host.
    std::string message;
    // For a log: the method, the URL without user information, the status or the network error.
    std::string detail;
};

}  // namespace zephron::sync
