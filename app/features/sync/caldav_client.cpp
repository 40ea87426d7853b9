/*
 * Speaks CalDAV: each operation builds an HTTP request, sends it through the one DavTransport and
 * reads the answer into plain structs, or returns a DavError. discover() finds the calendar home,
 * listCalendars() the calendars in it, and their URLs go into the other calls. Changes come from
 * syncCollection(), or from listResources() when a token is not accepted, and fetchResources()
 * then gets the contents. Hrefs are resolved against the URL that answered, and writes to existing
 * resources carry the etag last seen.
 */
#include "features/sync/caldav_client.h"

#include <algorithm>

#include "features/sync/dav_failure.h"
#include "features/sync/dav_transport.h"
#include "features/sync/dav_xml.h"

namespace zephron::sync {

namespace {

constexpr XmlName davCollection{davNamespace, "collection"};
constexpr XmlName davPropstat{davNamespace, "propstat"};
constexpr XmlName davStatus{davNamespace, "status"};
constexpr XmlName davProp{davNamespace, "prop"};
constexpr XmlName davHref{davNamespace, "href"};
constexpr XmlName davValidSyncToken{davNamespace, "valid-sync-token"};
constexpr XmlName caldavCalendar{caldavNamespace, "calendar"};
constexpr XmlName caldavComp{caldavNamespace, "comp"};

constexpr char xmlType[] = "application/xml; charset=utf-8";
constexpr char calendarType[] = "text/calendar; charset=utf-8";

// What the user typed, as a URL: a bare host name is taken as https, and user information typed
// into it is dropped (the credentials are the account's own fields).
QUrl serverUrlOf(const std::string& typed) {
    QString text = QString::fromStdString(typed).trimmed();
    // Added before parsing, since QUrl would read a bare "host/dav" as a relative path with no
    // host.
    if (!text.contains(QLatin1String("://"))) text.prepend(QLatin1String("https://"));
    QUrl url(text);
    url.setUserInfo(QString());
    // An empty path becomes "/", which discover() compares with to see whether the user typed a
    // path.
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    return url;
}

QUrl urlOf(const std::string& text) { return QUrl(QString::fromStdString(text)); }

// Percent-encoding is kept, so urlOf() reads the same URL back from the text.
std::string textOf(const QUrl& url) { return url.toString(QUrl::FullyEncoded).toStdString(); }

// The same resource, whether or not one of them ends in a slash.
bool sameResource(const QUrl& a, const QUrl& b) {
    // Servers differ in how they write a collection: "/dav/cal" and "/dav/cal/" count as one.
    return a.adjusted(QUrl::StripTrailingSlash) == b.adjusted(QUrl::StripTrailingSlash);
}

// Hrefs arrive percent-encoded, as a full URL or a path. Against "/dav/cal/", "a%20b.ics" gives
// "/dav/cal/a%20b.ics", while "/x/b.ics" replaces the whole path.
QUrl hrefUrl(const QUrl& base, const QString& href) {
    return base.resolved(QUrl::fromEncoded(href.toUtf8()));
}

// The first href inside a property (current-user-principal, calendar-home-set), resolved.
std::optional<QUrl> hrefIn(const XmlElement* property, const QUrl& base) {
    // Null is what a lookup of an absent property gives, so callers pass that result on without a
    // check.
    if (property == nullptr) return std::nullopt;
    const XmlElement* href = property->child(davHref);
    if (href == nullptr || href->text.trimmed().isEmpty()) return std::nullopt;
    return hrefUrl(base, href->text.trimmed());
}

// Tells an absent property (no value) from one that is present but empty (an empty string).
std::optional<std::string> textProperty(const DavResponse& response, XmlName which) {
    const XmlElement* property = response.property(which);
    if (property == nullptr) return std::nullopt;
    return property->text.toStdString();
}

// Whether the multistatus-like answer of MKCALENDAR or PROPPATCH failed to set a property.
// Xandikos names the root of its MKCALENDAR answer in a misspelt namespace, so only its
// propstats are looked at.
bool propertyRefused(const QByteArray& body, XmlName which) {
    const std::optional<XmlElement> root = parseXml(body);
    // A body that is not XML names no refused property, so a success without such a body counts as
    // everything kept.
    if (!root) return false;
    std::vector<const XmlElement*> propstats;
    // A propstat may stand directly under the root or one level down, inside a response; both
    // places are searched.
    for (const XmlElement& child : root->children) {
        if (child.is(davPropstat)) propstats.push_back(&child);
        for (const XmlElement& grandchild : child.children) {
            if (grandchild.is(davPropstat)) propstats.push_back(&grandchild);
        }
    }
    for (const XmlElement* propstat : propstats) {
        const XmlElement* status = propstat->child(davStatus);
        // A propstat without a status gets code 0, which lies outside 200 to 299, so the
        // properties it names count as refused.
        const int code = status ? statusCodeOf(status->text) : 0;
        if (code >= 200 && code < 300) continue;
        const XmlElement* prop = propstat->child(davProp);
        if (prop != nullptr && prop->child(which) != nullptr) return true;
    }
    return false;
}

// False means refused or never asked for. The two pictures count together: if one is refused,
// neither is reported as kept.
CalendarPropertiesKept keptOf(const QByteArray& body, const CalendarProperties& properties) {
    return CalendarPropertiesKept{
        properties.displayName.has_value() && !propertyRefused(body, davDisplayName),
        properties.pictures.has_value() && !propertyRefused(body, zephronGlowImage) &&
            !propertyRefused(body, zephronBorderImage)};
}

HttpRequest davRequest(QByteArray method, const QUrl& url, QByteArray body,
                       const char* depth = nullptr) {
    HttpRequest request{std::move(method), url, std::move(body), QByteArray(xmlType), {}};
    // Without a depth the header is left out, as for MKCALENDAR and PROPPATCH.
    if (depth != nullptr) request.headers.emplace_back("Depth", depth);
    return request;
}

DavError statusError(const HttpRequest& request, const HttpResponse& response) {
    return davError(
        kindOfStatus(response.status), response.status, request.url,
        describeRequest(request.method, request.url) + ": HTTP " + std::to_string(response.status));
}

// For an answer whose status was acceptable but whose body was not; the error carries status 0, as
// no HTTP status explains it.
DavError malformed(const HttpRequest& request, const char* what) {
    return davError(DavErrorKind::NotCalDav, 0, request.url,
                    describeRequest(request.method, request.url) + ": " + what);
}

bool succeeded(int status) { return status >= 200 && status < 300; }

// A multistatus answer, with the URL that gave it (after redirects), against which its hrefs
// are read.
struct Multistatus {
    // The answer's URL can differ from the request's after a redirect, and a relative href would
    // then resolve to the wrong place against the latter.
    QUrl url;
    DavMultistatus body;
};

// The answer to `request`, which must be a multistatus (207) that parses.
DavResult<Multistatus> multistatusAnswer(DavTransport& transport, const HttpRequest& request) {
    auto answer = transport.send(request);
    if (!answer.ok()) return answer.error();
    const HttpResponse& response = answer.value();
    // Even another success, such as 200, is an error here: without a multistatus there is nothing
    // to read.
    if (response.status != 207) return statusError(request, response);
    std::optional<DavMultistatus> parsed = parseMultistatus(response.body);
    if (!parsed) return malformed(request, "not a multistatus");
    return Multistatus{response.url, std::move(*parsed)};
}

}  // namespace

CalDavClient::CalDavClient(DavAccount account, CalDavClientOptions options)
    : transport_(std::make_unique<DavTransport>(serverUrlOf(account.serverUrl), account.user,
                                                account.password, options.timeout,
                                                options.maxRedirects)),
      serverUrl_(serverUrlOf(account.serverUrl)) {}

// Defined where DavTransport is a complete type, which deleting it through a unique_ptr needs.
CalDavClient::~CalDavClient() = default;

int CalDavClient::requestCount() const { return transport_->requestCount(); }

namespace {

// What one PROPFIND of depth 0 found while discovering: the resource's response when the answer
// was a multistatus, and the URL it came from.
struct Probe {
    // Empty when the server answered but not with a usable multistatus; discovery then goes on to
    // its next candidate.
    std::optional<DavResponse> response;
    QUrl base;
    std::string detail;
};

// Has three outcomes: an error when the transport fails or the login is refused, a Probe without a
// response for other unusable answers such as 404, and a Probe with the response.
DavResult<Probe> probe(DavTransport& transport, const QUrl& url,
                       const std::vector<XmlName>& properties) {
    const HttpRequest request = davRequest("PROPFIND", url, propfindBody(properties), "0");
    auto answer = transport.send(request);
    if (!answer.ok()) return answer.error();
    const HttpResponse& response = answer.value();
    const std::string detail =
        describeRequest(request.method, request.url) + ": HTTP " + std::to_string(response.status);
    // Logging in happens here: a refusal is about the credentials, not this one request.
    if (response.status == 401 || response.status == 403) {
        return davError(DavErrorKind::WrongCredentials, response.status, request.url, detail);
    }
    std::optional<DavMultistatus> multistatus =
        response.status == 207 ? parseMultistatus(response.body) : std::nullopt;
    if (!multistatus || multistatus->responses.empty()) return Probe{std::nullopt, url, detail};
    // Depth 0 asks about one resource only, so the first response is the one wanted.
    return Probe{std::move(multistatus->responses.front()), response.url, detail};
}

}  // namespace

DavResult<CalendarHome> CalDavClient::discover() {
    std::vector<QUrl> candidates;
    // From most to least specific: "host/dav/" is tried as typed, then at "/.well-known/caldav",
    // then at "/". With a bare host the first is left out, as it would equal the last.
    if (serverUrl_.path() != QLatin1String("/")) candidates.push_back(serverUrl_);
    candidates.push_back(serverUrl_.resolved(QUrl(QStringLiteral("/.well-known/caldav"))));
    candidates.push_back(serverUrl_.resolved(QUrl(QStringLiteral("/"))));

    std::string tried;
    for (const QUrl& candidate : candidates) {
        auto found =
            probe(*transport_, candidate, {davCurrentUserPrincipal, caldavCalendarHomeSet});
        // A failed connection or refused login ends the search at once; another path on the same
        // server is not tried.
        if (!found.ok()) return found.error();
        // Gathers what each attempt got, so that the final error can list them all.
        tried += (tried.empty() ? "" : "; ") + found.value().detail;
        if (!found.value().response) continue;
        const DavResponse& response = *found.value().response;
        const auto principal =
            hrefIn(response.property(davCurrentUserPrincipal), found.value().base);
        auto home = hrefIn(response.property(caldavCalendarHomeSet), found.value().base);
        // A server may name only the user's principal here; the home is then asked of the
        // principal in a second request.
        if (!home && principal) {
            auto ofPrincipal = probe(*transport_, *principal, {caldavCalendarHomeSet});
            if (!ofPrincipal.ok()) return ofPrincipal.error();
            tried += "; " + ofPrincipal.value().detail;
            if (ofPrincipal.value().response) {
                // Resolved against the principal's own answer, not the candidate's.
                home = hrefIn(ofPrincipal.value().response->property(caldavCalendarHomeSet),
                              ofPrincipal.value().base);
            }
        }
        if (home) {
            // The principal may be absent: the home alone is enough to succeed.
            return CalendarHome{textOf(*home),
                                principal ? std::optional(textOf(*principal)) : std::nullopt};
        }
    }
    return davError(DavErrorKind::NotCalDav, 0, serverUrl_, "no calendar home: " + tried);
}

namespace {

CalendarCollection calendarOf(const DavResponse& response, const QUrl& url) {
    CalendarCollection calendar;
    calendar.url = textOf(url);
    calendar.displayName = textProperty(response, davDisplayName).value_or(std::string());
    const auto glow = textProperty(response, zephronGlowImage);
    const auto border = textProperty(response, zephronBorderImage);
    // Pictures are taken as a pair; with only one of them present the calendar has none.
    if (glow && border) calendar.pictures = TagPictures{*glow, *border};
    if (const XmlElement* set = response.property(caldavComponentSet)) {
        // Stays empty when the server does not say which components the calendar takes, so empty
        // does not mean that it takes none.
        for (const XmlElement& comp : set->children) {
            if (comp.is(caldavComp)) {
                calendar.components.push_back(comp.attribute(QStringLiteral("name")).toStdString());
            }
        }
    }
    // The token and the ctag are both optional, and an absent one stays without a value rather
    // than becoming an empty text.
    calendar.syncToken = textProperty(response, davSyncToken);
    calendar.ctag = textProperty(response, calendarServerCtag);
    return calendar;
}

}  // namespace

DavResult<std::vector<CalendarCollection>> CalDavClient::listCalendars(const std::string& homeUrl) {
    // Depth 1 asks for the home and its direct members, so calendars nested deeper are not found.
    const HttpRequest request =
        davRequest("PROPFIND", urlOf(homeUrl),
                   propfindBody({davResourceType, davDisplayName, caldavComponentSet, davSyncToken,
                                 calendarServerCtag, zephronGlowImage, zephronBorderImage}),
                   "1");
    const auto answer = multistatusAnswer(*transport_, request);
    if (!answer.ok()) return answer.error();
    const QUrl& answeredUrl = answer.value().url;
    const DavMultistatus& multistatus = answer.value().body;
    std::vector<CalendarCollection> calendars;
    for (const DavResponse& member : multistatus.responses) {
        if (member.hrefs.empty()) continue;
        const QUrl url = hrefUrl(answeredUrl, member.hrefs.front());
        const XmlElement* types = member.property(davResourceType);
        // The home is part of its own listing and is skipped, as is any member whose resource type
        // does not include a calendar, such as an address book.
        if (sameResource(url, answeredUrl) || types == nullptr ||
            types->child(caldavCalendar) == nullptr) {
            continue;
        }
        calendars.push_back(calendarOf(member, url));
    }
    return calendars;
}

DavResult<CalendarPropertiesKept> CalDavClient::createCalendar(
    const std::string& calendarUrl, const CalendarProperties& properties) {
    HttpRequest request = davRequest("MKCALENDAR", urlOf(calendarUrl),
                                     mkcalendarBody(properties.displayName, properties.pictures));
    auto answer = transport_->send(request);
    if (!answer.ok()) return answer.error();
    // A server that takes no property of a namespace it does not know refuses the whole request.
    if (properties.pictures && (answer.value().status == 403 || answer.value().status == 409)) {
        // The second try leaves the pictures out and keeps the name, so the calendar is at least
        // made; its pictures are then reported as not kept.
        request.body = mkcalendarBody(properties.displayName, std::nullopt);
        answer = transport_->send(request);
        if (!answer.ok()) return answer.error();
        if (succeeded(answer.value().status)) {
            return CalendarPropertiesKept{
                properties.displayName && !propertyRefused(answer.value().body, davDisplayName),
                false};
        }
    }
    // When a second try was made, request and answer are those of that try, so the error describes
    // the last refusal.
    if (!succeeded(answer.value().status)) return statusError(request, answer.value());
    return keptOf(answer.value().body, properties);
}

DavResult<CalendarPropertiesKept> CalDavClient::updateCalendar(
    const std::string& calendarUrl, const CalendarProperties& properties) {
    HttpRequest request = davRequest("PROPPATCH", urlOf(calendarUrl),
                                     proppatchBody(properties.displayName, properties.pictures));
    auto answer = transport_->send(request);
    if (!answer.ok()) return answer.error();
    // PROPPATCH reports on each property inside a multistatus, so any other status means that the
    // request as a whole failed.
    if (answer.value().status != 207) return statusError(request, answer.value());
    CalendarPropertiesKept kept = keptOf(answer.value().body, properties);
    // A PROPPATCH is all or nothing: the name refused only because the pictures were is sent again
    // alone.
    if (properties.displayName && !kept.displayName && !kept.pictures) {
        request.body = proppatchBody(properties.displayName, std::nullopt);
        answer = transport_->send(request);
        if (!answer.ok()) return answer.error();
        if (answer.value().status != 207) return statusError(request, answer.value());
        // Only the name is judged anew; the pictures stay reported as not kept.
        kept.displayName = !propertyRefused(answer.value().body, davDisplayName);
    }
    return kept;
}

// Sent without a condition, unlike deleteResource(): the calendar goes whatever has changed in it.
DavResult<Done> CalDavClient::deleteCalendar(const std::string& calendarUrl) {
    const HttpRequest request{"DELETE", urlOf(calendarUrl), {}, {}, {}};
    auto answer = transport_->send(request);
    if (!answer.ok()) return answer.error();
    if (!succeeded(answer.value().status)) return statusError(request, answer.value());
    return Done{};
}

DavResult<CollectionChanges> CalDavClient::syncCollection(const std::string& calendarUrl,
                                                          const std::string& syncToken) {
    const HttpRequest request =
        davRequest("REPORT", urlOf(calendarUrl), syncCollectionBody(syncToken), "0");
    auto answer = transport_->send(request);
    if (!answer.ok()) return answer.error();
    const HttpResponse& response = answer.value();
    if (response.status != 207) {
        // RFC 6578 names the precondition (Radicale: 403); Xandikos fails with a bare 500 on a
        // token it does not know. Either way a full listing is the way on; were the server truly
        // failing, the listing fails too.
        const bool invalidToken =
            !syncToken.empty() &&
            (errorBodyNames(response.body, davValidSyncToken) || response.status == 500);
        // With an empty token there is none to reject, so even a 500 stays an ordinary status
        // error. InvalidSyncToken is kept apart so that the caller can turn to a full listing.
        if (!invalidToken) return statusError(request, response);
        return davError(DavErrorKind::InvalidSyncToken, response.status, request.url,
                        describeRequest(request.method, request.url) + ": HTTP " +
                            std::to_string(response.status) + ", sync token not accepted");
    }
    const std::optional<DavMultistatus> multistatus = parseMultistatus(response.body);
    // Without a new token the next call would have nowhere to start from, so such an answer is
    // refused as a whole.
    if (!multistatus || !multistatus->syncToken) return malformed(request, "no sync token");
    CollectionChanges changes;
    changes.newToken = multistatus->syncToken->toStdString();
    for (const DavResponse& member : multistatus->responses) {
        for (const QString& href : member.hrefs) {
            const QUrl url = hrefUrl(response.url, href);
            // An entry for the collection itself is no member and lands in neither list.
            if (sameResource(url, response.url)) {
                // RFC 6578: the collection itself with 507 means the answer was cut short.
                if (member.status == 507) changes.truncated = true;
            } else if (member.status == 404) {
                // A deleted member is reported with status 404 of its own and carries no etag.
                changes.removed.push_back(textOf(url));
            } else if (auto etag = textProperty(member, davGetEtag)) {
                // A member with neither a 404 nor an etag is passed over, as there is no version
                // to record for it.
                changes.changed.push_back(ResourceVersion{textOf(url), *etag});
            }
        }
    }
    return changes;
}

DavResult<std::vector<ResourceVersion>> CalDavClient::listResources(
    const std::string& calendarUrl) {
    const HttpRequest request = davRequest("PROPFIND", urlOf(calendarUrl),
                                           propfindBody({davResourceType, davGetEtag}), "1");
    const auto answer = multistatusAnswer(*transport_, request);
    if (!answer.ok()) return answer.error();
    const QUrl& answeredUrl = answer.value().url;
    const DavMultistatus& multistatus = answer.value().body;
    std::vector<ResourceVersion> resources;
    for (const DavResponse& member : multistatus.responses) {
        if (member.hrefs.empty()) continue;
        const QUrl url = hrefUrl(answeredUrl, member.hrefs.front());
        const XmlElement* types = member.property(davResourceType);
        const bool collection = types != nullptr && types->child(davCollection) != nullptr;
        const auto etag = textProperty(member, davGetEtag);
        // Skips the calendar itself, collections inside it, and members without an etag, whose
        // changes could not be told later.
        if (sameResource(url, answeredUrl) || collection || !etag) continue;
        resources.push_back(ResourceVersion{textOf(url), *etag});
    }
    return resources;
}

DavResult<FetchedResources> CalDavClient::fetchResources(const std::string& calendarUrl,
                                                         const std::vector<std::string>& urls) {
    FetchedResources fetched;
    // No URLs means no request: the empty result is already the right answer.
    if (urls.empty()) return fetched;
    std::vector<QString> hrefs;
    hrefs.reserve(urls.size());
    for (const std::string& url : urls) {
        // Only the encoded path goes into the request, so the URLs are expected to lie on the
        // calendar's own server.
        hrefs.push_back(urlOf(url).path(QUrl::FullyEncoded));
    }
    const HttpRequest request = davRequest("REPORT", urlOf(calendarUrl), multigetBody(hrefs), "1");
    const auto answer = multistatusAnswer(*transport_, request);
    if (!answer.ok()) return answer.error();
    const QUrl& answeredUrl = answer.value().url;
    const DavMultistatus& multistatus = answer.value().body;
    // Kept as parsed URLs, so that the search below compares resolved URLs rather than the
    // server's spelling of its hrefs.
    std::vector<QUrl> answered;
    for (const DavResponse& member : multistatus.responses) {
        for (const QString& href : member.hrefs) {
            answered.push_back(hrefUrl(answeredUrl, href));
            const std::string url = textOf(answered.back());
            const auto data = textProperty(member, caldavCalendarData);
            // The calendar data decides, not the status: a member answered without it counts as
            // missing, while one with data but no etag is found with an empty etag.
            if (data) {
                fetched.found.push_back(CalendarResource{
                    url, textProperty(member, davGetEtag).value_or(std::string()), *data});
            } else {
                fetched.missing.push_back(url);
            }
        }
    }
    // A URL the answer leaves out is as missing as one answered with 404.
    for (const std::string& url : urls) {
        if (std::find(answered.begin(), answered.end(), urlOf(url)) == answered.end()) {
            fetched.missing.push_back(url);
        }
    }
    return fetched;
}

DavResult<CalendarResource> CalDavClient::fetchResource(const std::string& url) {
    const HttpRequest request{"GET", urlOf(url), {}, {}, {}};
    auto answer = transport_->send(request);
    if (!answer.ok()) return answer.error();
    const HttpResponse& response = answer.value();
    if (response.status != 200) return statusError(request, response);
    // The URL is the one that answered, which may differ from the one asked for after a redirect.
    // A response without an etag leaves that text empty.
    return CalendarResource{textOf(response.url), response.etag.toStdString(),
                            response.body.toStdString()};
}

namespace {

// The condition is the one header of a PUT here; it decides whether the server may create or only
// replace.
HttpRequest putRequest(const std::string& url, const std::string& icalendar,
                       std::pair<QByteArray, QByteArray> condition) {
    return HttpRequest{"PUT",
                       urlOf(url),
                       QByteArray::fromStdString(icalendar),
                       QByteArray(calendarType),
                       {std::move(condition)}};
}

}  // namespace

DavResult<StoredResource> CalDavClient::put(const HttpRequest& request) {
    auto answer = transport_->send(request);
    if (!answer.ok()) return answer.error();
    const HttpResponse& response = answer.value();
    // Radicale answers a replacement with 201 as well, others with 204.
    if (!succeeded(response.status)) return statusError(request, response);
    // No etag means that the server did not say which version it stored; the caller has to ask for
    // it before a conditional update.
    return StoredResource{textOf(response.url), response.etag.isEmpty()
                                                    ? std::nullopt
                                                    : std::optional(response.etag.toStdString())};
}

DavResult<StoredResource> CalDavClient::createResource(const std::string& url,
                                                       const std::string& icalendar) {
    // With "*" the server refuses the PUT when something already exists at the URL, so a new
    // resource cannot overwrite another.
    return put(putRequest(url, icalendar, {"If-None-Match", "*"}));
}

DavResult<StoredResource> CalDavClient::updateResource(const std::string& url,
                                                       const std::string& icalendar,
                                                       const std::string& etag) {
    // The server refuses when its etag is no longer this one, so a change made elsewhere since
    // then is not overwritten but comes back as a status error.
    return put(putRequest(url, icalendar, {"If-Match", QByteArray::fromStdString(etag)}));
}

DavResult<Done> CalDavClient::deleteResource(const std::string& url, const std::string& etag) {
    const HttpRequest request{
        "DELETE", urlOf(url), {}, {}, {{"If-Match", QByteArray::fromStdString(etag)}}};
    auto answer = transport_->send(request);
    if (!answer.ok()) return answer.error();
    if (!succeeded(answer.value().status)) return statusError(request, answer.value());
    return Done{};
}

// In "/dav/cal", the name "a b" gives "/dav/cal/a%20b", and "/dav/cal/a%20b/" for a collection.
// The name always stays one path segment, as a slash in it is encoded too: "a/b" becomes "a%2Fb".
std::string memberUrl(const std::string& collectionUrl, const std::string& name, bool collection) {
    QUrl url = urlOf(collectionUrl);
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/')) path += u'/';
    path += QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(name)));
    if (collection) path += u'/';
    // The path is already encoded. The default mode would take each "%" literally and encode it
    // again, turning "%20" into "%2520".
    url.setPath(path, QUrl::TolerantMode);
    return textOf(url);
}

}  // namespace zephron::sync
