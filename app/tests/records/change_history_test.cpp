// The change history: every change the user makes to tags, tasks, quotes and the username can be
// undone and redone, and each box then holds exactly what it held, as its file tells after the
// store is opened again.

#include "records/change_history.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "features/menu/ui/change_username.h"
#include "features/quotes/ui/add_quote.h"
#include "features/tags/ui/tag_editor_state.h"
#include "platform/file.h"
#include "records/box_listener.h"
#include "records/recorded_change.h"
#include "store_fixture.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_text_field.h"
#include "uikit/field_dialog.h"
#include "uikit/manual_clock.h"
#include "uikit/random_source.h"

namespace zephron {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Where the test clock starts: after the creation times that seed() uses and before its deadline
// of 20 May, so that task is still ahead.
const LocalDateTime kNow = LocalDateTime{local_days{year{2024} / May / 13}} + hours{14};

// Every entry of the boxes "tags", "quotes" and "user", field by field, in key order.
std::string contents() {
    std::ostringstream out;
    for (const auto& tag : Boxes::getTags().values()) {
        // The key is part of the text, so a record that came back from an undo under another key
        // would count as a difference.
        out << "tag " << tag->key()->toString() << ": " << tag->tagName << " | " << tag->createdAt
            << " | " << tag->glowImage << " | " << tag->borderImage << " | " << tag->pendingCount
            << "\n";
        for (const auto& task : tag->tasks) {
            out << "  task: " << task->title << " | " << task->deadlineText() << " | "
                << task->descriptionText() << " | " << task->createdAt << " | " << task->isDone
                << "\n";
        }
    }
    for (const auto& quote : Boxes::getQuotes().values()) {
        out << "quote " << quote->key()->toString() << ": " << quote->quoteText << " | "
            << quote->image << " | " << quote->editedAt << "\n";
    }
    const auto user = zorv::Zorv().box<zorv::Value>("user");
    // A missing name, a stored null and a text are told apart, because undoing the first name ever
    // set must remove the entry, not leave a null in it.
    if (!user.containsKey("name")) {
        out << "no name\n";
    } else if (user.get("name").isNull()) {
        out << "name null\n";
    } else {
        out << "name " << user.get("name").asString() << "\n";
    }
    return out.str();
}

// The boxes as their files hold them: closed and opened again.
std::string contentsOnDisk() {
    // Writes still under way are waited for before the boxes are closed, so callers need no
    // settle() of their own. Afterwards tests fetch records anew with tagAt() or quoteAt(), as the
    // boxes have been filled from their files again.
    storetest::settle();
    for (const char* name : {"tags", "quotes", "user"}) {
        waitOnEventLoop(zorv::Zorv().getBoxWithoutCheckInternal(name)->close());
    }
    waitOnEventLoop(zorv::Zorv().openBox<TagModel>("tags"));
    waitOnEventLoop(zorv::Zorv().openBox<QuotesModel>("quotes"));
    waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    return contents();
}

// The index is a position in the box, not a key, so deleting a record moves the later ones down by
// one.
std::shared_ptr<TagModel> tagAt(std::size_t index) { return Boxes::getTags().getAt(index); }

// Empties the boxes "tags" and "quotes".
void removeAllRecords() {
    while (!Boxes::getTags().isEmpty()) waitOnEventLoop(tagAt(0)->deleteFromBox());
    while (!Boxes::getQuotes().isEmpty()) {
        waitOnEventLoop(Boxes::getQuotes().getAt(0)->deleteFromBox());
    }
}
std::shared_ptr<QuotesModel> quoteAt(std::size_t index) { return Boxes::getQuotes().getAt(index); }

// The features' own actions, as their buttons run them.
namespace act {

TagEditorState editorOn(std::shared_ptr<TagModel> tag) {
    TagEditorState state;
    // The name is copied out before the tag is moved into the state, since the move leaves `tag`
    // null. Without a tag the name stays empty, as in an editor opened for a new one.
    if (tag) state.nameInput = QString::fromStdString(tag->tagName);
    state.tag = std::move(tag);
    return state;
}

void addTask(std::shared_ptr<TagModel> tag, const QString& title, const QString& date = {}) {
    TagEditorState state = editorOn(std::move(tag));
    // Without a tag the action creates one, which needs a name. With a tag its own name stays in
    // the field, so adding a task does not rename it.
    if (!state.tag) state.nameInput = QStringLiteral("Errands");
    state.taskInput = title;
    if (!date.isEmpty()) state.pickedDate = date;
    // A returned value means that the action was turned down. The assertion ends this helper
    // alone, not the test that called it.
    ASSERT_FALSE(zephron::addTask(state).has_value());
}
void saveTag(std::shared_ptr<TagModel> tag, const QString& name) {
    TagEditorState state = editorOn(std::move(tag));
    // Replaces the name that editorOn() filled in: with a tag this renames it, without one it
    // creates a tag of that name.
    state.nameInput = name;
    ASSERT_FALSE(zephron::saveTag(state).has_value());
}
void deleteTag(std::shared_ptr<TagModel> tag) {
    TagEditorState state = editorOn(std::move(tag));
    zephron::deleteTag(state);
}
void markDone(std::shared_ptr<TagModel> tag, std::size_t task) {
    // The parameter shares ownership of the tag, so the references passed on stay good while the
    // action runs. A position beyond the list throws from at().
    markTaskDone(*tag, *tag->tasks.at(task));
}
void deleteTask(std::shared_ptr<TagModel> tag, std::size_t task) {
    zephron::deleteTask(*tag, *tag->tasks.at(task));
}
void saveQuote(std::shared_ptr<QuotesModel> quote, const QString& text) {
    const auto dialog = quoteDialog(std::move(quote));
    dialog->field()->setText(text);
    // click() runs the dialog's handler before it returns, so the change is made by then, but its
    // write may still be under way until settle().
    dialog->saveButton()->click();
}
void deleteQuote(std::shared_ptr<QuotesModel> quote) {
    quoteDialog(std::move(quote))->deleteButton()->click();
}
void saveName(const QString& name) {
    const auto dialog = usernameDialog(std::nullopt);
    dialog->field()->setText(name);
    dialog->saveButton()->click();
}
// The name given to the dialog need not be the stored one: the tests delete "Ben" this way too.
void deleteName() { usernameDialog(std::string("x"))->deleteButton()->click(); }

}  // namespace act

class ChangeHistoryTest : public storetest::StoreTest {
  protected:
    void SetUp() override {
        // The base class sets up the store first; the box "user" is then opened in it, as
        // contents() and seed() both need it.
        StoreTest::SetUp();
        waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
        seedRandomSource(4);
    }

