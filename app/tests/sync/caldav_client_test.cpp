// The CalDAV client against Radicale and Xandikos: discovery, calendars, tasks stored, read and
// replaced on their entity tags, collection sync with its fallback, and what a sync with nothing
// changed costs.

#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>

#include "features/sync/ical_tasks.h"
#include "server_fixture.h"
#include "sync_test_support.h"

namespace zephron::sync {
namespace {

using namespace testing;

// Builds the iCalendar text of one task, due on 1 June 2024 at 09:00, with writeNewTask, so the
// servers get what the program's own writer produces. A failed write fails the test and gives an
// empty string: EXPECT is used because ASSERT cannot return from a function that returns a value.
std::string taskText(const std::string& uid, const std::string& summary) {
    TaskItem task{.uid = uid, .summary = summary};
    task.due = wallTime(2024, 6, 1, 9, 0);
    auto written = writeNewTask(task, {QTimeZone::systemTimeZone(), utc(2024, 5, 1, 12, 0)});
    EXPECT_TRUE(written.ok());
    return written.ok() ? written.value() : std::string();
}

// Gives the summary only when the text holds exactly one task. Anything else gives a marker that
// matches no expected summary, so the caller's comparison fails readably and front() is not called
// on an empty list.
std::string summaryIn(const std::string& icalendar) {
    auto read = readTasks(icalendar, QTimeZone::systemTimeZone());
    if (!read.ok() || read.value().tasks.size() != 1) return "<unreadable>";
    return read.value().tasks.front().summary;
}

// Stores a new task and returns its URL and entity tag, reading the tag when the PUT gave none.
ResourceVersion store(CalDavClient& client, const std::string& calendar, const std::string& uid,
                      const std::string& summary) {
    // The last argument says that the member is no collection, so the URL gets no closing slash:
    // uid "a" is stored as "a.ics" inside the calendar.
    const std::string url = memberUrl(calendar, uid + ".ics", false);
    auto stored = client.createResource(url, taskText(uid, summary));
    EXPECT_TRUE(stored.ok()) << (stored.ok() ? "" : stored.error().detail);
    if (!stored.ok()) return {};
    // A server may leave the entity tag out of its answer to a PUT. The tag is then fetched, which
    // can add to the client's request count, so tests that count requests take their starting
    // number after storing.
    if (stored.value().etag) return {url, *stored.value().etag};
    auto fetched = client.fetchResource(url);
    // A failed fetch leaves the tag empty without failing here; a test that depends on the tag has
    // to check it.
    return {url, fetched.ok() ? fetched.value().etag : std::string()};
}

// The pointer returned points into `calendars`, so it holds only while that vector lives
// unchanged. URLs are compared character by character: a listing that wrote the same address
// differently would count as not found.
const CalendarCollection* findCalendar(const std::vector<CalendarCollection>& calendars,
                                       const std::string& url) {
    for (const CalendarCollection& calendar : calendars) {
        if (calendar.url == url) return &calendar;
    }
    return nullptr;
}

// Works on its own copy, so the caller's order stays. Tests sort both sides because they expect a
// set of URLs, not an order.
std::vector<std::string> sorted(std::vector<std::string> urls) {
    std::sort(urls.begin(), urls.end());
    return urls;
}

std::vector<std::string> urlsOf(const std::vector<ResourceVersion>& versions) {
    std::vector<std::string> urls;
    for (const ResourceVersion& version : versions) urls.push_back(version.url);
    return sorted(urls);
}

// The suite is instantiated at the end of the file with two server kinds, so each test here runs
// once against Radicale and once against Xandikos. What differs between them has to be asked of
// server().kind().
class CalDavClientTest : public ServerTest {};

TEST_P(CalDavClientTest, DiscoveryFindsTheHomeFromTheBareServerAddress) {
    // No slash, no path: only the scheme, host and port the user typed.
    std::string bare = server().baseUrl();
    // Drops the last character whatever it is, so this relies on baseUrl() ending in a slash.
    bare.pop_back();
    CalDavClient client({bare, server().user(), server().password()});
    auto home = client.discover();
    ASSERT_TRUE(home.ok()) << home.error().detail;
    EXPECT_EQ(home.value().homeUrl, server().homeUrl());
}

TEST_P(CalDavClientTest, ACalendarIsMadeRenamedListedAndDeleted) {
    CalDavClient client(account());
    // The URL is chosen here and not by the server, which is why the same string can be looked up
    // in the listings below.
    const std::string url = calendarUrlForThisTest();
    const TagPictures pictures{"alien3_glow.png", "alien3_border.png"};
    // Success means that the calendar was made, not that each property was kept: the answer has
    // one flag for the name and one for the pictures. The "&" in the name must survive being
    // written into XML and read back.
    auto made = client.createCalendar(url, {std::string("Groceries & more"), pictures});
    ASSERT_TRUE(made.ok()) << made.error().detail;
    EXPECT_TRUE(made.value().displayName);
    // Radicale keeps properties of any namespace; Xandikos only those it knows.
    EXPECT_EQ(made.value().pictures, server().kind() == CalDavServerKind::Radicale);

    auto listed = client.listCalendars(server().homeUrl());
    ASSERT_TRUE(listed.ok()) << listed.error().detail;
    const CalendarCollection* calendar = findCalendar(listed.value(), url);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->displayName, "Groceries & more");
    EXPECT_TRUE(calendar->holdsTasks());
    // An empty mark would compare equal before and after a change, and so hide it.
    EXPECT_FALSE(calendar->changeMark().empty());
    // The pictures must be absent, not merely blank, when the server said that it did not keep
    // them.
    EXPECT_EQ(calendar->pictures.has_value(), made.value().pictures);
    if (made.value().pictures) EXPECT_EQ(calendar->pictures, pictures);

