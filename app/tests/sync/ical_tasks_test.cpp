// Tasks read from and written to iCalendar: deadlines in every form other clients write them,
// reminders, completion, files of many tasks, damaged files, and updates that keep what other
// clients wrote.

#include "features/sync/ical_tasks.h"

#include <gtest/gtest.h>

#include "sync_test_support.h"

namespace zephron::sync {
namespace {

using namespace testing;

// Feeds iCalendar text to readTasks, writeNewTask and updateTask and checks the resulting TaskItem
// or the text that comes out. Reading tests wrap a few VTODO lines with calendarWith and take the
// one task through onlyTask. Writing and updating tests read the output back the same way or,
// where the exact form matters, parse it with libical and compare single property lines. Expected
// deadlines are bare wall times, so they hold only under the system zone that the fixture sets
// before a test body runs.
constexpr char newYorkZone[] = R"(BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:DAYLIGHT
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
END:STANDARD
END:VTIMEZONE
)";

// A zone no database names, as some programs write their own.
constexpr char customZone[] = R"(BEGIN:VTIMEZONE
TZID:Office time
BEGIN:STANDARD
TZOFFSETFROM:+0530
TZOFFSETTO:+0530
DTSTART:19700101T000000
END:STANDARD
END:VTIMEZONE
)";

// Both arguments go in verbatim, so their lines must end in a newline themselves. Zones stand
// before the VTODO, and the frame supplies UID, DTSTAMP and SUMMARY. It has no CREATED or
// LAST-MODIFIED, so a task read from it has only the times its own lines give.
std::string calendarWith(const std::string& zones, const std::string& todoLines) {
    return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n" + zones +
           "BEGIN:VTODO\nUID:task-1\nDTSTAMP:20240101T000000Z\nSUMMARY:Task\n" + todoLines +
           "END:VTODO\nEND:VCALENDAR\n";
}

// Takes the zone for the reader, because a TaskItem's deadline is a wall time in that zone and
// carries no zone of its own. The function returns a value, so it can't use the ASSERT macros: it
// records a failure and hands back an empty TaskItem, and the caller's own comparisons still run
// against that.
TaskItem onlyTask(const std::string& text, const QTimeZone& zone) {
    auto read = readTasks(text, zone);
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().message) << "\n" << text;
    // The ok() test has to come first, since value() is only meaningful after a successful read.
    // More than one task is a failure as much as none, so an unwanted extra task can't slip past
    // the callers.
    if (!read.ok() || read.value().tasks.size() != 1) {
        ADD_FAILURE() << "expected one task in\n" << text;
        return {};
    }
    return read.value().tasks.front();
}

