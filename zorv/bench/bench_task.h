/*
 * Supplies a repeatable task record and the adapter that turns it into bytes and back. A number
 * determines the whole sample, so separate runs and both stores can work on equal data.
 */
#pragma once
// The record of the store-against-SQLite benchmarks: a task of about 200 bytes, with its adapter.

#include <memory>
#include <string>

#include "zorv/type_adapter.h"
#include "zorv/zorv_object.h"

namespace zorv::bench {

// A task-like record of about 200 bytes.
class BenchTask : public ZorvObject {
  public:
    // Inside the initialisers the names mean the parameters, so the strings are moved from the
    // arguments into the members of the same name.
    BenchTask(std::string title, std::string description, std::string deadline, bool done,
              std::int64_t priority)
        : title(std::move(title)),
          description(std::move(description)),
          deadline(std::move(deadline)),
          done(done),
          priority(priority) {}

    // For n = 7 the title ends in "7", done is false (7 % 2 is 1) and priority is 2 (7 % 5).
    static std::shared_ptr<BenchTask> sample(std::int64_t n) {
        return std::make_shared<BenchTask>(
            "Water the plants on the balcony and check the tomatoes " + std::to_string(n),
            "Use the green can; the small one leaks. Fill it at the kitchen tap, not outside. "
            "Done by noon.",
            "2026-12-15 12:00", n % 2 == 0, n % 5);
    }

    std::string title;
    std::string description;
    std::string deadline;
    bool done;
    std::int64_t priority;
};

class BenchTaskAdapter final : public TypeAdapter<BenchTask> {
  public:
    int typeId() const override { return 7; }
    std::shared_ptr<BenchTask> read(BinaryReader& reader) override {
        // Fields carry no names or tags, so they must be read in exactly the order write() puts
        // them. Locals fix that order; C++ leaves the evaluation order of function arguments open.
        std::string title = reader.readString();
        std::string description = reader.readString();
        std::string deadline = reader.readString();
        const bool done = reader.readBool();
        const std::int64_t priority = reader.readInt();
        return std::make_shared<BenchTask>(std::move(title), std::move(description),
                                           std::move(deadline), done, priority);
    }
    void write(BinaryWriter& writer, const BenchTask& task) override {
        writer.writeString(task.title);
        writer.writeString(task.description);
        writer.writeString(task.deadline);
        writer.writeBool(task.done);
        writer.writeInt(task.priority);
    }
};
}  // namespace zorv::bench
