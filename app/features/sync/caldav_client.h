#pragma once
// A CalDAV client for task calendars, for a worker thread: each call sends its requests one after
// another and returns when the answer is in, running a local event loop of the calling thread
// meanwhile. Create, use and destroy it on that one thread, never the UI thread. Calls return a
// value or a DavError (expected.h); none throws.
//
// The connection is kept open between calls where the server allows it, and every request is
// counted (requestCount()) so that tests and benchmarks can hold a sync to its budget: a sync with
// nothing changed reads only listCalendars() of the home, one PROPFIND for every tag at once.

#include <QUrl>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "features/sync/dav_error.h"
#include "features/sync/dav_types.h"
#include "features/sync/expected.h"

namespace zephron::sync {

class DavTransport;
struct HttpRequest;

struct CalDavClientOptions {
    // How long one request may go without any data moving before it counts as unreachable.
    std::chrono::milliseconds timeout{30'000};
    // How many redirects one request follows.
    int maxRedirects = 5;
};

// What every call returns: its value, or why it failed.
template <typename T>
using DavResult = Expected<T, DavError>;

// The client of one account. Its calls are made one at a time on its thread.
class CalDavClient {
  public:
    explicit CalDavClient(DavAccount account, CalDavClientOptions options = {});
    ~CalDavClient();
    CalDavClient(const CalDavClient&) = delete;
    CalDavClient& operator=(const CalDavClient&) = delete;

    // Finds the calendar home from the account's server URL: /.well-known/caldav (RFC 6764) and
    // the URL itself, then DAV:current-user-principal and CALDAV:calendar-home-set. A refused
    // log-in (401 or 403) is WrongCredentials; nothing found is NotCalDav.
    DavResult<CalendarHome> discover();

    // The home's calendars with their names, pictures, component kinds, sync tokens and ctags: one
    // PROPFIND of depth 1, enough to see which calendars changed since the last sync. Members of
    // the home that are not calendars (an inbox, an address book) are left out.
    DavResult<std::vector<CalendarCollection>> listCalendars(const std::string& homeUrl);

    // Makes a calendar for VTODOs at `calendarUrl` (MKCALENDAR, RFC 4791), with a name and the
    // tag's pictures. A server that refuses the pictures is asked once more without them; the
    // result tells which properties it kept.
    DavResult<CalendarPropertiesKept> createCalendar(const std::string& calendarUrl,
                                                     const CalendarProperties& properties);
    // Changes the properties given (PROPPATCH). A server that refuses the pictures still gets the
    // name changed.
    DavResult<CalendarPropertiesKept> updateCalendar(const std::string& calendarUrl,
                                                     const CalendarProperties& properties);
    // Deletes a calendar with everything in it.
    DavResult<Done> deleteCalendar(const std::string& calendarUrl);

    // What changed in the calendar since `syncToken` (RFC 6578; an empty token lists every
    // resource). InvalidSyncToken when the server no longer knows the token: then
    // listResources() and a comparison of entity tags take its place.
    DavResult<CollectionChanges> syncCollection(const std::string& calendarUrl,
                                                const std::string& syncToken);
    // Every resource of the calendar with its entity tag (PROPFIND depth 1): the comparison of
    // entity tags, for servers without sync tokens or after an invalid one.
    DavResult<std::vector<ResourceVersion>> listResources(const std::string& calendarUrl);

    // The resources at `urls`, all of the calendar, in one calendar-multiget REPORT; no request
    // when `urls` is empty. URLs the server no longer has come back as missing.
    DavResult<FetchedResources> fetchResources(const std::string& calendarUrl,
                                               const std::vector<std::string>& urls);
    // One resource (GET). Gone when it is not there.
    DavResult<CalendarResource> fetchResource(const std::string& url);

    // Stores a new resource (PUT with If-None-Match: *). PreconditionFailed when one is already
    // there.
    DavResult<StoredResource> createResource(const std::string& url, const std::string& icalendar);
    // Replaces a resource as last read (PUT with If-Match). PreconditionFailed when it changed on
    // the server since: read it again, merge, and update on the new entity tag.
    DavResult<StoredResource> updateResource(const std::string& url, const std::string& icalendar,
                                             const std::string& etag);
    // Deletes a resource as last read (DELETE with If-Match). PreconditionFailed as above; Gone
    // when it is already deleted.
    DavResult<Done> deleteResource(const std::string& url, const std::string& etag);

    // HTTP requests sent by this client so far, redirects included.
    int requestCount() const;

  private:
    DavResult<StoredResource> put(const HttpRequest& request);

    std::unique_ptr<DavTransport> transport_;
    QUrl serverUrl_;
};

// The URL of a member of a collection: `name` percent-encoded as one path segment, after the
// collection's URL with a slash at its end; a trailing slash when the member is a collection.
// memberUrl("https://h/home/", "Groceries 1", true) is "https://h/home/Groceries%201/".
std::string memberUrl(const std::string& collectionUrl, const std::string& name, bool collection);

}  // namespace zephron::sync
