/*
 * Judges a server URL by its scheme and host without any network lookup. HTTPS passes for any
 * host, and plain HTTP only when the host is a literal address in a loopback or private range or a
 * name reserved for local use. Whatever cannot be parsed or has no host is refused.
 */
#include "features/sync/plain_http.h"

#include <QHostAddress>
#include <QUrl>

namespace zephron::sync {

namespace {

bool isLocalName(const QString& host) {
    const QString name = host.toLower();
    // The leading dot matters: "nas.local" matches, "mylocal" does not.
    return name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost")) ||
           name.endsWith(QLatin1String(".local"));
}

bool isPrivateAddress(QHostAddress address) {
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped) address = QHostAddress(ipv4);
    if (address.isLoopback()) return true;
    static const QList<QPair<QHostAddress, int>> privateNetworks = {
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("169.254.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
        QHostAddress::parseSubnet(QStringLiteral("fe80::/10")),
    };
    for (const auto& network : privateNetworks) {
        if (address.isInSubnet(network)) return true;
    }
    return false;
}

}  // namespace

TransportVerdict transportVerdict(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return TransportVerdict::Refused;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https")) return TransportVerdict::Secure;
    if (scheme != QLatin1String("http")) return TransportVerdict::Refused;
    const QString host = parsed.host();
    QHostAddress address;
    // setAddress() fails for anything but a literal address, and only then is the host judged as a
    // name.
    const bool local = address.setAddress(host) ? isPrivateAddress(address) : isLocalName(host);
    return local ? TransportVerdict::PlainOnLocalNetwork : TransportVerdict::Refused;
}

std::string plainHttpWarning() {
    return "This server is reached over plain HTTP: your password and tasks cross the local "
           "network unencrypted. Use HTTPS if the server offers it.";
}

}  // namespace zephron::sync
