// A tag's write copies the bytes of the tasks it wrote before: whatever the tag went through,
// the bytes are those of encoding it anew.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binary/binary_writer_impl.h"
#include "features/tags/data/models/tags_model_g.h"
#include "features/tags/data/models/task_model_g.h"
#include "zorv/type_registry.h"
#include "zorv/zorv_error.h"

namespace zephron {
namespace {

using Tasks = std::vector<std::shared_ptr<TaskModel>>;

// Even numbers get a description and odd ones none, so neighbouring tasks differ in which fields
// are set as well as in their title.
std::shared_ptr<TaskModel> makeTask(int number, bool done = false) {
    return std::make_shared<TaskModel>(
        "task " + std::to_string(number), done ? "none" : "2024-05-13 18:00",
        number % 2 == 0 ? std::optional<std::string>("notes") : std::nullopt,
        "2024-05-01 09:00:00.000", done);
}

// A store's encoding of tags, tasks under `taskTypeId`.
class TagEncoder {
  public:
    explicit TagEncoder(int taskTypeId = 3) {
        registry_.registerAdapter<TagModel>(std::make_shared<TagModelAdapter>());
        registry_.registerAdapter<TaskModel>(std::make_shared<TaskModelAdapter>(taskTypeId));
    }
    // The writer is new for each call, so no bytes are carried from one write to the next in it.
    zorv::Bytes encode(const std::shared_ptr<TagModel>& tag) const {
        zorv::BinaryWriterImpl writer(registry_);
        writer.write(zorv::Value(tag));
        return writer.takeBytes();
    }
    // The same tag encoded without anything kept from its earlier writes: a copy starts
    // without them.
    zorv::Bytes encodeAnew(const std::shared_ptr<TagModel>& tag) const {
        return encode(std::make_shared<TagModel>(*tag));
    }

  private:
    zorv::TypeRegistryImpl registry_;
};

std::shared_ptr<TagModel> makeTag(Tasks tasks) {
    return std::make_shared<TagModel>(std::move(tasks), "assets/rath_glow.png",
                                      "assets/rath_border.png", "2024-05-01 09:00:00.000", "Work",
                                      0);
}

TEST(TaskListEncodingTest, EveryWriteIsTheEncodingAnewWhateverTheTasksWentThrough) {
    // Numbers every task made in this test, so each new one has its own title. Bytes copied from
    // the wrong task, or left in the wrong place, then show up as a difference.
    int made = 0;
    auto next = [&made](bool done = false) { return makeTask(made++, done); };
    // Filled by the step that replaces two tasks and read by the one right after it, so those two
    // must stay together and in this order.
    Tasks kept;
    struct Step {
        const char* what;
        std::function<void(Tasks&)> change;
    };
    // The steps build on each other, and their indices count on the length left by the step
    // before. The list starts with 8 tasks, grows to 12, is down to 9 after the three single
    // removals, and ends with 2 after being emptied.
    const std::vector<Step> steps{
        {"the first write", [](Tasks&) {}},
        {"written again unchanged", [](Tasks&) {}},
        {"a task added at the end", [&](Tasks& t) { t.push_back(next()); }},
        {"three added at the end",
         [&](Tasks& t) {
             for (int i = 0; i < 3; ++i) t.push_back(next());
         }},
        {"the first removed", [](Tasks& t) { t.erase(t.begin()); }},
        {"one in the middle removed", [](Tasks& t) { t.erase(t.begin() + 3); }},
        {"the last removed", [](Tasks& t) { t.pop_back(); }},
        {"one marked done, a new object in its place", [&](Tasks& t) { t[2] = next(true); }},
        {"two side by side replaced",
         [&](Tasks& t) {
             // Keeps the pointers, not copies of the tasks, so the next step puts back the very
             // objects that were written earlier.
             kept = t;
             t[4] = next();
             t[5] = next(true);
         }},
        {"back to the list before, as undo puts it", [&](Tasks& t) { t = kept; }},
        {"two swapped", [](Tasks& t) { std::swap(t[1], t[6]); }},
        {"one put in the middle", [&](Tasks& t) { t.insert(t.begin() + 4, next()); }},
        {"two removed side by side", [](Tasks& t) { t.erase(t.begin() + 2, t.begin() + 4); }},
        {"the same task twice", [](Tasks& t) { t.push_back(t.front()); }},
        {"reversed", [](Tasks& t) { std::reverse(t.begin(), t.end()); }},
        {"all removed", [](Tasks& t) { t.clear(); }},
        {"added again",
         [&](Tasks& t) {
             t = {next(), next()};
         }},
    };
    const TagEncoder encoder;
    Tasks initial;
    for (int i = 0; i < 8; ++i) initial.push_back(next());
    const auto tag = makeTag(initial);
    for (const Step& step : steps) {
        // Changes the list inside the same tag object, so whatever the tag kept from the previous
        // write is still there when it is encoded again.
        step.change(tag->tasks);
        EXPECT_EQ(encoder.encode(tag), encoder.encodeAnew(tag)) << step.what;
    }
}

TEST(TaskListEncodingTest, AnotherStoreWritesItsOwnTypeIdForTheTasks) {
    const auto tag = makeTag({makeTask(0), makeTask(1), makeTask(2)});
    const TagEncoder first(3);
    const TagEncoder other(9);
    // The result is dropped on purpose: this write only makes the tag keep bytes that carry type
    // id 3.
    first.encode(tag);
    tag->tasks.push_back(makeTask(3));
    // The three older tasks were last written under id 3 and must now appear under 9, together
    // with the new one. The line below goes back to 3, so neither store may reuse the other's
    // bytes.
    EXPECT_EQ(other.encode(tag), other.encodeAnew(tag));
    EXPECT_EQ(first.encode(tag), first.encodeAnew(tag));
}

TEST(TaskListEncodingTest, ATaskThatCannotBeWrittenFailsTheWriteAndTheNextIsExact) {
    const TagEncoder encoder;
    const auto tag = makeTag({makeTask(0), makeTask(1)});
    // A good write first, so that the failing one starts from kept bytes.
    encoder.encode(tag);
    // The byte 0xFF never occurs in UTF-8, so this title cannot be written as text.
    const auto unwritable = std::make_shared<TaskModel>("\xff not text", "none", std::nullopt,
                                                        "2024-05-01 09:00:00.000", false);
    tag->tasks.push_back(unwritable);
    EXPECT_THROW(encoder.encode(tag), zorv::FormatError);
    // The replacement takes the same position, so anything the failed write left behind for that
    // place would show in the comparison.
    tag->tasks.back() = makeTask(2);
    EXPECT_EQ(encoder.encode(tag), encoder.encodeAnew(tag));
}

}  // namespace
}  // namespace zephron
