#include "features/tags/data/models/tags_model_g.h"

#include <typeinfo>

#include "records/record_fields.h"

namespace zephron {
namespace {

// The tasks among `values`; anything else is left out (see the header).
std::vector<std::shared_ptr<TaskModel>> tasksFrom(const zorv::ValueList& values) {
    std::vector<std::shared_ptr<TaskModel>> tasks;
    tasks.reserve(values.size());
    for (const zorv::Value& value : values) {
        if (value.kind() != zorv::ValueKind::Object) continue;
        const std::shared_ptr<zorv::Object>& object = value.asObject();
        const zorv::Object& record = *object;
        // Tasks are read as TaskModel itself: the exact type is checked without a cast through
        // the class hierarchy, which a tag of many tasks would pay for each.
        if (typeid(record) == typeid(TaskModel)) {
            tasks.push_back(std::static_pointer_cast<TaskModel>(object));
        } else if (auto task = value.as<TaskModel>()) {
            tasks.push_back(std::move(task));
        }
    }
    return tasks;
}

}  // namespace

std::shared_ptr<TagModel> TagModelAdapter::read(zorv::BinaryReader& reader) {
    RecordFields fields = RecordFields::read(reader);
    auto tag = std::make_shared<TagModel>(tasksFrom(fields.list(0)), fields.takeText(1),
                                          fields.takeText(2), fields.takeText(3),
                                          fields.takeText(4), fields.integer(5));
    tag->uid = fields.takeIdentifier(6);
    tag->modifiedAt = fields.changeTime(7);
    return tag;
}

void TagModelAdapter::write(zorv::BinaryWriter& writer, const TagModel& tag) {
    writer.writeByte(6 + identityFieldCount(tag.uid, tag.modifiedAt));
    tag.tasksEncoding.write(writer, 0, tag);
    writeTextField(writer, 1, tag.glowImage);
    writeTextField(writer, 2, tag.borderImage);
    writeTextField(writer, 3, tag.createdAt);
    writeTextField(writer, 4, tag.tagName);
    writer.writeByte(5);
    writer.write(tag.pendingCount);
    writeIdentityFields(writer, 6, tag.uid, tag.modifiedAt);
}

}  // namespace zephron
