#pragma once
// The plain values the CalDAV client takes and gives back. A tag is a task calendar (a CalDAV
// collection holding VTODOs), a task one calendar object resource in it.
//
// Every URL here is absolute ("https://host/path/"), resolved against the URL of the request that
// produced it, so that two answers naming one resource give one text; the client takes these
// texts back as they are.

#include <optional>
#include <string>
#include <vector>

namespace zephron::sync {

// Where the server is and who logs in. `serverUrl` is what the user typed: a bare host name
// ("dav.example.org", taken as https), a URL of the server, or the URL of the calendar home.
// `user` empty sends no credentials at all. The password is used only in the Authorization
// header: it never appears in an error, a log line or any value the client returns.
struct DavAccount {
    std::string serverUrl;
    std::string user;
    std::string password;
};

// Where discovery found the account's calendars; the caller keeps it so later syncs skip
// discovery.
struct CalendarHome {
    // The collection whose members are the user's calendars.
    std::string homeUrl;
    // The user's principal, when the server told it.
    std::optional<std::string> principalUrl;
};

// The program's own collection properties, in its namespace (https://zephron.app/ns/): the names of
// the tag's two alien pictures, e.g. "alien3_glow.png" and "alien3_border.png".
struct TagPictures {
    std::string glowImage;
    std::string borderImage;

    bool operator==(const TagPictures&) const = default;
};

// The properties the program sets on a calendar. In a change (PROPPATCH) a property left empty is
// left as the server has it.
struct CalendarProperties {
    std::optional<std::string> displayName;
    std::optional<TagPictures> pictures;
};

// What a change of a calendar's properties achieved. Servers without dead properties (Xandikos
// keeps only the properties it knows) create the calendar but drop the pictures.
struct CalendarPropertiesKept {
    bool displayName = false;
    bool pictures = false;
};

// One calendar of the home, as one PROPFIND of the home lists it.
struct CalendarCollection {
    std::string url;
    std::string displayName;
    // The calendar's pictures, when the server kept both of them.
    std::optional<TagPictures> pictures;
    // The component kinds the calendar takes ("VTODO", "VEVENT", ...); empty when the server does
    // not say, which means every kind.
    std::vector<std::string> components;
    // DAV:sync-token (RFC 6578); absent when the server does not support collection sync.
    std::optional<std::string> syncToken;
    // CS:getctag, which changes with any change in the calendar; absent when not given.
    std::optional<std::string> ctag;

    // Whether the calendar takes tasks: it names VTODO, or names no kind at all.
    bool holdsTasks() const;
    // What changes whenever anything in the calendar changes: the sync token, else the ctag;
    // empty when the server offers neither, and then only a listing of ETags tells.
    std::string changeMark() const;
};

// One resource in a calendar as a listing shows it: its URL and entity tag (quotes included, as
// the server sends it; given back in If-Match as it is).
struct ResourceVersion {
    std::string url;
    std::string etag;

    bool operator==(const ResourceVersion&) const = default;
};

// What changed in a calendar since a sync token (RFC 6578 sync-collection).
struct CollectionChanges {
    // Resources added or changed, with their new entity tags.
    std::vector<ResourceVersion> changed;
    // Resources removed.
    std::vector<std::string> removed;
    // The token to give next time.
    std::string newToken;
    // The server sent only part of the changes: ask again with `newToken` for the rest.
    bool truncated = false;
};

// A calendar object resource as read: URL, entity tag and the iCalendar text as the server holds
// it (the base of the next update).
struct CalendarResource {
    std::string url;
    std::string etag;
    std::string icalendar;
};

// What a calendar-multiget brought: the resources found, and the URLs the server no longer has.
struct FetchedResources {
    std::vector<CalendarResource> found;
    std::vector<std::string> missing;
};

// The outcome of storing a resource. The server may leave out the entity tag (it must, when it
// changed the data while storing it); then the caller reads the resource to learn it.
struct StoredResource {
    std::string url;
    std::optional<std::string> etag;
};

}  // namespace zephron::sync
