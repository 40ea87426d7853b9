#include "features/tags/data/models/tags_model_g.h"

#include "records/record_fields.h"

namespace zephron {
namespace {

// The tasks among `values`; anything else is left out (see the header).
std::vector<std::shared_ptr<TaskModel>> tasksFrom(const zorv::ValueList& values) {
    std::vector<std::shared_ptr<TaskModel>> tasks;
    tasks.reserve(values.size());
    for (const zorv::Value& value : values) {
        if (auto task = value.as<TaskModel>()) tasks.push_back(std::move(task));
    }
    return tasks;
}

zorv::ValueList valuesFrom(const std::vector<std::shared_ptr<TaskModel>>& tasks) {
    return zorv::ValueList(tasks.begin(), tasks.end());
}

}  // namespace

std::shared_ptr<TagModel> TagModelAdapter::read(zorv::BinaryReader& reader) {
    RecordFields fields = RecordFields::read(reader);
    return std::make_shared<TagModel>(tasksFrom(fields.list(0)), fields.takeText(1),
                                      fields.takeText(2), fields.takeText(3), fields.takeText(4),
                                      fields.integer(5));
}

void TagModelAdapter::write(zorv::BinaryWriter& writer, const TagModel& tag) {
    writer.writeByte(6);
    writer.writeByte(0);
    writer.write(valuesFrom(tag.tasks));
    writer.writeByte(1);
    writer.write(tag.glowImage);
    writer.writeByte(2);
    writer.write(tag.borderImage);
    writer.writeByte(3);
    writer.write(tag.createdAt);
    writer.writeByte(4);
    writer.write(tag.tagName);
    writer.writeByte(5);
    writer.write(tag.pendingCount);
}

}  // namespace zephron