// Every test runs on a machine in Berlin.
class IcalTasksTest : public ::testing::Test {
  protected:
    // The member below is constructed before SetUp runs, so this checks that the zone change took
    // effect. A failed ASSERT here keeps the test body from running, instead of leaving many
    // deadlines off by some hours.
    void SetUp() override { ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin")); }
    // Asks for the system zone at each call instead of keeping a copy, so the answer follows any
    // zone a test sets for a while.
    QTimeZone local() const { return QTimeZone::systemTimeZone(); }

    ScopedSystemZone berlin_{"Europe/Berlin"};
};

// `zones` is VTIMEZONE text or empty, `due` is one property line without its newline, and
// `expected` is the wall time in Berlin, with nullopt for a task that has no deadline.
struct DueCase {
    const char* name;
    std::string zones;
    std::string due;
    std::optional<LocalDateTime> expected;
};

// The rows differ in how the zone is found: from the name alone, from a prefixed or Windows name,
// or from the offsets in the file. For the file's own zone, 12:30 at +05:30 is 07:00 UTC, which
// Berlin shows as 09:00 in May. A name that can't be resolved is no error: the time is taken as
// floating and stays 09:00.
TEST_F(IcalTasksTest, DeadlinesInEveryFormAreReadAsBerlinWallTimeWithoutShifting) {
    // 09:00 in New York is 13:00 UTC in May (EDT) and 14:00 UTC in January (EST); Berlin shows
    // 15:00 both times (CEST, CET).
    const DueCase cases[] = {
        {"UTC", "", "DUE:20240515T130000Z", wallTime(2024, 5, 15, 15, 0)},
        {"TZID with its VTIMEZONE", newYorkZone, "DUE;TZID=America/New_York:20240515T090000",
         wallTime(2024, 5, 15, 15, 0)},
        {"TZID without VTIMEZONE", "", "DUE;TZID=America/New_York:20240515T090000",
         wallTime(2024, 5, 15, 15, 0)},
        {"TZID without VTIMEZONE in winter", "", "DUE;TZID=America/New_York:20240115T090000",
         wallTime(2024, 1, 15, 15, 0)},
        {"libical's prefixed TZID", "",
         "DUE;TZID=/freeassociation.sourceforge.net/America/New_York:20240515T090000",
         wallTime(2024, 5, 15, 15, 0)},
        {"Windows zone name", "", "DUE;TZID=Eastern Standard Time:20240115T090000",
         wallTime(2024, 1, 15, 15, 0)},
        {"zone of the file's own", customZone, "DUE;TZID=Office time:20240515T123000",
         wallTime(2024, 5, 15, 9, 0)},
        {"floating", "", "DUE:20240515T090000", wallTime(2024, 5, 15, 9, 0)},
        {"unknown TZID, read as floating", "", "DUE;TZID=Nowhere/Special:20240515T090000",
         wallTime(2024, 5, 15, 9, 0)},
        {"a date alone: the end of that day", "", "DUE;VALUE=DATE:20240515",
         wallTime(2024, 5, 15, 23, 59)},
        {"no deadline", "", "", std::nullopt},
    };
    for (const DueCase& due : cases) {
        SCOPED_TRACE(due.name);
        // Adds the newline the table leaves out. Without a deadline the line must vanish
        // altogether, or a blank line would stand inside the VTODO.
        const std::string line = due.due.empty() ? "" : due.due + "\n";
        EXPECT_EQ(onlyTask(calendarWith(due.zones, line), local()).due, due.expected);
    }
}

// The deadline is stored as 09:00 without a zone, so the writer has to put the zone from its
// context into the file for the instant to survive. Read in Berlin, 09:00 EDT is 13:00 UTC and so
// 15:00.
TEST_F(IcalTasksTest, ATaskWrittenInNewYorkShowsItsInstantInBerlin) {
    TaskItem task{.uid = "ny-1", .summary = "Call the office"};
    task.due = wallTime(2024, 5, 15, 9, 0);
    // Declared outside the block so that the text outlives the New York zone and can be read after
    // it.
    std::string text;
    {
        ScopedSystemZone newYork("America/New_York");
        ASSERT_EQ(QTimeZone::systemTimeZoneId(), QByteArray("America/New_York"));
        // The context is the zone in which the task's wall times are meant, followed by the
        // current time in UTC.
        auto written = writeNewTask(task, {QTimeZone::systemTimeZone(), utc(2024, 5, 1, 12, 0)});
        ASSERT_TRUE(written.ok()) << written.error().message;
        text = written.value();
    }
    EXPECT_NE(text.find("DUE;TZID=America/New_York:20240515T090000"), std::string::npos) << text;
    EXPECT_NE(text.find("TZID:America/New_York"), std::string::npos) << "no VTIMEZONE:\n" << text;
    // The inner zone's scope has ended here, so local() must give Berlin again; under New York the
    // result would be 09:00.
    EXPECT_EQ(onlyTask(text, local()).due, wallTime(2024, 5, 15, 15, 0));
}

struct ReminderCase {
    const char* name;
    std::string todoLines;
    std::optional<int> expected;
};

// Takes one TRIGGER line without its newline, so that several alarms can be joined by plain
// concatenation.
std::string alarm(const std::string& trigger) {
    return "BEGIN:VALARM\nACTION:DISPLAY\nDESCRIPTION:Remind\n" + trigger + "\nEND:VALARM\n";
}

// All triggers come down to minutes before 13:00 UTC. Two hours after the 10:00 start is 12:00, so
// 60; the absolute 12:45 gives 15; one day before gives 1440. A trigger without RELATED counts
// from the start, and where the task has none, from the deadline. An alarm five minutes after the
// deadline is passed over and the next one is tried. Without a deadline there is nothing to count
// from.
TEST_F(IcalTasksTest, TheReminderIsTheFirstAlarmAtOrBeforeTheDeadline) {
    const std::string due = "DUE:20240515T130000Z\n";
    const ReminderCase cases[] = {
        {"relative to the end", due + alarm("TRIGGER;RELATED=END:-PT15M"), 15},
        {"at the deadline", due + alarm("TRIGGER;RELATED=END:PT0S"), 0},
        {"relative to the start",
         due + "DTSTART:20240515T100000Z\n" + alarm("TRIGGER;RELATED=START:PT2H"), 60},
        {"relative to a start the task lacks: the deadline", due + alarm("TRIGGER:-PT1H"), 60},
        {"at an absolute time", due + alarm("TRIGGER;VALUE=DATE-TIME:20240515T124500Z"), 15},
        {"after the deadline is no reminder", due + alarm("TRIGGER;RELATED=END:PT5M"),
         std::nullopt},
        {"the first one that is before",
         due + alarm("TRIGGER;RELATED=END:PT5M") + alarm("TRIGGER;RELATED=END:-P1D"), 1440},
        {"no deadline, no reminder", alarm("TRIGGER;RELATED=END:-PT15M"), std::nullopt},
    };
    for (const ReminderCase& reminder : cases) {
        SCOPED_TRACE(reminder.name);
        EXPECT_EQ(onlyTask(calendarWith("", reminder.todoLines), local()).reminderMinutesBefore,
                  reminder.expected);
    }
}

// The flag and the time are separate because a file may say that a task is done without saying
// when.
struct CompletionCase {
    const char* name;
    std::string todoLines;
    bool completed;
    std::optional<UtcTime> completedAt;
};

// Either sign is enough: STATUS:COMPLETED alone gives a done task with no time, and a COMPLETED
// time alone marks the task done as well. A percentage of 40 beside IN-PROCESS leaves the task
// open.
TEST_F(IcalTasksTest, CompletionIsReadFromStatusOrCompletedTime) {
    const CompletionCase cases[] = {
        {"status and time", "STATUS:COMPLETED\nCOMPLETED:20240502T080000Z\n", true,
         utc(2024, 5, 2, 8, 0)},
        {"status alone", "STATUS:COMPLETED\n", true, std::nullopt},
        {"time without status", "COMPLETED:20240502T080000Z\n", true, utc(2024, 5, 2, 8, 0)},
        {"needs action", "STATUS:NEEDS-ACTION\n", false, std::nullopt},
        {"in process with a percentage", "STATUS:IN-PROCESS\nPERCENT-COMPLETE:40\n", false,
         std::nullopt},
    };
    for (const CompletionCase& completion : cases) {
        SCOPED_TRACE(completion.name);
        const TaskItem task = onlyTask(calendarWith("", completion.todoLines), local());
        EXPECT_EQ(task.completed, completion.completed);
        EXPECT_EQ(task.completedAt, completion.completedAt);
    }
}

TEST_F(IcalTasksTest, AnExportYieldsEveryTaskAndItsCalendarName) {
    const std::string text = R"(BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Another app//EN
X-WR-CALNAME:Garden
BEGIN:VEVENT
UID:event-1
DTSTAMP:20240101T000000Z
DTSTART:20240515T100000Z
SUMMARY:A meeting is no task
END:VEVENT
BEGIN:VTODO
UID:todo-1
DTSTAMP:20240101T000000Z
SUMMARY:Water the roses
DESCRIPTION:Both beds\, then the pots
CREATED:20240101T090000Z
LAST-MODIFIED:20240102T090000Z
RRULE:FREQ=WEEKLY;BYDAY=SA
END:VTODO
BEGIN:VTODO
UID:todo-2
DTSTAMP:20240101T000000Z
SUMMARY:Mow the lawn
END:VTODO
BEGIN:VTODO
UID:todo-1
RECURRENCE-ID:20240518T000000Z
DTSTAMP:20240101T000000Z
SUMMARY:Water the roses (moved)
END:VTODO
BEGIN:VJOURNAL
UID:journal-1
DTSTAMP:20240101T000000Z
SUMMARY:A note is no task
END:VJOURNAL
END:VCALENDAR
)";
    auto read = readTasks(text, local());
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(read.value().calendarName, "Garden");
    // Fatal, because the lines below index into the list. They also fix that tasks come in the
    // order of the file.
    ASSERT_EQ(read.value().tasks.size(), 2u);
    const TaskItem& roses = read.value().tasks[0];
    EXPECT_EQ(roses.uid, "todo-1");
    EXPECT_EQ(roses.summary, "Water the roses");
    // The backslash before the comma is iCalendar escaping and must be gone from the text a user
    // sees.
    EXPECT_EQ(roses.description, "Both beds, then the pots");
    EXPECT_EQ(roses.created, utc(2024, 1, 1, 9, 0));
    EXPECT_EQ(roses.lastModified, utc(2024, 1, 2, 9, 0));
    EXPECT_EQ(roses.rrule, "FREQ=WEEKLY;BYDAY=SA");
    EXPECT_EQ(read.value().tasks[1].summary, "Mow the lawn");
    // A missing DESCRIPTION is nullopt, which keeps it apart from a description that is present
    // but empty.
    EXPECT_EQ(read.value().tasks[1].description, std::nullopt);
}