    const TagPictures otherPictures{"alien5_glow.png", "alien5_border.png"};
    auto renamed = client.updateCalendar(url, {std::string("Shopping"), otherPictures});
    ASSERT_TRUE(renamed.ok()) << renamed.error().detail;
    EXPECT_TRUE(renamed.value().displayName);
    EXPECT_EQ(renamed.value().pictures, made.value().pictures);
    listed = client.listCalendars(server().homeUrl());
    ASSERT_TRUE(listed.ok());
    // Assigning the new listing ended the life of the calendars that the old pointer led to, so
    // the calendar is looked up again.
    calendar = findCalendar(listed.value(), url);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->displayName, "Shopping");
    if (renamed.value().pictures) EXPECT_EQ(calendar->pictures, otherPictures);

    ASSERT_TRUE(client.deleteCalendar(url).ok());
    listed = client.listCalendars(server().homeUrl());
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(findCalendar(listed.value(), url), nullptr);
    // Deleting what is already deleted is reported as Gone, a kind of its own, so a caller can
    // tell it from a real failure.
    auto again = client.deleteCalendar(url);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, DavErrorKind::Gone);
}

TEST_P(CalDavClientTest, TasksAreStoredReadReplacedAndDeletedOnTheirEntityTags) {
    CalDavClient client(account());
    const std::string calendar = newCalendar(client);
    const ResourceVersion first = store(client, calendar, "task-1", "First");
    // Every conditional request below builds on this tag, so the test stops here if there is none.
    ASSERT_FALSE(first.etag.empty());

    // If-None-Match: * keeps a second creation from overwriting.
    auto twice = client.createResource(first.url, taskText("task-1", "Imposter"));
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.error().kind, DavErrorKind::PreconditionFailed);
    EXPECT_EQ(twice.error().httpStatus, 412);

    auto fetched = client.fetchResource(first.url);
    ASSERT_TRUE(fetched.ok()) << fetched.error().detail;
    EXPECT_EQ(fetched.value().etag, first.etag);
    EXPECT_EQ(summaryIn(fetched.value().icalendar), "First");

    auto replaced =
        client.updateResource(first.url, taskText("task-1", "First, edited"), first.etag);
    ASSERT_TRUE(replaced.ok()) << replaced.error().detail;
    // The argument of value_or is evaluated even when the PUT gave a tag, so the fetch runs either
    // way and has to succeed for value() to be valid.
    const std::string newEtag =
        replaced.value().etag.value_or(client.fetchResource(first.url).value().etag);
    // If the tag stayed the same, the stale requests below would carry a current tag and prove
    // nothing.
    EXPECT_NE(newEtag, first.etag);

    // Another device's change since the read: the stale tag is refused, nothing is lost.
    auto stale = client.updateResource(first.url, taskText("task-1", "Lost edit"), first.etag);
    ASSERT_FALSE(stale.ok());
    EXPECT_EQ(stale.error().kind, DavErrorKind::PreconditionFailed);
    auto staleDelete = client.deleteResource(first.url, first.etag);
    ASSERT_FALSE(staleDelete.ok());
    EXPECT_EQ(staleDelete.error().kind, DavErrorKind::PreconditionFailed);
    // Both refused requests must have left the resource alone: it still exists and holds the
    // accepted edit, not "Lost edit".
    EXPECT_EQ(summaryIn(client.fetchResource(first.url).value().icalendar), "First, edited");

    // The same deletion goes through with the current tag, so it was the tag that had it refused
    // above.
    ASSERT_TRUE(client.deleteResource(first.url, newEtag).ok());
    auto gone = client.fetchResource(first.url);
    ASSERT_FALSE(gone.ok());
    EXPECT_EQ(gone.error().kind, DavErrorKind::Gone);
}