    // A tag "Home" with a task ahead, one without deadline and one done; a quote; a name.
    void seed() {
        // The last argument, 2, is the number of tasks not yet done. It is a stored field that
        // contents() compares, so it must agree with the list above. The records go straight into
        // the boxes, which leaves the history empty after seed().
        addTag(std::make_shared<TagModel>(
            std::vector<std::shared_ptr<TaskModel>>{
                std::make_shared<TaskModel>("Water the plants", "2024-05-20 10:00", "kitchen",
                                            "2024-05-01 09:00:00.000", false),
                std::make_shared<TaskModel>("Feed the cat", "none", "none",
                                            "2024-05-01 09:00:01.000", false),
                std::make_shared<TaskModel>("Call mum", "none", "none", "2024-05-01 09:00:02.000",
                                            true)},
            "assets/rath_glow.png", "assets/rath_border.png", "2024-05-01 08:59:00.000", "Home",
            2));
        waitOnEventLoop(Boxes::getQuotes().add(std::make_shared<QuotesModel>(
            "Keep going", "assets/alien7.png", "2024-05-01 08:00:00.000")));
        waitOnEventLoop(zorv::Zorv().box<zorv::Value>("user").put("name", "Ben"));
        storetest::settle();
    }

    ManualClock clock_{kNow};
    // Declared after clock_, so it is destroyed first and the clock outlives its time in place.
    ScopedAppClock clockInPlace_{clock_};
};

TEST_F(ChangeHistoryTest, EachChangeIsUndoneAndRedoneExactly) {
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"task added", [] { act::addTask(tagAt(0), "Buy milk", "2024-05-30"); }},
        {"task added to a new tag", [] { act::addTask(nullptr, "Buy milk"); }},
        {"task marked done", [] { act::markDone(tagAt(0), 0); }},
        {"task deleted", [] { act::deleteTask(tagAt(0), 1); }},
        {"done task deleted", [] { act::deleteTask(tagAt(0), 2); }},
        {"tag created", [] { act::saveTag(nullptr, "Work"); }},
        {"tag renamed", [] { act::saveTag(tagAt(0), "House"); }},
        {"tag deleted with its tasks", [] { act::deleteTag(tagAt(0)); }},
        {"quote added", [] { act::saveQuote(nullptr, "  Be brave  "); }},
        {"quote edited", [] { act::saveQuote(quoteAt(0), "Keep going on"); }},
        {"quote deleted", [] { act::deleteQuote(quoteAt(0)); }},
        {"quote emptied", [] { act::saveQuote(quoteAt(0), "   "); }},
        {"username set", [] { act::saveName("Gwen"); }},
        {"username deleted", [] { act::deleteName(); }},
    };
    // The cases share one store, so each round first drops the history and the records of the
    // round before. The username needs no removal because seed() overwrites it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        changeHistory().clear();
        removeAllRecords();
        seed();
        const std::string before = contentsOnDisk();
        // Gives the change a later time than the records of the round before. Fourteen rounds of
        // an hour end at 04:00 on 14 May, still ahead of the seeded deadline.
        clock_.advance(1h);

        c.make();
        storetest::settle();
        const std::string after = contentsOnDisk();
        // Without this check a change that did nothing would pass the undo and redo comparisons
        // below.
        ASSERT_NE(after, before) << "the change was made";
        ASSERT_TRUE(changeHistory().canUndo());

        changeHistory().undo();
        EXPECT_EQ(contentsOnDisk(), before);
        changeHistory().redo();
        EXPECT_EQ(contentsOnDisk(), after);
        EXPECT_FALSE(changeHistory().canRedo());
    }
}