// A failed read has to carry a message. A deadline that can't be parsed fails the read instead of
// quietly giving a task without one, and a VTODO is refused when no VCALENDAR surrounds it.
TEST_F(IcalTasksTest, DamagedFilesAreErrors) {
    const std::pair<const char*, std::string> cases[] = {
        {"no iCalendar at all", "Dear diary, today I did nothing.\n"},
        {"an empty text", ""},
        {"a task without UID",
         "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VTODO\nSUMMARY:Who am I\nEND:VTODO\nEND:VCALENDAR\n"},
        {"a deadline that is no date", calendarWith("", "DUE:next tuesday\n")},
        {"a bare VTODO", "BEGIN:VTODO\nUID:x\nSUMMARY:Alone\nEND:VTODO\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        auto read = readTasks(text, local());
        ASSERT_FALSE(read.ok());
        EXPECT_FALSE(read.error().message.empty());
    }
}

// Fills the optional fields except completedAt and leaves the task open. The semicolon, the commas
// and the line break are there because iCalendar text must escape them, so a round trip shows
// whether writing and reading agree.
TaskItem fullTask() {
    TaskItem task;
    task.uid = "full-1";
    task.summary = "Pay the rent; then, relax";
    task.description = "Line one\nLine two, with a comma";
    task.due = wallTime(2024, 5, 31, 18, 30);
    task.created = utc(2024, 5, 1, 8, 0);
    task.lastModified = utc(2024, 5, 2, 9, 0);
    task.rrule = "FREQ=MONTHLY;BYMONTHDAY=31";
    task.reminderMinutesBefore = 15;
    return task;
}

// Compares whole TaskItems, so a field lost on the way out or back fails the test. The reminder of
// 0 must come back as 0 and not as no reminder. The first and the last task share the identifier
// full-1, so the trace alone doesn't tell those two apart.
TEST_F(IcalTasksTest, NewTasksReadBackAsWritten) {
    TaskItem minimal{.uid = "min-1", .summary = "Just a name"};
    TaskItem completed = fullTask();
    completed.uid = "done-1";
    completed.completed = true;
    completed.completedAt = utc(2024, 5, 3, 7, 0);
    completed.rrule.reset();
    TaskItem atDeadline = fullTask();
    atDeadline.reminderMinutesBefore = 0;
    const IcalWriteContext context{local(), utc(2024, 5, 10, 12, 0)};
    for (const TaskItem& task : {fullTask(), minimal, completed, atDeadline}) {
        SCOPED_TRACE(task.uid);
        auto written = writeNewTask(task, context);
        ASSERT_TRUE(written.ok()) << written.error().message;
        TaskItem expected = task;
        // The writer fills in times the task lacks. The minimal task comes back with both set to
        // 10 May 12:00 UTC, while the others keep their own 1 and 2 May.
        expected.created = task.created.value_or(context.now);
        expected.lastModified = task.lastModified.value_or(context.now);
        EXPECT_EQ(onlyTask(written.value(), local()), expected) << written.value();
    }
}

// Looks at the written properties themselves, because a round trip would also pass if writer and
// reader shared the same mistake about the form.
TEST_F(IcalTasksTest, ANewTaskCarriesTheCalendarFrameAndTheLocalZone) {
    auto written = writeNewTask(fullTask(), {local(), utc(2024, 5, 10, 12, 0)});
    ASSERT_TRUE(written.ok()) << written.error().message;
    // The component pointers taken below point into this tree, so it has to stay alive as long as
    // they are used.
    const Component calendar = parsed(written.value());
    ASSERT_TRUE(calendar);
    EXPECT_EQ(propertyText(calendar.get(), ICAL_VERSION_PROPERTY), "VERSION:2.0");
    EXPECT_NE(propertyText(calendar.get(), ICAL_PRODID_PROPERTY).find("Zephron"),
              std::string::npos);
    icalcomponent* zone =
        icalcomponent_get_first_component(calendar.get(), ICAL_VTIMEZONE_COMPONENT);
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(propertyText(zone, ICAL_TZID_PROPERTY), "TZID:Europe/Berlin");
    icalcomponent* todo = todoOf(calendar);
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(propertyText(todo, ICAL_DUE_PROPERTY), "DUE;TZID=Europe/Berlin:20240531T183000");
    // The stamp is the context's current time and not the task's lastModified, which is 2 May.
    EXPECT_EQ(propertyText(todo, ICAL_DTSTAMP_PROPERTY), "DTSTAMP:20240510T120000Z");
    EXPECT_EQ(propertyText(todo, ICAL_STATUS_PROPERTY), "STATUS:NEEDS-ACTION");
    icalcomponent* reminder = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT);
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(propertyText(reminder, ICAL_ACTION_PROPERTY), "ACTION:DISPLAY");
    EXPECT_EQ(propertyText(reminder, ICAL_TRIGGER_PROPERTY), "TRIGGER;RELATED=END:-PT15M");
    // iCalendar requires a DESCRIPTION in a DISPLAY alarm.
    EXPECT_EQ(countOf(reminder, ICAL_DESCRIPTION_PROPERTY), 1);

    // Unset fields must leave no property behind. With no deadline, no time in the file refers to
    // a local zone, so the VTIMEZONE is left out too.
    TaskItem bare{.uid = "bare-1", .summary = "No description"};
    auto bareText = writeNewTask(bare, {local(), utc(2024, 5, 10, 12, 0)});
    ASSERT_TRUE(bareText.ok());
    const Component bareCalendar = parsed(bareText.value());
    EXPECT_EQ(countOf(todoOf(bareCalendar), ICAL_DESCRIPTION_PROPERTY), 0);
    EXPECT_EQ(countOf(todoOf(bareCalendar), ICAL_DUE_PROPERTY), 0);
    EXPECT_EQ(icalcomponent_get_first_component(bareCalendar.get(), ICAL_VTIMEZONE_COMPONENT),
              nullptr);
}

