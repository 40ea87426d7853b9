#pragma once
// Whether a server URL may be used over plain HTTP. Passwords and tasks cross the network in clear
// over HTTP, so only hosts on the machine itself or on a private network are accepted that way, and
// with a warning to show; every other host needs HTTPS.

#include <string>

namespace zephron::sync {

enum class TransportVerdict {
    // HTTPS: certificates are verified.
    Secure,
    // Plain HTTP to a loopback or private address (127/8, ::1, 10/8, 172.16/12, 192.168/16,
    // 169.254/16, fc00::/7, fe80::/10), to "localhost" or a name under ".localhost" or ".local"
    // (multicast DNS on the local network): accepted; show plainHttpWarning().
    PlainOnLocalNetwork,
    // Plain HTTP to any other host, or a scheme that is neither http nor https: refused.
    Refused,
};

// The verdict for an absolute URL ("http://192.168.1.5:5232/"). A host name other than those
// above is judged by its name alone, never by what it resolves to: a name may resolve elsewhere
// tomorrow.
TransportVerdict transportVerdict(const std::string& url);

// The warning to show while an account uses plain HTTP on the local network.
std::string plainHttpWarning();

}  // namespace zephron::sync
