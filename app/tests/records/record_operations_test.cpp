// The operations that change records, as the change stream, the deletion traces and the undo
// history see them: one notification per record with its states before and after; a deletion
// leaves a trace that its undo takes away and that is pruned after sixty days; a change from
// elsewhere is not the user's to undo, and an undo that would overwrite it writes nothing.

#include <gtest/gtest.h>
#include <zorv/zorv.h>

#include <QSignalSpy>
#include <vector>

#include "features/boxes/username.h"
#include "features/quotes/data/quote_operations.h"
#include "features/tags/data/tag_operations.h"
#include "records/deletion_traces.h"
#include "records/record_changes.h"
#include "store_fixture.h"

namespace zephron {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const LocalDateTime kNow = LocalDateTime{local_days{year{2024} / May / 13}} + 14h + 30min;

// The context of a change at `now`, its identifiers counted through the test.
ChangeContext at(LocalDateTime now, ChangeOrigin origin = ChangeOrigin::User) {
    // Static, so the count goes on from one test to the next within a run. The tests therefore
    // take identifiers from the records and do not expect a certain number.
    static int made = 0;
    return ChangeContext{now, origin, [] { return "id-" + std::to_string(++made); }};
}

// Adds the "user" box to the store and collects the notifications in told_, which a test empties
// before a step it wants to look at alone.
class RecordOperationsTest : public storetest::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
        // listening_ is the receiver of the connection, which ends when that object is destroyed,
        // so a change told in a later test does not reach a fixture that is gone.
        QObject::connect(&recordChanges(), &RecordChanges::changed, &listening_,
                         [this](const RecordChange& change) { told_.push_back(change); });
    }

    void TearDown() override {
        // The history is shared by the tests in the process, and one of them lowers its budget.
        changeHistory().setBudget(kHistoryBudget);
        StoreTest::TearDown();
    }

    // The null tag makes addTask create one for the first task; the second task goes into that
    // tag. settle comes before clear so that both notifications have arrived when told_ is
    // emptied. The undo history is left as it is, so a test that asks canUndo empties it first.
    std::shared_ptr<TagModel> tagWithTasks() {
        const TagOutcome made = addTask(nullptr, "Garden", "rath", {.title = "Sow"}, at(kNow));
        addTask(made.tag, "Garden", "rath", {.title = "Water", .description = "daily"}, at(kNow));
        storetest::settle();
        told_.clear();
        return made.tag;
    }

    QObject listening_;
    std::vector<RecordChange> told_;
};

TEST_F(RecordOperationsTest, EachChangeIsToldOncePerRecordWithItsStatesBeforeAndAfter) {
    const TagOutcome made = addTask(nullptr, "Garden", "rath", {.title = "Sow"}, at(kNow));
    storetest::settle();
    ASSERT_EQ(told_.size(), 1u) << "the tag made with its first task is one record";
    EXPECT_EQ(told_[0].kind, RecordChangeKind::Added);
    EXPECT_EQ(told_[0].box, "tags");
    EXPECT_EQ(told_[0].uid, made.tag->uid);
    EXPECT_EQ(told_[0].tagBefore(), nullptr);
    ASSERT_NE(told_[0].tagAfter(), nullptr);
    ASSERT_EQ(told_[0].tagAfter()->tasks.size(), 1u);
    EXPECT_FALSE(told_[0].tagAfter()->tasks[0]->uid.empty());
    EXPECT_EQ(told_[0].tagAfter()->tasks[0]->modifiedAt, changeTimeAt(kNow));

    told_.clear();
    ASSERT_TRUE(completeTask(*made.tag, *made.tag->tasks[0], at(kNow + 1h)));
    storetest::settle();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0].kind, RecordChangeKind::Changed);
    // The state before has to be separate from the state after: if both were the live tag, the
    // task would show as done on both sides.
    EXPECT_FALSE(told_[0].tagBefore()->tasks[0]->isDone);
    EXPECT_TRUE(told_[0].tagAfter()->tasks[0]->isDone);
    EXPECT_EQ(told_[0].tagAfter()->tasks[0]->uid, told_[0].tagBefore()->tasks[0]->uid)
        << "a task marked done keeps its identifier";

    told_.clear();
    ASSERT_TRUE(changeHistory().undo());
    storetest::settle();
    ASSERT_EQ(told_.size(), 1u) << "an undo is told too";
    EXPECT_TRUE(told_[0].tagBefore()->tasks[0]->isDone);
    EXPECT_FALSE(told_[0].tagAfter()->tasks[0]->isDone);

    told_.clear();
    saveUsername("Ben", at(kNow));
    storetest::settle();
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0].box, "user");
    // The name is not a tag, so its state is held as a plain value. std::get throws if the variant
    // holds anything else.
    EXPECT_EQ(std::get<zorv::Value>(told_[0].after).asString(), "Ben");
}