// The rule is free text in TaskItem, so the writer has to check it. It fails the whole write
// instead of dropping the rule and storing a task that no longer repeats.
TEST_F(IcalTasksTest, ARuleThatIsNoRuleIsAnError) {
    TaskItem task{.uid = "bad-rule", .summary = "Sometimes"};
    task.rrule = "EVERY SECOND TUESDAY";
    EXPECT_FALSE(writeNewTask(task, {local(), utc(2024, 5, 10, 12, 0)}).ok());
}

// A task as another client wrote it: its own property, categories, a priority, a start, a deadline
// in New York time, and two alarms.
std::string otherClientsTask() {
    // The deadline is 13:00 UTC and the first alarm 12:30 UTC, so the reminder reads as 30
    // minutes. The audio alarm a day earlier comes second and is not the one the program takes.
    return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Other//EN\n" + std::string(newYorkZone) +
           R"(BEGIN:VTODO
UID:other-1
DTSTAMP:20240301T120000Z
CREATED:20240301T120000Z
LAST-MODIFIED:20240301T120000Z
SEQUENCE:4
SUMMARY:Buy milk
DUE;TZID=America/New_York:20240515T090000
STATUS:NEEDS-ACTION
PRIORITY:3
CATEGORIES:errands,home
X-OTHER-CLIENT:kept by every client
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Buy milk
TRIGGER;VALUE=DATE-TIME:20240515T123000Z
END:VALARM
BEGIN:VALARM
ACTION:AUDIO
TRIGGER;RELATED=END:-P1D
END:VALARM
END:VTODO
END:VCALENDAR
)";
}

