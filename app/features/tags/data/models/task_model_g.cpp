#include "features/tags/data/models/task_model_g.h"

#include "records/record_fields.h"

namespace zephron {
namespace {

zorv::Value textOrNull(const std::optional<std::string>& text) {
    return text ? zorv::Value(*text) : zorv::Value();
}

}  // namespace

std::shared_ptr<TaskModel> TaskModelAdapter::read(zorv::BinaryReader& reader) {
    RecordFields fields = RecordFields::read(reader);
    return std::make_shared<TaskModel>(fields.takeText(0), fields.takeOptionalText(1),
                                       fields.takeOptionalText(2), fields.takeText(3),
                                       fields.boolean(4));
}

void TaskModelAdapter::write(zorv::BinaryWriter& writer, const TaskModel& task) {
    writer.writeByte(5);
    writer.writeByte(0);
    writer.write(task.title);
    writer.writeByte(1);
    writer.write(textOrNull(task.deadline));
    writer.writeByte(2);
    writer.write(textOrNull(task.description));
    writer.writeByte(3);
    writer.write(task.createdAt);
    writer.writeByte(4);
    writer.write(task.isDone);
}

}  // namespace zephron