// The name is the one the tag has, the quote differs by a trailing space that saving drops, and
// task 2 is already done, so none of the three leaves anything to undo.
TEST_F(ChangeHistoryTest, AChangeThatChangesNothingIsNotRecorded) {
    seed();
    act::saveTag(tagAt(0), "Home");
    act::saveQuote(quoteAt(0), "Keep going ");
    act::markDone(tagAt(0), 2);
    storetest::settle();
    EXPECT_FALSE(changeHistory().canUndo());
}

TEST_F(ChangeHistoryTest, EachChangeIsToldInTheUsersWords) {
    seed();
    QSignalSpy recorded(&changeHistory(), &ChangeHistory::recorded);
    act::deleteTask(tagAt(0), 0);
    // Position 0 is now "Feed the cat", since the task before it has just been deleted.
    act::markDone(tagAt(0), 0);
    act::saveTag(tagAt(0), "House");
    act::deleteTag(tagAt(0));
    act::deleteQuote(quoteAt(0));
    act::deleteName();
    act::saveName("Gwen");
    // Marking a task done is expected as destructive although the task stays in its list, while a
    // rename is constructive.
    const std::vector<std::pair<QString, ChangeImpact>> told = {
        {"Task \"Water the plants\" deleted", ChangeImpact::Destructive},
        {"Task \"Feed the cat\" marked done", ChangeImpact::Destructive},
        {"Tag \"Home\" renamed to \"House\"", ChangeImpact::Constructive},
        {"Tag \"House\" deleted", ChangeImpact::Destructive},
        {"Quote \"Keep going\" deleted", ChangeImpact::Destructive},
        {"Username deleted", ChangeImpact::Destructive},
        {"Username set to \"Gwen\"", ChangeImpact::Constructive},
    };
    // No settle() comes before this: a change is announced when it is made, not when its write has
    // ended.
    ASSERT_EQ(recorded.count(), static_cast<int>(told.size()));
    for (std::size_t i = 0; i < told.size(); ++i) {
        const auto change = recorded.at(static_cast<int>(i)).at(0).value<ChangeSummary>();
        // The user's own text comes isolated from the words around it (user_text_test).
        QString words = change.what;
        // U+2068 opens an isolated piece of text and U+2069 closes it. Both are invisible, so a
        // comparison that kept them would fail without a difference to be seen.
        words.remove(QChar(0x2068)).remove(QChar(0x2069));
        EXPECT_EQ(words, told[i].first);
        EXPECT_EQ(change.impact, told[i].second) << change.what.toStdString();
    }
}

