// Another device (python3-caldav) and Zephron on one calendar: a task the other client wrote, with
// properties of its own, is read, changed through the mapping and written back without losing them.

#include <gtest/gtest.h>

#include "features/sync/ical_tasks.h"
#include "server_fixture.h"
#include "sync_test_support.h"

namespace zephron::sync {
namespace {

using namespace testing;

// Takes one task through a full round on a CalDAV server. The other client puts it there,
// CalDavClient finds and fetches it, readTasks and updateTask change the text, and the result is
// stored under the fetched address and ETag. The other client then gets it back, so the checks
// apply to what that client sees. The steps build on each other, which is why a failed one ends
// the test.
class OtherClientTest : public ServerTest {};

TEST_P(OtherClientTest, AnUpdateKeepsWhatTheOtherClientWrote) {
    ScopedSystemZone berlin("Europe/Berlin");
    CalDavClient client(account());
    const std::string calendar = newCalendar(client);

    const auto put =
        runOtherClient(server(), {"put", QString::fromStdString(calendar), "milk-1", "Buy milk"});
    ASSERT_TRUE(put.ok) << put.errors.toStdString();

    // Found as a sync finds it: through the collection's changes, then a multiget.
    auto changes = client.syncCollection(calendar, "");
    ASSERT_TRUE(changes.ok()) << changes.error().detail;
    // The calendar was made for this test, so the one change listed must be the task the other
    // client just put.
    ASSERT_EQ(changes.value().changed.size(), 1u);
    const ResourceVersion version = changes.value().changed[0];
    auto fetched = client.fetchResources(calendar, {version.url});
    ASSERT_TRUE(fetched.ok()) << fetched.error().detail;
    ASSERT_EQ(fetched.value().found.size(), 1u);
    // A reference into `fetched`, which therefore has to live until the update has been stored.
    const CalendarResource& copy = fetched.value().found[0];

    auto read = readTasks(copy.icalendar, QTimeZone::systemTimeZone());
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ(read.value().tasks.size(), 1u);
    TaskItem task = read.value().tasks[0];
    EXPECT_EQ(task.summary, "Buy milk");
    // 09:00 in New York in May is 15:00 in Berlin.
    EXPECT_EQ(task.due, wallTime(2024, 5, 15, 15, 0));
    EXPECT_EQ(task.reminderMinutesBefore, 30);

    task.summary = "Buy oat milk";
    task.completed = true;
    task.completedAt = utc(2024, 5, 14, 18, 0);
    task.reminderMinutesBefore = 10;
    // Works on the fetched text and not on the TaskItem alone, since the other client's own
    // properties exist only in that text.
    auto updated =
        updateTask(copy.icalendar, task, {QTimeZone::systemTimeZone(), utc(2024, 5, 14, 18, 0)});
    ASSERT_TRUE(updated.ok()) << updated.error().message;
    // The ETag names the version the update was built from, which lets a server turn the write
    // down if the resource has changed since.
    auto stored = client.updateResource(copy.url, updated.value(), copy.etag);
    ASSERT_TRUE(stored.ok()) << stored.error().detail;

    const auto got = runOtherClient(server(), {"get", QString::fromStdString(calendar), "milk-1"});
    ASSERT_TRUE(got.ok) << got.errors.toStdString();
    const std::string seen = got.output.toStdString();
    const Component seenCalendar = parsed(seen);
    ASSERT_TRUE(seenCalendar) << seen;
    icalcomponent* todo = todoOf(seenCalendar);
    ASSERT_NE(todo, nullptr) << seen;
    EXPECT_EQ(propertyText(todo, ICAL_X_PROPERTY), "X-OTHER-CLIENT:kept by every client");
    EXPECT_EQ(allValues(todo, ICAL_CATEGORIES_PROPERTY), "errands,home");
    EXPECT_EQ(propertyText(todo, ICAL_PRIORITY_PROPERTY), "PRIORITY:3");
    EXPECT_EQ(propertyText(todo, ICAL_DUE_PROPERTY), "DUE;TZID=America/New_York:20240515T090000");
    // The reminder went from 30 to 10 minutes, which changes the first alarm. There must still be
    // two, and the one a day before keeps its trigger.
    EXPECT_EQ(icalcomponent_count_components(todo, ICAL_VALARM_COMPONENT), 2) << seen;
    EXPECT_NE(seen.find("TRIGGER;RELATED=END:-P1D"), std::string::npos) << seen;

    auto again = readTasks(seen, QTimeZone::systemTimeZone());
    ASSERT_TRUE(again.ok()) << again.error().message;
    ASSERT_EQ(again.value().tasks.size(), 1u);
    TaskItem expected = task;
    // The task still carries the time it was read with, so the update sets the context's current
    // time in its place.
    expected.lastModified = utc(2024, 5, 14, 18, 0);
    EXPECT_EQ(again.value().tasks[0], expected);
}

// Servers may store and return calendar text differently, so the same test runs against both
// kinds, with kindName naming the runs.
INSTANTIATE_TEST_SUITE_P(Servers, OtherClientTest,
                         ::testing::Values(CalDavServerKind::Radicale, CalDavServerKind::Xandikos),
                         kindName);

}  // namespace
}  // namespace zephron::sync
