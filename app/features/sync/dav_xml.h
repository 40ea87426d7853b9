#pragma once
// The XML of WebDAV and CalDAV: request bodies written with QXmlStreamWriter, and multistatus
// answers read with QXmlStreamReader. Elements are matched by namespace URI and local name, never
// by prefix: Radicale answers in a default namespace ("<response>"), Xandikos with numbered
// prefixes ("<ns0:response>"), others with "d:" or "D:".

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "features/sync/dav_types.h"

namespace zephron::sync {

inline constexpr char davNamespace[] = "DAV:";
inline constexpr char caldavNamespace[] = "urn:ietf:params:xml:ns:caldav";
inline constexpr char calendarServerNamespace[] = "http://calendarserver.org/ns/";
// The program's own collection properties (the tag's pictures).
inline constexpr char zephronNamespace[] = "https://zephron.app/ns/";

// A property or element name: namespace URI and local name.
struct XmlName {
    const char* ns;
    const char* name;
};

inline constexpr XmlName davResourceType{davNamespace, "resourcetype"};
inline constexpr XmlName davDisplayName{davNamespace, "displayname"};
inline constexpr XmlName davSyncToken{davNamespace, "sync-token"};
inline constexpr XmlName davGetEtag{davNamespace, "getetag"};
inline constexpr XmlName davCurrentUserPrincipal{davNamespace, "current-user-principal"};
inline constexpr XmlName caldavCalendarHomeSet{caldavNamespace, "calendar-home-set"};
inline constexpr XmlName caldavComponentSet{caldavNamespace, "supported-calendar-component-set"};
inline constexpr XmlName caldavCalendarData{caldavNamespace, "calendar-data"};
inline constexpr XmlName calendarServerCtag{calendarServerNamespace, "getctag"};
inline constexpr XmlName zephronGlowImage{zephronNamespace, "glow-image"};
inline constexpr XmlName zephronBorderImage{zephronNamespace, "border-image"};

// One element of a parsed document: its name, its own text (whitespace-only text dropped), its
// attributes and its child elements.
struct XmlElement {
    QString ns;
    QString name;
    QString text;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlElement> children;

    bool is(XmlName which) const;
    // The first child of that name, or null.
    const XmlElement* child(XmlName which) const;
    QString attribute(const QString& localName) const;
};

// The document's root element; nothing when the text is not well-formed XML.
std::optional<XmlElement> parseXml(const QByteArray& document);

// One propstat of a multistatus response: the properties and the status they share.
struct DavPropstat {
    int status = 0;
    std::vector<XmlElement> properties;
};

// One DAV:response of a multistatus: its hrefs as written, and either a status of its own (a
// removed member in a sync report, a missing one in a multiget) or propstats.
struct DavResponse {
    std::vector<QString> hrefs;
    int status = 0;
    std::vector<DavPropstat> propstats;

    // The property, when a 2xx propstat holds it.
    const XmlElement* property(XmlName which) const;
    // Whether a 2xx propstat holds it; false when the server answered it with 404 or 403.
    bool hasProperty(XmlName which) const { return property(which) != nullptr; }
};

// A parsed 207 answer.
struct DavMultistatus {
    std::vector<DavResponse> responses;
    // The top-level DAV:sync-token of a sync-collection report.
    std::optional<QString> syncToken;
};

// A 207 body; nothing when it is not a DAV:multistatus document.
std::optional<DavMultistatus> parseMultistatus(const QByteArray& body);
// The code in a "HTTP/1.1 404 Not Found" status line; 0 when it has none.
int statusCodeOf(const QString& statusLine);
// Whether an error body (RFC 4918 DAV:error) names that precondition.
bool errorBodyNames(const QByteArray& body, XmlName precondition);

// Request bodies.
QByteArray propfindBody(const std::vector<XmlName>& properties);
// MKCALENDAR (RFC 4791) of a calendar for VTODOs with the given properties.
QByteArray mkcalendarBody(const std::optional<std::string>& displayName,
                          const std::optional<TagPictures>& pictures);
QByteArray proppatchBody(const std::optional<std::string>& displayName,
                         const std::optional<TagPictures>& pictures);
QByteArray syncCollectionBody(const std::string& token);
QByteArray multigetBody(const std::vector<QString>& hrefs);

}  // namespace zephron::sync
