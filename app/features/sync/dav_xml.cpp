/*
 * Turns WebDAV answers into trees of plain values and writes the request bodies that ask for them.
 * Reading goes in layers: parseXml copies the whole document into nested XmlElements,
 * parseMultistatus picks the responses and the sync token out of that tree, and
 * DavResponse::property looks a property up among the propstats that succeeded. Pointers from
 * child and property lead into that tree, so they last only as long as it stands unchanged.
 * Writing goes through RequestWriter, where each body function has to pair its start and end calls
 * itself.
 */
#include "features/sync/dav_xml.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace zephron::sync {

bool XmlElement::is(XmlName which) const {
    return name == QLatin1String(which.name) && ns == QLatin1String(which.ns);
}

const XmlElement* XmlElement::child(XmlName which) const {
    for (const XmlElement& element : children) {
        if (element.is(which)) return &element;
    }
    return nullptr;
}

// Goes by the local name alone, since readElement drops an attribute's namespace; the first match
// wins. An absent attribute gives an empty string, the same text as one written empty.
QString XmlElement::attribute(const QString& localName) const {
    for (const auto& [key, value] : attributes) {
        if (key == localName) return value;
    }
    return {};
}

namespace {

// Expects the reader on a start tag and leaves it on the matching end tag, so that the caller's
// loop goes on with the next sibling. Calls itself once per child element, so the call depth
// follows the nesting of the document.
XmlElement readElement(QXmlStreamReader& reader) {
    XmlElement element;
    element.ns = reader.namespaceUri().toString();
    element.name = reader.name().toString();
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        element.attributes.emplace_back(attribute.name().toString(), attribute.value().toString());
    }
    // Malformed or cut-off XML ends this loop at every depth with a partial tree; parseXml then
    // throws that tree away because the reader holds an error.
    while (reader.readNext() != QXmlStreamReader::Invalid) {
        // A child's end tag is consumed by the nested call, so the one seen here closes this
        // element.
        if (reader.isEndElement()) break;
        if (reader.isStartElement()) {
            element.children.push_back(readElement(reader));
        } else if (reader.isCharacters()) {
            // Text can come in several pieces, as around a child or a CDATA section:
            // "<a>x<b/>y</a>" gives "xy" for a.
            element.text += reader.text();
        }
    }
    // The indentation between child elements is no text of the element.
    if (element.text.trimmed().isEmpty()) element.text.clear();
    return element;
}

}  // namespace

std::optional<XmlElement> parseXml(const QByteArray& document) {
    QXmlStreamReader reader(document);
    while (!reader.atEnd() && !reader.isStartElement()) reader.readNext();
    // Reached without a start tag when the input is empty or breaks off before its root.
    if (!reader.isStartElement()) return std::nullopt;
    XmlElement root = readElement(reader);
    while (!reader.atEnd()) reader.readNext();
    // The loop above reads on past the root so that an error after it, such as a second root
    // element, rejects the document too.
    if (reader.hasError()) return std::nullopt;
    return root;
}

const XmlElement* DavResponse::property(XmlName which) const {
    for (const DavPropstat& propstat : propstats) {
        // Servers list a property they lack as an empty element under a 404 propstat; without this
        // check it would pass for a property with an empty value. A propstat whose status could
        // not be read has 0 and is skipped as well.
        if (propstat.status < 200 || propstat.status >= 300) continue;
        for (const XmlElement& property : propstat.properties) {
            if (property.is(which)) return &property;
        }
    }
    return nullptr;
}

// "HTTP/1.1 404 Not Found" gives 404; "404 Not Found" gives 0, as the HTTP/ part is required.
int statusCodeOf(const QString& statusLine) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*HTTP/\\S+\\s+(\\d{3})"));
    const QRegularExpressionMatch match = pattern.match(statusLine);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

namespace {

constexpr XmlName davMultistatus{davNamespace, "multistatus"};
constexpr XmlName davResponse{davNamespace, "response"};
constexpr XmlName davHref{davNamespace, "href"};
constexpr XmlName davStatus{davNamespace, "status"};
constexpr XmlName davPropstat{davNamespace, "propstat"};
constexpr XmlName davProp{davNamespace, "prop"};
constexpr XmlName davError{davNamespace, "error"};

// Sorts the children by name in whatever order they come and passes over unknown ones. A response
// without a status of its own keeps 0, which tells the propstat form from the status form.
DavResponse responseOf(const XmlElement& element) {
    DavResponse response;
    for (const XmlElement& part : element.children) {
        if (part.is(davHref)) {
            response.hrefs.push_back(part.text.trimmed());
        } else if (part.is(davStatus)) {
            response.status = statusCodeOf(part.text);
        } else if (part.is(davPropstat)) {
            DavPropstat propstat;
            if (const XmlElement* status = part.child(davStatus)) {
                propstat.status = statusCodeOf(status->text);
            }
            // Copies the children of prop, not prop itself, so that property() can match them
            // directly.
            if (const XmlElement* prop = part.child(davProp)) propstat.properties = prop->children;
            response.propstats.push_back(std::move(propstat));
        }
    }
    return response;
}

}  // namespace

std::optional<DavMultistatus> parseMultistatus(const QByteArray& body) {
    std::optional<XmlElement> root = parseXml(body);
    // A well-formed document with another root, such as an XHTML error page, is refused just like
    // broken XML. A multistatus without responses is accepted and gives an empty list.
    if (!root || !root->is(davMultistatus)) return std::nullopt;
    DavMultistatus result;
    for (const XmlElement& element : root->children) {
        if (element.is(davResponse)) {
            result.responses.push_back(responseOf(element));
        } else if (element.is(davSyncToken)) {
            result.syncToken = element.text.trimmed();
        }
    }
    return result;
}