// Leaves out the first alarm's trigger, because a changed reminder rewrites it. A fatal failure in
// here ends only this helper, and the calling test goes on.
void expectOtherClientsPartsKept(const std::string& text) {
    const Component calendar = parsed(text);
    ASSERT_TRUE(calendar);
    icalcomponent* todo = todoOf(calendar);
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(propertyText(todo, ICAL_PRIORITY_PROPERTY), "PRIORITY:3");
    EXPECT_EQ(allValues(todo, ICAL_CATEGORIES_PROPERTY), "errands,home");
    EXPECT_EQ(propertyText(todo, ICAL_X_PROPERTY), "X-OTHER-CLIENT:kept by every client");
    EXPECT_EQ(icalcomponent_count_components(todo, ICAL_VALARM_COMPONENT), 2);
    // The first call also sets the position from which the next one moves on, so it is needed even
    // though its result is overwritten at once.
    icalcomponent* second = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT);
    second = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(propertyText(second, ICAL_ACTION_PROPERTY), "ACTION:AUDIO");
    EXPECT_EQ(propertyText(second, ICAL_TRIGGER_PROPERTY), "TRIGGER;RELATED=END:-P1D");
}

// Both updates start from the same base text and not from each other, so the second isn't affected
// by the rename.
TEST_F(IcalTasksTest, AnUpdateChangesOnlyWhatChangedAndKeepsTheOtherClientsParts) {
    const std::string base = otherClientsTask();
    const TaskItem before = onlyTask(base, local());
    EXPECT_EQ(before.due, wallTime(2024, 5, 15, 15, 0));
    EXPECT_EQ(before.reminderMinutesBefore, 30);

    // A new name only: the deadline keeps its zone and form, the alarms their triggers.
    TaskItem renamed = before;
    renamed.summary = "Buy oat milk";
    auto text = updateTask(base, renamed, {local(), utc(2024, 5, 10, 12, 0)});
    ASSERT_TRUE(text.ok()) << text.error().message;
    expectOtherClientsPartsKept(text.value());
    const Component renamedCalendar = parsed(text.value());
    icalcomponent* todo = todoOf(renamedCalendar);
    EXPECT_EQ(propertyText(todo, ICAL_DUE_PROPERTY), "DUE;TZID=America/New_York:20240515T090000");
    // The base has SEQUENCE:4, and an update raises it by one so that other clients can tell the
    // newer version.
    EXPECT_EQ(propertyText(todo, ICAL_SEQUENCE_PROPERTY), "SEQUENCE:5");
    EXPECT_EQ(propertyText(todo, ICAL_DTSTAMP_PROPERTY), "DTSTAMP:20240510T120000Z");
    EXPECT_EQ(propertyText(todo, ICAL_LASTMODIFIED_PROPERTY), "LAST-MODIFIED:20240510T120000Z");
    EXPECT_EQ(propertyText(icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT),
                           ICAL_TRIGGER_PROPERTY),
              "TRIGGER;VALUE=DATE-TIME:20240515T123000Z");
    TaskItem expected = renamed;
    // The renamed task still holds the time read from the base, 1 March, and in that case the
    // update writes the context's current time.
    expected.lastModified = utc(2024, 5, 10, 12, 0);
    EXPECT_EQ(onlyTask(text.value(), local()), expected);

    // Everything the program owns changed at once.
    TaskItem changed = before;
    changed.summary = "Buy milk and bread";
    changed.description = "From the corner shop";
    changed.due = wallTime(2024, 5, 16, 10, 0);
    changed.completed = true;
    changed.completedAt = utc(2024, 5, 9, 7, 0);
    changed.rrule = "FREQ=WEEKLY";
    // The first alarm moves from 30 to 10 minutes before the deadline. It is replaced and not
    // added to, so the count of two alarms still holds.
    changed.reminderMinutesBefore = 10;
    // A time that differs from the base's is the caller's own and is kept: 9 May 07:00 comes back,
    // not the context's 10 May 12:00.
    changed.lastModified = utc(2024, 5, 9, 7, 0);
    auto changedText = updateTask(base, changed, {local(), utc(2024, 5, 10, 12, 0)});
    ASSERT_TRUE(changedText.ok()) << changedText.error().message;
    expectOtherClientsPartsKept(changedText.value());
    EXPECT_EQ(onlyTask(changedText.value(), local()), changed) << changedText.value();
}