// The seed of a run, from ZEPHRON_TEST_SEED when it is set, so that a failure can be replayed.
std::uint32_t runSeed() {
    bool given = false;
    // An unset variable, or one that is not a number in the range of uint, leaves `given` false,
    // and the run takes a random seed.
    const uint seed = qEnvironmentVariable("ZEPHRON_TEST_SEED").toUInt(&given);
    return given ? seed : std::random_device()();
}

TEST_F(ChangeHistoryTest, UndoingEveryChangeOfARandomRunRestoresTheFirstStateAndRedoingTheLast) {
    const std::uint32_t runs = runSeed();
    SCOPED_TRACE("replay with ZEPHRON_TEST_SEED=" + std::to_string(runs));
    std::mt19937 pick(runs);
    // The application's random source gets the same seed as the test's own choices, as replaying a
    // run needs both; it replaces the fixed seed from SetUp().
    seedRandomSource(runs);
    seed();
    const std::string first = contentsOnDisk();
    const auto chance = [&pick](int count) {
        // Both bounds are inclusive, so chance(12) gives 0 to 11. The count must be at least 1,
        // which is why the callers check for empty boxes and lists first.
        return static_cast<int>(std::uniform_int_distribution<int>(0, count - 1)(pick));
    };
    const auto someTag = [&]() -> std::shared_ptr<TagModel> {
        const std::size_t count = Boxes::getTags().length();
        // A null tag is a valid choice for adding a task or saving a tag, which then create one;
        // the other actions check for it.
        return count == 0 ? nullptr : tagAt(static_cast<std::size_t>(chance(int(count))));
    };
    const auto someQuote = [&]() -> std::shared_ptr<QuotesModel> {
        const std::size_t count = Boxes::getQuotes().length();
        return count == 0 ? nullptr : quoteAt(static_cast<std::size_t>(chance(int(count))));
    };
    for (int step = 0; step < 80; ++step) {
        // A step takes 1 to 90 minutes, so 80 steps take at most 7200 minutes, or five days. The
        // run thus ends by 18 May, before the seeded deadline.
        clock_.advance(minutes(1 + chance(90)));
        const QString text = QStringLiteral("Item %1").arg(step);
        // A tag and a quote are drawn in each step, whether or not the chosen action uses them.
        const auto tag = someTag();
        const auto quote = someQuote();
        switch (chance(12)) {
            case 0:
                act::addTask(
                    tag, text,
                    chance(2) ? QStringLiteral("2026-01-0%1").arg(1 + chance(9)) : QString());
                break;
            case 1:
                if (tag && !tag->tasks.empty()) {
                    act::markDone(tag, static_cast<std::size_t>(chance(int(tag->tasks.size()))));
                }
                break;
            case 2:
                if (tag && !tag->tasks.empty()) {
                    act::deleteTask(tag, static_cast<std::size_t>(chance(int(tag->tasks.size()))));
                }
                break;
            case 3:
                act::saveTag(chance(2) ? tag : nullptr, text);
                break;
            case 4:
                if (tag) act::deleteTag(tag);
                break;
            case 5:
                act::saveQuote(chance(2) ? quote : nullptr, text);
                break;
            case 6:
                if (quote) act::deleteQuote(quote);
                break;
            case 7:
                act::saveName(text);
                break;
            case 8:
                act::deleteName();
                break;
            case 9:
                // There may be nothing to undo, or to redo in the next case, and the call must
                // then change nothing.
                changeHistory().undo();
                break;
            case 10:
                changeHistory().redo();
                break;
            default:
                // Reached for 11 alone, which gives adding a task two chances in twelve and keeps
                // tasks around for the other actions.
                act::addTask(tag, text);
                break;
        }
        // Each step's writes end before the next step picks its records, so this run tests the
        // order of changes, not writes that overlap.
        storetest::settle();
    }
    const std::string last = contentsOnDisk();
    ASSERT_NE(last, first);

    // The run may have ended on undone changes, which stay to be redone: the last state is
    // the one the changes still made leave.
    int made = 0;
    while (changeHistory().undo()) ++made;
    EXPECT_EQ(contentsOnDisk(), first);
    // Redoes as many changes as were undone here and no more. If the run ended with three changes
    // made and two undone, three are undone and three redone, and the two stay waiting.
    for (int i = 0; i < made; ++i) changeHistory().redo();
    EXPECT_EQ(contentsOnDisk(), last);
}