TEST_P(CalDavClientTest, ManyTasksComeInOneMultigetAndTheMissingAreNamed) {
    CalDavClient client(account());
    const std::string calendar = newCalendar(client);
    std::vector<std::string> urls;
    for (int i = 0; i < 25; ++i) {
        urls.push_back(
            store(client, calendar, "many-" + std::to_string(i), "Task " + std::to_string(i)).url);
    }
    const std::string missing = memberUrl(calendar, "never-stored.ics", false);
    std::vector<std::string> asked = urls;
    asked.push_back(missing);

    // Storing the tasks has already used requests, so only the difference counts: 25 stored URLs
    // and a missing one, 26 in all, must cost one request.
    const int before = client.requestCount();
    auto fetched = client.fetchResources(calendar, asked);
    ASSERT_TRUE(fetched.ok()) << fetched.error().detail;
    EXPECT_EQ(client.requestCount() - before, 1);
    ASSERT_EQ(fetched.value().found.size(), urls.size());
    std::vector<std::string> found;
    for (const CalendarResource& resource : fetched.value().found) {
        found.push_back(resource.url);
        EXPECT_FALSE(resource.etag.empty());
        // rfind from position 0 can match only at the start, so this is a prefix test;
        // "<unreadable>" fails it.
        EXPECT_EQ(summaryIn(resource.icalendar).rfind("Task ", 0), 0u) << resource.icalendar;
    }
    // Sorting as text puts "many-10" before "many-2", which does no harm as both sides are sorted
    // alike.
    EXPECT_EQ(sorted(found), sorted(urls));
    // One missing member does not fail the whole fetch; its URL comes back in a list of its own,
    // exactly as it was asked for.
    EXPECT_EQ(fetched.value().missing, std::vector<std::string>{missing});

    // Asking for nothing succeeds without going to the server.
    const int beforeEmpty = client.requestCount();
    ASSERT_TRUE(client.fetchResources(calendar, {}).ok());
    EXPECT_EQ(client.requestCount(), beforeEmpty);
}

TEST_P(CalDavClientTest, CollectionSyncReportsChangesAndRemovalsSinceItsToken) {
    CalDavClient client(account());
    const std::string calendar = newCalendar(client);
    // An empty token means that there was no earlier sync. The calendar is new, so nothing is
    // reported, and the token returned is the starting point for the next step.
    auto initial = client.syncCollection(calendar, "");
    ASSERT_TRUE(initial.ok()) << initial.error().detail;
    EXPECT_TRUE(initial.value().changed.empty());

    const ResourceVersion a = store(client, calendar, "a", "A");
    const ResourceVersion b = store(client, calendar, "b", "B");
    // Each sync passes the token of the one before it and so reports only what happened in
    // between: first two additions, then an edit and a removal, then nothing. Reusing an older
    // token would mix these steps.
    auto added = client.syncCollection(calendar, initial.value().newToken);
    ASSERT_TRUE(added.ok()) << added.error().detail;
    EXPECT_EQ(urlsOf(added.value().changed), sorted({a.url, b.url}));
    EXPECT_TRUE(added.value().removed.empty());

    auto edited = client.updateResource(a.url, taskText("a", "A, edited"), a.etag);
    ASSERT_TRUE(edited.ok());
    ASSERT_TRUE(client.deleteResource(b.url, b.etag).ok());
    auto changed = client.syncCollection(calendar, added.value().newToken);
    ASSERT_TRUE(changed.ok()) << changed.error().detail;
    ASSERT_EQ(changed.value().changed.size(), 1u);
    EXPECT_EQ(changed.value().changed[0].url, a.url);
    // The tag reported must be the one the resource has now, or a later update that relies on it
    // would be refused.
    EXPECT_EQ(changed.value().changed[0].etag, client.fetchResource(a.url).value().etag);
    EXPECT_EQ(changed.value().removed, std::vector<std::string>{b.url});

    auto quiet = client.syncCollection(calendar, changed.value().newToken);
    ASSERT_TRUE(quiet.ok()) << quiet.error().detail;
    EXPECT_TRUE(quiet.value().changed.empty());
    EXPECT_TRUE(quiet.value().removed.empty());
}

