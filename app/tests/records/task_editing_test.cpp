// Changing a task after it is made: editing its fields or moving it to another tag, reopening
// it, and marking a repeating task done, which adds its next occurrence. Each is one change that
// one undo takes back whole.

#include <gtest/gtest.h>
#include <zorv/zorv.h>

#include <string>

#include "features/boxes/boxes.h"
#include "features/tags/data/tag_operations.h"
#include "records/change_history.h"
#include "scoped_system_zone.h"
#include "store_fixture.h"

namespace zephron {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Without a time this is midnight: at(2024, 5, 22) is the very start of 22 May, and at(2024, 5,
// 13, 14, 30) is half past two in the afternoon.
LocalDateTime at(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return LocalDateTime{local_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min};
}

// The cases rely on where this lies: a deadline on 20 May is still ahead of it, one on 12 May has
// passed.
const LocalDateTime kNow = at(2024, 5, 13, 14, 30);

ChangeContext contextAt(LocalDateTime now) {
    // One counter serves all contexts, so identifiers go on counting from one change to the next.
    // Started anew in each context, they could give two tasks the same uid, and the checks that
    // compare uids would mean nothing.
    static int made = 0;
    return ChangeContext{now, ChangeOrigin::User, [] { return "id-" + std::to_string(++made); }};
}

PickedDeadline picked(std::string date, std::string time) {
    return PickedDeadline{std::move(date), std::move(time)};
}

class TaskEditingTest : public storetest::StoreTest {
  protected:
    // A tag "Home" holding the pending task "Rent" due on `deadline`, repeating by `repeat`.
    std::shared_ptr<TagModel> homeWith(PickedDeadline deadline,
                                       std::optional<std::string> repeat = std::nullopt,
                                       LocalDateTime now = kNow) {
        // The description and the reminder are filled in so that a later test can see them carried
        // over to the next occurrence.
        NewTask rent{.title = "Rent",
                     .deadline = std::move(deadline),
                     .description = "to the landlord",
                     .repeat = std::move(repeat),
                     .remindBefore = 60};
        // With null for the tag, addTask makes a new one, even when an earlier round of a loop has
        // already made a "Home".
        const TagOutcome made = addTask(nullptr, "Home", "rath", rent, contextAt(now));
        // This has to be an EXPECT: a GoogleTest ASSERT returns without a value, which a function
        // with a result does not allow.
        EXPECT_FALSE(made.refusal);
        storetest::settle();
        return made.tag;
    }

    // The tag as its box holds it now.
    static std::shared_ptr<TagModel> stored(const TagModel& tag) {
        // Looks the tag up by its key, so the tag must already have been added to its box.
        return Boxes::getTags().get(*tag.key());
    }
};

TEST_F(TaskEditingTest, AnEditKeepsTheTaskItsIdentifierAndOneUndoTakesItBack) {
    const auto home = homeWith(picked("2024-05-20", "09:00"));
    // A copy, not another pointer to the task: if the edit changes the object in place, a pointer
    // would compare the task with itself.
    const TaskModel before = *home->tasks[0];

    NewTask edited{.title = "Pay rent",
                   .deadline = picked("2024-05-21", "10:00"),
                   .repeat = "FREQ=MONTHLY",
                   .remindBefore = 15};
    // editTask returns the refusal, so an empty result means the edit was accepted. Naming the
    // same tag as source and target edits the task where it is.
    ASSERT_FALSE(editTask(*home, *home->tasks[0], *home, edited, contextAt(kNow + 1h)));
    storetest::settle();
    const auto after = stored(*home)->tasks.at(0);
    EXPECT_EQ(after->title, "Pay rent");
    EXPECT_EQ(after->deadline, "2024-05-21 10:00");
    // The edit gives no description, and the old one is not kept: the field falls back to "none".
    EXPECT_EQ(after->description, "none");
    EXPECT_EQ(after->repeat, "FREQ=MONTHLY");
    EXPECT_EQ(after->remindBefore, 15);
    EXPECT_EQ(after->uid, before.uid);
    EXPECT_EQ(after->createdAt, before.createdAt);
    // Only the time of modification follows the edit, made one hour after kNow; the uid and the
    // creation time stay.
    EXPECT_EQ(after->modifiedAt, changeTimeAt(kNow + 1h));
    EXPECT_EQ(stored(*home)->pendingCount, 1);

    ASSERT_TRUE(changeHistory().undo());
    storetest::settle();
    EXPECT_EQ(stored(*home)->tasks.at(0)->title, "Rent");
    EXPECT_EQ(stored(*home)->tasks.at(0)->deadline, "2024-05-20 09:00");
}

TEST_F(TaskEditingTest, AnEditIsRefusedAsAddIs) {
    const struct {
        const char* what;
        NewTask edited;
        LocalDateTime now;
        // Empty where the edit must be accepted. A past deadline is refused only when the edit
        // sets it: 12 May is refused on 13 May, while the untouched 20 May still passes on 22 May.
        std::optional<TagRefusal> refusal;
    } cases[] = {
        {"an empty title", {.deadline = picked("2024-05-20", "09:00")}, kNow, TagRefusal::NoTask},
        {"a new deadline already passed",
         {.title = "Rent", .deadline = picked("2024-05-12", "09:00")},
         kNow,
         TagRefusal::DeadlinePassed},
        {"a repeat without a deadline",
         {.title = "Rent", .repeat = "FREQ=DAILY"},
         kNow,
         TagRefusal::RepeatNeedsDeadline},
        {"the unchanged deadline, passed since",
         {.title = "Rent, paid", .deadline = picked("2024-05-20", "09:00")},
         at(2024, 5, 22),
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case gets its own tag, so an accepted edit cannot change what the next case starts
        // from.
        const auto home = homeWith(picked("2024-05-20", "09:00"));
        EXPECT_EQ(editTask(*home, *home->tasks[0], *home, c.edited, contextAt(c.now)), c.refusal)
            << c.what;
        storetest::settle();
        // A refused edit must leave the stored task alone, so the title is still "Rent" there.
        EXPECT_EQ(stored(*home)->tasks.at(0)->title, c.refusal ? "Rent" : c.edited.title) << c.what;
    }
}

TEST_F(TaskEditingTest, AMovedTaskLeavesOneTagForTheOtherWithBothCountsInOneUndo) {
    const auto home = homeWith(picked("2024-05-20", "09:00"));
    const TagOutcome work = addTask(nullptr, "Work", "rath", {.title = "Mail"}, contextAt(kNow));
    storetest::settle();
    // Taken before the move, because the task is no longer in this tag afterwards.
    const std::string uid = home->tasks[0]->uid;

    ASSERT_FALSE(editTask(*home, *home->tasks[0], *work.tag,
                          {.title = "Rent", .deadline = picked("2024-05-20", "09:00")},
                          contextAt(kNow)));
    storetest::settle();
    EXPECT_TRUE(stored(*home)->tasks.empty());
    EXPECT_EQ(stored(*home)->pendingCount, 0);
    ASSERT_EQ(stored(*work.tag)->tasks.size(), 2u);
    // The moved task goes to the end of the other tag, after "Mail", and keeps its uid.
    EXPECT_EQ(stored(*work.tag)->tasks[1]->uid, uid);
    EXPECT_EQ(stored(*work.tag)->pendingCount, 2);

    // The move changed two tags, yet a single undo has to restore the lists and the counts of
    // both.
    ASSERT_TRUE(changeHistory().undo());
    storetest::settle();
    EXPECT_EQ(stored(*home)->tasks.size(), 1u);
    EXPECT_EQ(stored(*home)->pendingCount, 1);
    EXPECT_EQ(stored(*work.tag)->tasks.size(), 1u);
    EXPECT_EQ(stored(*work.tag)->pendingCount, 1);
}

TEST_F(TaskEditingTest, AReopenedTaskIsPendingAgainWithoutADeadline) {
    const auto home = homeWith(picked("2024-05-20", "09:00"));
    ASSERT_TRUE(completeTask(*home, *home->tasks[0], contextAt(kNow)));
    storetest::settle();
    ASSERT_TRUE(reopenTask(*home, *home->tasks[0], contextAt(kNow)));
    storetest::settle();
    const auto reopened = stored(*home)->tasks.at(0);
    EXPECT_FALSE(reopened->isDone);
    // Reopening does not bring back the deadline of 20 May that the task had before it was done.
    EXPECT_EQ(reopened->deadline, "none");
    EXPECT_EQ(stored(*home)->pendingCount, 1);
    // Returning false also means nothing was recorded, so the undo below takes back the reopening
    // itself.
    EXPECT_FALSE(reopenTask(*home, *reopened, contextAt(kNow))) << "a pending task stays as it is";

    ASSERT_TRUE(changeHistory().undo());
    storetest::settle();
    EXPECT_TRUE(stored(*home)->tasks.at(0)->isDone);
    EXPECT_EQ(stored(*home)->pendingCount, 0);
}

TEST_F(TaskEditingTest, ARepeatingTaskMarkedDoneIsFollowedByItsNextOccurrence) {
    // Fixes the zone so that the machine's own zone and its clock changes cannot shift the
    // expected times.
    const zonetest::ScopedSystemZone zone("UTC");
    // BYSETPOS=-1 takes the last of the listed days that the month has: February 2024 has 28 and
    // 29, so 29; February 2025 only 28. In the daily case 22 May 09:00 is already past at 10:00,
    // so the next is 23 May, and the missed days add no tasks.
    const struct {
        const char* what;
        PickedDeadline deadline;
        const char* repeat;
        LocalDateTime doneAt;
        const char* next;
    } cases[] = {
        {"monthly on 31 January, in a leap year", picked("2024-01-31", "09:00"),
         "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1", at(2024, 1, 20), "2024-02-29 09:00"},
        {"monthly on 31 January", picked("2025-01-31", "09:00"),
         "FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1", at(2025, 1, 20), "2025-02-28 09:00"},
        {"daily, done three weeks late: one next, ahead", picked("2024-05-01", "09:00"),
         "FREQ=DAILY", at(2024, 5, 22, 10), "2024-05-23 09:00"},
    };
    for (const auto& c : cases) {
        // The tasks are made on 1 January 2024, before every deadline in the table; at kNow two of
        // them would already have passed.
        const auto home = homeWith(c.deadline, c.repeat, at(2024, 1, 1));
        ASSERT_TRUE(completeTask(*home, *home->tasks[0], contextAt(c.doneAt))) << c.what;
        storetest::settle();
        const auto tag = stored(*home);
        ASSERT_EQ(tag->tasks.size(), 2u) << c.what;
        EXPECT_TRUE(tag->tasks[0]->isDone) << c.what;
        const auto next = tag->tasks[1];
        EXPECT_FALSE(next->isDone) << c.what;
        EXPECT_EQ(next->deadline, c.next) << c.what;
        EXPECT_EQ(next->title, "Rent") << c.what;
        EXPECT_EQ(next->description, "to the landlord") << c.what;
        EXPECT_EQ(next->repeat, c.repeat) << c.what;
        EXPECT_EQ(next->remindBefore, 60) << c.what;
        EXPECT_NE(next->uid, tag->tasks[0]->uid) << c.what;
        // The finished task leaves the count and its successor enters it, so it stays at 1.
        EXPECT_EQ(tag->pendingCount, 1) << c.what;

        // Marking done and adding the successor are one change: one undo removes the new task and
        // reopens the old one.
        ASSERT_TRUE(changeHistory().undo()) << c.what;
        storetest::settle();
        ASSERT_EQ(stored(*home)->tasks.size(), 1u) << c.what;
        EXPECT_FALSE(stored(*home)->tasks[0]->isDone) << c.what;
    }
}

}  // namespace
}  // namespace zephron