// Looks only at the direct children of the root; an empty body or one that is not XML simply gives
// false.
bool errorBodyNames(const QByteArray& body, XmlName precondition) {
    const std::optional<XmlElement> root = parseXml(body);
    return root && root->is(davError) && root->child(precondition) != nullptr;
}

namespace {

// A writer of one request document that declares the namespaces it uses on the root element.
class RequestWriter {
  public:
    RequestWriter() : writer_(&body_) {
        writer_.writeStartDocument();
        // Declared before any element is started, so the writer puts them on the root; the
        // qualified names written later then find their prefix there.
        writer_.writeNamespace(QString::fromLatin1(davNamespace), QStringLiteral("d"));
        writer_.writeNamespace(QString::fromLatin1(caldavNamespace), QStringLiteral("c"));
        writer_.writeNamespace(QString::fromLatin1(calendarServerNamespace), QStringLiteral("cs"));
        writer_.writeNamespace(QString::fromLatin1(zephronNamespace), QStringLiteral("z"));
    }

    void start(XmlName element) {
        writer_.writeStartElement(QString::fromLatin1(element.ns),
                                  QString::fromLatin1(element.name));
    }
    void end() { writer_.writeEndElement(); }
    // Needs no end() after it, unlike start().
    void empty(XmlName element) {
        writer_.writeEmptyElement(QString::fromLatin1(element.ns),
                                  QString::fromLatin1(element.name));
    }
    void text(XmlName element, const QString& value) {
        writer_.writeTextElement(QString::fromLatin1(element.ns), QString::fromLatin1(element.name),
                                 value);
    }
    // Valid only straight after start() or empty(), before any text or child is written.
    void attribute(const QString& name, const QString& value) {
        writer_.writeAttribute(name, value);
    }

    QByteArray finish() {
        // Also closes any element still open.
        writer_.writeEndDocument();
        return body_;
    }

  private:
    // Must stay declared before writer_, which takes its address on construction and writes into
    // it.
    QByteArray body_;
    QXmlStreamWriter writer_;
};

// An absent value writes no element at all, while a present but empty one writes an empty element.
// The two pictures go out together or not at all.
void writeProperties(RequestWriter& writer, const std::optional<std::string>& displayName,
                     const std::optional<TagPictures>& pictures) {
    if (displayName) writer.text(davDisplayName, QString::fromStdString(*displayName));
    if (pictures) {
        writer.text(zephronGlowImage, QString::fromStdString(pictures->glowImage));
        writer.text(zephronBorderImage, QString::fromStdString(pictures->borderImage));
    }
}

constexpr XmlName davPropfind{davNamespace, "propfind"};
constexpr XmlName davSet{davNamespace, "set"};
constexpr XmlName davPropertyUpdate{davNamespace, "propertyupdate"};
constexpr XmlName davSyncCollection{davNamespace, "sync-collection"};
constexpr XmlName davSyncLevel{davNamespace, "sync-level"};
constexpr XmlName caldavMkcalendar{caldavNamespace, "mkcalendar"};
constexpr XmlName caldavComp{caldavNamespace, "comp"};
constexpr XmlName caldavMultiget{caldavNamespace, "calendar-multiget"};

}  // namespace

QByteArray propfindBody(const std::vector<XmlName>& properties) {
    RequestWriter writer;
    writer.start(davPropfind);
    writer.start(davProp);
    // Only the names are sent; the values come back in the answer.
    for (XmlName property : properties) writer.empty(property);
    writer.end();
    writer.end();
    return writer.finish();
}

QByteArray mkcalendarBody(const std::optional<std::string>& displayName,
                          const std::optional<TagPictures>& pictures) {
    RequestWriter writer;
    writer.start(caldavMkcalendar);
    writer.start(davSet);
    writer.start(davProp);
    writeProperties(writer, displayName, pictures);
    writer.start(caldavComponentSet);
    writer.empty(caldavComp);
    // Lands on the comp element just written, so nothing may come between the two calls.
    writer.attribute(QStringLiteral("name"), QStringLiteral("VTODO"));
    // These four close the component set, prop, set and mkcalendar, in that order; comp was
    // written empty and has no end.
    writer.end();
    writer.end();
    writer.end();
    writer.end();
    return writer.finish();
}

// With neither value given, the body still has its set and prop, with nothing in them.
QByteArray proppatchBody(const std::optional<std::string>& displayName,
                         const std::optional<TagPictures>& pictures) {
    RequestWriter writer;
    writer.start(davPropertyUpdate);
    writer.start(davSet);
    writer.start(davProp);
    writeProperties(writer, displayName, pictures);
    writer.end();
    writer.end();
    writer.end();
    return writer.finish();
}

QByteArray syncCollectionBody(const std::string& token) {
    RequestWriter writer;
    writer.start(davSyncCollection);
    // An empty token still writes the element, which in RFC 6578 asks for a first sync listing all
    // members.
    writer.text(davSyncToken, QString::fromStdString(token));
    // Level 1 limits the report to the direct members of the collection.
    writer.text(davSyncLevel, QStringLiteral("1"));
    writer.start(davProp);
    writer.empty(davGetEtag);
    writer.end();
    writer.end();
    return writer.finish();
}

QByteArray multigetBody(const std::vector<QString>& hrefs) {
    RequestWriter writer;
    writer.start(caldavMultiget);
    writer.start(davProp);
    writer.empty(davGetEtag);
    writer.empty(caldavCalendarData);
    writer.end();
    // The hrefs follow prop, as the report's definition orders them. The writer escapes them, so
    // "&" goes out as "&amp;".
    for (const QString& href : hrefs) writer.text(davHref, href);
    writer.end();
    return writer.finish();
}

}  // namespace zephron::sync