TEST_F(ChangeHistoryTest, AFailedWriteIsToldAndCanBeMadeAgain) {
    seed();
    act::deleteQuote(quoteAt(0));
    storetest::settle();
    QSignalSpy failures(&changeHistory(), &ChangeHistory::writeFailed);
    // With its box closed, the write that would bring the quote back fails.
    waitOnEventLoop(Boxes::getQuotes().close());

    // undo() still returns the change it took on, since the failure is reported later through
    // writeFailed.
    const std::optional<ChangeSummary> undone = changeHistory().undo();
    storetest::settle();
    ASSERT_EQ(failures.count(), 1) << "the box was closed: the quote could not come back";
    const auto failure = failures.at(0).at(0).value<WriteFailure>();
    EXPECT_EQ(failure.change.id, undone->id);
    // An undo writes the state before the change, so that is the side that failed. reapply() needs
    // the side as well as the id to know which of the two states to write.
    EXPECT_EQ(failure.side, ChangeSide::Before);
    EXPECT_NE(failure.error, nullptr);

    waitOnEventLoop(zorv::Zorv().openBox<QuotesModel>("quotes"));
    ASSERT_TRUE(changeHistory().reapply(failure.change.id, failure.side));
    storetest::settle();
    EXPECT_EQ(failures.count(), 1);
    // One quote, not two: the failed attempt and the repeated one must not both leave a record.
    ASSERT_EQ(Boxes::getQuotes().length(), 1u);
    EXPECT_EQ(quoteAt(0)->quoteText, "Keep going");
}

TEST_F(ChangeHistoryTest, AnEditTheDiskRefusedIsShownAsStoredUntilItIsMadeAgain) {
    seed();
    const std::shared_ptr<QuotesModel> quote = quoteAt(0);
    std::vector<std::string> heard;
    auto screen = std::make_unique<BoxListener<QuotesModel>>(
        Boxes::getQuotes(), [&heard, quote] { heard.push_back(quote->quoteText); });
    QSignalSpy failures(&changeHistory(), &ChangeHistory::writeFailed);
    // The hook answers each file operation with "no space" until an empty function replaces it.
    zorv::platform::setFileFaultForTesting([](const zorv::platform::FileOperation&) {
        return std::optional(std::make_error_code(std::errc::no_space_on_device));
    });
    act::saveQuote(quote, "Keep calm");
    storetest::settle();
    // Lifted only after settle(): the write is made after the click returns, and without the fault
    // it would go through.
    zorv::platform::setFileFaultForTesting({});

    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(quote->quoteText, "Keep going") << "the record holds what is stored";
    ASSERT_FALSE(heard.empty());
    // Just the last notice is checked, so the listener may have heard the refused text in between,
    // as long as it then heard the stored one.
    EXPECT_EQ(heard.back(), "Keep going") << "and whoever shows it heard so";

    const auto failure = failures.at(0).at(0).value<WriteFailure>();
    ASSERT_TRUE(changeHistory().reapply(failure.change.id, failure.side));
    storetest::settle();
    EXPECT_EQ(quote->quoteText, "Keep calm");
    EXPECT_EQ(heard.back(), "Keep calm");
    // The listener goes before the box it listens to is closed.
    screen.reset();
    waitOnEventLoop(Boxes::getQuotes().close());
    waitOnEventLoop(zorv::Zorv().openBox<QuotesModel>("quotes"));
    EXPECT_EQ(quoteAt(0)->quoteText, "Keep calm") << "saved once there is room";
}

