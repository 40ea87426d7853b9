/*
 * Turns a task into numbered fields and back, going through TaskModel::Fields on reading because
 * the task's own members are const.
 */
#include "features/tags/data/models/task_model_g.h"

#include "records/record_fields.h"

namespace zephron {

std::shared_ptr<TaskModel> TaskModelAdapter::read(zorv::BinaryReader& reader) {
    RecordFields fields = RecordFields::read(reader);
    TaskModel::Fields task{
        fields.takeText(0),   fields.takeOptionalText(1), fields.takeOptionalText(2),
        fields.takeText(3),   fields.boolean(4),          fields.takeIdentifier(5),
        fields.changeTime(6), fields.takeLaterText(7),    fields.laterInteger(8)};
    return std::make_shared<TaskModel>(std::move(task));
}

void TaskModelAdapter::write(zorv::BinaryWriter& writer, const TaskModel& task) {
    // The count precedes the fields and must equal the number written below: the five fixed ones,
    // the identity fields, and one each for repeat and remindBefore. A repeat without a reminder
    // therefore adds 1, and a task with neither adds 0.
    writer.writeByte(5 + identityFieldCount(task.uid, task.modifiedAt) + (task.repeat ? 1 : 0) +
                     (task.remindBefore ? 1 : 0));
    writeTextField(writer, 0, task.title);
    writeOptionalTextField(writer, 1, task.deadline);
    writeOptionalTextField(writer, 2, task.description);
    writeTextField(writer, 3, task.createdAt);
    writeBoolField(writer, 4, task.isDone);
    writeIdentityFields(writer, 5, task.uid, task.modifiedAt);
    if (task.repeat) writeTextField(writer, 7, *task.repeat);
    if (task.remindBefore) writeIntegerField(writer, 8, *task.remindBefore);
}

}  // namespace zephron