TEST_F(RecordOperationsTest, ADeletionLeavesATraceThatItsUndoTakesAway) {
    const std::shared_ptr<TagModel> tag = tagWithTasks();
    // The identifiers are copied before the deletion, which takes the task out of the tag.
    const std::string sow = tag->tasks[0]->uid;
    const std::string water = tag->tasks[1]->uid;
    deleteTask(*tag, *tag->tasks[0], at(kNow + 1h));
    storetest::settle();
    const std::optional<DeletionTrace> trace = deletionTrace(sow);
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->kind, DeletedKind::Task);
    EXPECT_EQ(trace->tagUid, tag->uid);
    EXPECT_EQ(trace->deletedAt, changeTimeAt(kNow + 1h));

    ASSERT_TRUE(changeHistory().undo());
    storetest::settle();
    EXPECT_FALSE(deletionTrace(sow)) << "undoing the deletion removes its trace";

    deleteTag(*tag, at(kNow + 2h));
    storetest::settle();
    const std::optional<DeletionTrace> tagTrace = deletionTrace(tag->uid);
    ASSERT_TRUE(tagTrace);
    EXPECT_EQ(tagTrace->kind, DeletedKind::Tag);
    // The undo has put Sow back in first place, so the trace of the tag lists both tasks in their
    // old order.
    EXPECT_EQ(tagTrace->taskUids, (std::vector<std::string>{sow, water}));

    saveQuote(
        nullptr, "Be kind", [] { return std::string("assets/alien1.png"); }, at(kNow));
    const std::string quote = Boxes::getQuotes().getAt(0)->uid;
    deleteQuote(*Boxes::getQuotes().getAt(0), at(kNow + 30 * 24h));
    storetest::settle();
    ASSERT_TRUE(deletionTrace(quote));

    // Sixty days after the tag's deletion, and before the quote's.
    waitOnEventLoop(pruneDeletionTraces(changeTimeAt(kNow + 2h + 60 * 24h + 1min)));
    // The tag was deleted on 13 May at 16:30 and the pruning is set at 12 July, 16:31, so its
    // trace is sixty days and one minute old and goes. The quote's trace, from 12 June at 14:30,
    // is about thirty days old and stays.
    EXPECT_FALSE(deletionTrace(tag->uid));
    EXPECT_TRUE(deletionTrace(quote));
}

TEST_F(RecordOperationsTest, AChangeFromElsewhereIsNotTheUsersToUndoAndNotOverwrittenByAnUndo) {
    const std::shared_ptr<TagModel> tag = tagWithTasks();
    changeHistory().clear();
    saveTag(tag, "Yard", "rath", at(kNow + 1h, ChangeOrigin::Elsewhere));
    storetest::settle();
    EXPECT_FALSE(changeHistory().canUndo()) << "a change from elsewhere is not recorded";
    ASSERT_EQ(told_.size(), 1u) << "but it is told";
    EXPECT_EQ(told_[0].origin, ChangeOrigin::Elsewhere);

    // The user renames the tag, sync renames it again, and the user asks to undo.
    saveTag(tag, "Backyard", "rath", at(kNow + 2h));
    saveTag(tag, "Allotment", "rath", at(kNow + 3h, ChangeOrigin::Elsewhere));
    storetest::settle();
    QSignalSpy refused(&changeHistory(), &ChangeHistory::notStoredAnyMore);
    // The user's change went from "Yard" to "Backyard". The undo finds "Allotment" where it
    // expects "Backyard", so it returns false and leaves the tag alone.
    EXPECT_FALSE(changeHistory().undo());
    storetest::settle();
    EXPECT_EQ(tag->tagName, "Allotment") << "what sync wrote stays";
    ASSERT_EQ(refused.count(), 1);
    // The second argument names the side the call wanted to bring back, which for an undo is the
    // state before.
    EXPECT_EQ(refused.at(0).at(1).value<ChangeSide>(), ChangeSide::Before);
    EXPECT_FALSE(changeHistory().canUndo()) << "the change that cannot be undone is forgotten";
}