TEST_F(ChangeHistoryTest, AChangeTheDiskRefusedIsMadeAgainByRedoAndAFailedUndoByUndo) {
    seed();
    QSignalSpy failures(&changeHistory(), &ChangeHistory::writeFailed);
    zorv::platform::setFileFaultForTesting([](const zorv::platform::FileOperation&) {
        return std::optional(std::make_error_code(std::errc::no_space_on_device));
    });
    act::saveQuote(quoteAt(0), "Keep calm");
    storetest::settle();
    zorv::platform::setFileFaultForTesting({});
    ASSERT_EQ(failures.count(), 1);
    const ChangeId refused = failures.at(0).at(0).value<WriteFailure>().change.id;

    // Long after the toast has gone, there is room again: redo makes the change.
    ASSERT_TRUE(changeHistory().nextRedo().has_value()) << "the refused change is not made";
    // The same id shows that the refused change itself waits for redo, not a new one recorded in
    // its place.
    EXPECT_EQ(changeHistory().nextRedo()->id, refused);
    changeHistory().redo();
    storetest::settle();
    EXPECT_EQ(failures.count(), 1);
    waitOnEventLoop(Boxes::getQuotes().close());
    waitOnEventLoop(zorv::Zorv().openBox<QuotesModel>("quotes"));
    EXPECT_EQ(quoteAt(0)->quoteText, "Keep calm");

    // An undo the disk refuses leaves the change made, for undo to take back again.
    zorv::platform::setFileFaultForTesting([](const zorv::platform::FileOperation&) {
        return std::optional(std::make_error_code(std::errc::no_space_on_device));
    });
    changeHistory().undo();
    storetest::settle();
    zorv::platform::setFileFaultForTesting({});
    // The count includes the refusal from the first half of the test, so the undo adds one.
    ASSERT_EQ(failures.count(), 2);
    EXPECT_EQ(quoteAt(0)->quoteText, "Keep calm");
    ASSERT_TRUE(changeHistory().nextUndo().has_value());
    // The refused undo puts the change back on the undo side under its old id, so a plain undo()
    // can try once more.
    EXPECT_EQ(changeHistory().nextUndo()->id, refused);
    changeHistory().undo();
    storetest::settle();
    waitOnEventLoop(Boxes::getQuotes().close());
    waitOnEventLoop(zorv::Zorv().openBox<QuotesModel>("quotes"));
    EXPECT_EQ(quoteAt(0)->quoteText, "Keep going");
}

// Two edits of one quote made before either write completes, as quick typing and saving can; the
// disk refuses the writes that hold the texts in `refused`.
struct TwoEditsCase {
    const char* name;
    std::vector<std::string> refused;
    // The text that both the record in memory and the file must hold once both writes have ended.
    const char* shown;
};