TEST_P(CalDavClientTest, AnUnknownSyncTokenFallsBackToComparingEntityTags) {
    CalDavClient client(account());
    const std::string calendar = newCalendar(client);
    const ResourceVersion a = store(client, calendar, "a", "A");
    const ResourceVersion b = store(client, calendar, "b", "B");

    // The calendar never gave out this token. The refusal has its own error kind, so a caller can
    // tell "start over by comparing tags" from a failure that should end the sync.
    auto refused = client.syncCollection(calendar, "http://radicale.org/ns/sync/0000feedbeef");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, DavErrorKind::InvalidSyncToken) << refused.error().detail;

    auto listed = client.listResources(calendar);
    ASSERT_TRUE(listed.ok()) << listed.error().detail;
    std::vector<ResourceVersion> versions = listed.value();
    std::sort(versions.begin(), versions.end(),
              [](const auto& x, const auto& y) { return x.url < y.url; });
    // Compares URLs and tags together. The expected pair needs no sorting, as "a.ics" comes before
    // "b.ics".
    EXPECT_EQ(versions, (std::vector<ResourceVersion>{a, b}));
}

TEST_P(CalDavClientTest, OneHomeListingTellsWhetherAnyCalendarChanged) {
    CalDavClient client(account());
    const std::string changing = newCalendar(client, "changing");
    const std::string still = newCalendar(client, "still");
    // Takes one listing of the home, checks that it cost a single request, and returns the marks
    // of the changing calendar and the still one, in that order. On failure the marks stay empty.
    auto marks = [&]() {
        const int before = client.requestCount();
        auto listed = client.listCalendars(server().homeUrl());
        EXPECT_TRUE(listed.ok());
        EXPECT_EQ(client.requestCount() - before, 1);
        std::pair<std::string, std::string> result;
        if (!listed.ok()) return result;
        const CalendarCollection* a = findCalendar(listed.value(), changing);
        const CalendarCollection* b = findCalendar(listed.value(), still);
        EXPECT_TRUE(a && b);
        if (a && b) result = {a->changeMark(), b->changeMark()};
        return result;
    };
    const auto first = marks();
    EXPECT_EQ(marks(), first) << "nothing changed";
    store(client, changing, "new", "New");
    const auto second = marks();
    // A new task must move the mark of its own calendar and leave its neighbour's alone, or a sync
    // would miss changes or read calendars needlessly.
    EXPECT_NE(second.first, first.first);
    EXPECT_EQ(second.second, first.second);
}

TEST_P(CalDavClientTest, TheClientWorksOnAWorkerThread) {
    // Copied before the thread starts, so the worker does not call into the fixture. The client is
    // made, used and destroyed inside the thread's function, all on one thread.
    const DavAccount worker = account();
    std::string home;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        CalDavClient client(worker);
        auto found = client.discover();
        if (found.ok()) home = found.value().homeUrl;
    }));
    thread->start();
    // `home` has no lock: it may be read only once the thread has finished. If the thread is not
    // done after 60 seconds, the test ends before reading it.
    ASSERT_TRUE(thread->wait(QDeadlineTimer(60'000)));
    EXPECT_EQ(home, server().homeUrl());
}

// kindName supplies the ending of each test's name, so a failure shows which server it came from.
INSTANTIATE_TEST_SUITE_P(Servers, CalDavClientTest,
                         ::testing::Values(CalDavServerKind::Radicale, CalDavServerKind::Xandikos),
                         kindName);

}  // namespace
}  // namespace zephron::sync