TEST_F(RecordOperationsTest, TheHistoryForgetsItsOldestChangesBeyondItsMemoryOnly) {
    // A budget the size of some twenty changes of this tag.
    changeHistory().setBudget(std::size_t{1} << 20);
    std::vector<std::shared_ptr<TaskModel>> tasks;
    // The tasks make a recorded change of this tag large, so 40 renames go beyond the budget
    // although only the name differs.
    for (int i = 0; i < 2000; ++i) tasks.push_back(storetest::makeTask("none"));
    auto big = storetest::makeTag("Big", std::move(tasks));
    addTag(big);
    constexpr int kRenames = 40;
    for (int i = 1; i <= kRenames; ++i) {
        ASSERT_FALSE(saveTag(big, "Big " + std::to_string(i), "rath", at(kNow)).refusal);
    }
    storetest::settle();
    int undone = 0;
    while (changeHistory().undo()) ++undone;
    storetest::settle();
    EXPECT_GT(undone, 3) << "the latest changes of a large tag can be undone";
    EXPECT_LT(undone, kRenames) << "every change of a large tag is kept";
    // With 20 steps undone, for example, the last one took back the rename to "Big 21" and left
    // "Big 20", which is 40 - 20. A gap in the kept steps would leave another number.
    EXPECT_EQ(Boxes::getTags().getAt(0)->tagName, "Big " + std::to_string(kRenames - undone))
        << "the steps kept are the latest, in order";
    changeHistory().clear();

    // The lowered budget is still in force. A thousand small changes fit into it, which shows that
    // the limit is on size and not on the number of steps.
    for (int i = 1; i <= 1000; ++i) saveUsername("Ann " + std::to_string(i), at(kNow));
    int small = 0;
    while (changeHistory().undo()) ++small;
    EXPECT_EQ(small, 1000) << "small changes are all kept";
}

TEST_F(RecordOperationsTest, TasksFromElsewhereAreOneChangeOfTheirTagWithItsPendingCountKept) {
    const std::shared_ptr<TagModel> tag = tagWithTasks();
    changeHistory().clear();
    // fields() carries the identifier along, so sowDone still names a task the tag has. The copy
    // of Water becomes a new task because its identifier is replaced.
    TaskModel::Fields sowDone = tag->tasks[0]->fields();
    sowDone.isDone = true;
    sowDone.deadline = "none";
    TaskModel::Fields arriving = tag->tasks[1]->fields();
    arriving.uid = "from-the-phone";
    arriving.title = "Weed";
    putTasks(*tag, {sowDone, arriving}, at(kNow + 1h, ChangeOrigin::Elsewhere));
    storetest::settle();

    // Water is not in the list and stays: putTasks does not remove the tasks it is not given.
    ASSERT_EQ(tag->tasks.size(), 3u) << "a known identifier is changed in place, a new one added";
    EXPECT_TRUE(tag->tasks[0]->isDone);
    EXPECT_EQ(tag->tasks[2]->uid, "from-the-phone");
    // Sow and Water were pending, so the count goes 2 - 1 + 1 = 2.
    EXPECT_EQ(tag->pendingCount, 2) << "one task done, one more pending";
    ASSERT_EQ(told_.size(), 1u) << "one change of the tag for every task that came";
    EXPECT_EQ(told_[0].origin, ChangeOrigin::Elsewhere);
    EXPECT_FALSE(changeHistory().canUndo());
}

}  // namespace
}  // namespace zephron