TEST_F(ChangeHistoryTest, TwoEditsInFlightShowWhatTheFileHoldsWhicheverFail) {
    for (const TwoEditsCase& c :
         {TwoEditsCase{"both refused", {"Keep calm", "Carry on"}, "Keep going"},
          TwoEditsCase{"the first refused", {"Keep calm"}, "Carry on"},
          TwoEditsCase{"the second refused", {"Carry on"}, "Keep calm"}}) {
        // The boxes are not emptied between rounds, so position 0 may hold a quote that an earlier
        // round edited. A new case must not count on it starting as "Keep going".
        seed();
        const std::shared_ptr<QuotesModel> quote = quoteAt(0);
        QSignalSpy failures(&changeHistory(), &ChangeHistory::writeFailed);
        zorv::platform::setFileFaultForTesting(
            [&c](const zorv::platform::FileOperation& op) -> std::optional<std::error_code> {
                // The operation's bytes are searched for the text, which works because the box
                // file holds a quote's text as it is. A refusal thus follows the content, whatever
                // the order or number of file operations.
                const std::string written(op.bytes.begin(), op.bytes.end());
                for (const std::string& text : c.refused) {
                    if (written.find(text) != std::string::npos) {
                        return std::make_error_code(std::errc::no_space_on_device);
                    }
                }
                return std::nullopt;
            });
        act::saveQuote(quote, "Keep calm");
        // No settle() stands between the two, so the second edit is made before the outcome of the
        // first is known. If the second is refused, the record must fall back to "Keep calm",
        // which was written meanwhile, and not to "Keep going", which the file held when the edits
        // were made.
        act::saveQuote(quote, "Carry on");
        storetest::settle();
        zorv::platform::setFileFaultForTesting({});

        EXPECT_EQ(failures.count(), static_cast<int>(c.refused.size())) << c.name;
        EXPECT_EQ(quote->quoteText, c.shown) << c.name << ": the record holds what is stored";
        waitOnEventLoop(Boxes::getQuotes().close());
        waitOnEventLoop(zorv::Zorv().openBox<QuotesModel>("quotes"));
        EXPECT_EQ(quoteAt(0)->quoteText, c.shown) << c.name << ": the file holds it too";
    }
}

TEST_F(ChangeHistoryTest, AnUndoneRecordComesBackAsTheObjectItsHoldersKeep) {
    seed();
    // This reference keeps the tag alive after its deletion, as an open screen would.
    const std::shared_ptr<TagModel> held = tagAt(0);
    act::deleteTag(held);
    storetest::settle();
    EXPECT_FALSE(held->isInBox());

    changeHistory().undo();
    // Checked without settle(): the object is back in its box as soon as undo() returns, before
    // the write has ended.
    EXPECT_TRUE(held->isInBox()) << "whoever holds the tag finds it stored again";
    EXPECT_EQ(tagAt(0), held);
    const std::shared_ptr<TaskModel> firstTask = held->tasks[0];
    act::deleteTask(held, 1);
    changeHistory().undo();
    EXPECT_EQ(held->tasks.size(), 3u);
    // A screen that holds a task object can go on using it after an undo that concerned another
    // task.
    EXPECT_EQ(held->tasks[0], firstTask) << "a task that did not change keeps its object";
}

// The history's snapshots share a tag's task objects, so no change may alter one in place.
TEST_F(ChangeHistoryTest, MarkingATaskDoneLeavesTheTaskObjectsTheHistoryHoldsAsTheyWere) {
    seed();
    const std::shared_ptr<TagModel> tag = tagAt(0);
    // Holds the object from before the change, so the test can see whether marking the task done
    // altered it or put another in its place.
    const std::shared_ptr<TaskModel> ahead = tag->tasks[0];
    act::markDone(tag, 0);
    storetest::settle();
    EXPECT_FALSE(ahead->isDone) << "the task as it was before the change";
    EXPECT_EQ(ahead->deadlineText(), "2024-05-20 10:00");
    ASSERT_EQ(tag->tasks.size(), 3u);
    const std::shared_ptr<TaskModel> done = tag->tasks[0];
    EXPECT_TRUE(done->isDone) << "in the same place of the list";
    // Marking a task done also clears its deadline, so an undo has to bring back more than the
    // done flag.
    EXPECT_EQ(done->deadlineText(), "none");
    EXPECT_EQ(done->title, "Water the plants");
    EXPECT_EQ(tag->pendingCount, 1);

    changeHistory().undo();
    EXPECT_EQ(tag->tasks[0], ahead);
    EXPECT_FALSE(ahead->isDone);
    changeHistory().redo();
    // Redo puts back the very object that the change made, not a copy, so object identity holds in
    // both directions.
    EXPECT_EQ(tag->tasks[0], done);
    EXPECT_TRUE(done->isDone);
}

}  // namespace
}  // namespace zephron