// Clearing a field in the TaskItem must remove its property from the text, since leaving the old
// line would bring the value back at the next read.
TEST_F(IcalTasksTest, UpdatesUndoCompletionAndRemoveWhatWasCleared) {
    const std::string base =
        calendarWith("",
                     "STATUS:COMPLETED\nCOMPLETED:20240502T080000Z\nPERCENT-COMPLETE:100\n"
                     "DESCRIPTION:Old notes\nDUE;VALUE=DATE:20240515\nRRULE:FREQ=DAILY\n" +
                         alarm("TRIGGER;RELATED=END:-PT15M"));
    // The date alone reads as 15 May 23:59. That value is passed back unchanged, so the update has
    // to notice that it equals what the base gives, or the date would turn into a time.
    TaskItem task = onlyTask(base, local());
    task.completed = false;
    task.completedAt.reset();
    task.description.reset();
    task.rrule.reset();
    task.reminderMinutesBefore.reset();
    auto text = updateTask(base, task, {local(), utc(2024, 5, 10, 12, 0)});
    ASSERT_TRUE(text.ok()) << text.error().message;
    const Component calendar = parsed(text.value());
    icalcomponent* todo = todoOf(calendar);
    EXPECT_EQ(propertyText(todo, ICAL_STATUS_PROPERTY), "STATUS:NEEDS-ACTION");
    // PERCENT-COMPLETE goes together with COMPLETED, because a remaining 100 would contradict the
    // NEEDS-ACTION status.
    for (icalproperty_kind gone : {ICAL_COMPLETED_PROPERTY, ICAL_PERCENTCOMPLETE_PROPERTY,
                                   ICAL_DESCRIPTION_PROPERTY, ICAL_RRULE_PROPERTY}) {
        EXPECT_EQ(countOf(todo, gone), 0) << icalproperty_kind_to_string(gone);
    }
    EXPECT_EQ(icalcomponent_count_components(todo, ICAL_VALARM_COMPONENT), 0);
    // The whole-day deadline was not touched, so it stays a date.
    EXPECT_EQ(propertyText(todo, ICAL_DUE_PROPERTY), "DUE;VALUE=DATE:20240515");
}

// The task is looked up by its identifier. The copy holds only other-1, so an update for not-there
// fails instead of adding a task, and text that is no calendar fails as well.
TEST_F(IcalTasksTest, AnUpdateNeedsTheTaskInTheCopy) {
    TaskItem stranger{.uid = "not-there", .summary = "Lost"};
    EXPECT_FALSE(updateTask(otherClientsTask(), stranger, {local(), utc(2024, 5, 10, 12, 0)}).ok());
    EXPECT_FALSE(updateTask("garbage", stranger, {local(), utc(2024, 5, 10, 12, 0)}).ok());
}

}  // namespace
}  // namespace zephron::sync
