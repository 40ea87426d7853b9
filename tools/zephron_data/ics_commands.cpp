/*
 * Writes the tasks of each tag to a calendar file, and puts the tasks of calendar files into tags.
 * Both commands make their target folder, open the record boxes, work on the tags that Boxes then
 * holds, and close the boxes before each return that follows a successful open. They stop at the
 * first failure, and what was done for earlier tags or files stays done. An import looks a task up
 * by its uid across all tags, so the tag a file names only receives tasks the folder does not hold
 * yet.
 */
#include "ics_commands.h"

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <map>
#include <set>
#include <zephron_asset_catalogue.h>

#include "box_commands.h"
#include "features/boxes/boxes.h"
#include "features/sync/ical_tasks.h"
#include "features/sync/task_fields.h"
#include "features/tags/data/tag_operations.h"
#include "json_output.h"
#include "record_boxes.h"

namespace zephron::data {
namespace {

// 268,435,456 bytes. The message in readFile spells the limit out as 256 MiB, so the two change
// together.
constexpr qint64 kLargestFile = qint64(256) << 20;

std::string utf8(const std::filesystem::path& path) {
    // u8string() gives UTF-8 on every platform, but as char8_t, which std::string does not take
    // directly; hence the copy byte by byte.
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

QString qtPath(const std::filesystem::path& path) {
    // Goes through UTF-16, so that the name does not depend on the platform's narrow encoding.
    return QString::fromStdU16String(path.u16string());
}

sync::IcalWriteContext writeContext() {
    // Floored to whole seconds, as iCalendar times carry no fractions.
    return {QTimeZone::systemTimeZone(),
            std::chrono::floor<std::chrono::seconds>(instantOf(localNow()))};
}

// A file name for the tag `name`: what no file system takes replaced by "_".
std::string fileNameOf(const std::string& name, std::set<std::string>& taken) {
    std::string base;
    for (const char c : name) {
        // The cast keeps the bytes of non-ASCII UTF-8 letters, negative where char is signed, from
        // counting as control characters.
        const bool refused = static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' ||
                             c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
                             c == '|';
        base += refused ? '_' : c;
    }
    if (base.empty() || base == "." || base == "..") base = "tag";
    std::string file = base + ".ics";
    // "a:b" and "a?b" both become "a_b": the first gets "a_b.ics", the second "a_b (2).ics". The
    // set knows only the names given in this run, so a file left by an earlier export is
    // overwritten.
    for (int n = 2; taken.contains(file); ++n) file = base + " (" + std::to_string(n) + ").ics";
    taken.insert(file);
    return file;
}

sync::TaskItem itemOfTask(const TaskModel& task) {
    sync::TaskItem item = sync::itemOf(task.uid, sync::fieldsOf(task));
    // A task without a change time leaves lastModified unset, so that no made-up time is exported.
    if (task.modifiedAt != ChangeTime{}) {
        item.lastModified = std::chrono::floor<std::chrono::seconds>(task.modifiedAt);
    }
    return item;
}

// The text of `file`, a regular file of at most kLargestFile bytes; says why not on `err`.
std::optional<std::string> readFile(const std::filesystem::path& file, std::ostream& err) {
    const QFileInfo info(qtPath(file));
    if (!info.isFile() || info.size() > kLargestFile) {
        err << "zephron-data: " << utf8(file)
            << " is no regular file of at most 256 MiB, so it is not read\n";
        return std::nullopt;
    }
    QFile opened(qtPath(file));
    if (!opened.open(QIODevice::ReadOnly)) {
        err << "zephron-data: cannot read " << utf8(file) << ": "
            << opened.errorString().toStdString() << "\n";
        return std::nullopt;
    }
    // The limit holds here too: a file that grew after the size check still yields at most
    // kLargestFile bytes.
    return opened.read(kLargestFile).toStdString();
}

std::shared_ptr<TagModel> tagNamed(const std::string& name) {
    for (const std::shared_ptr<TagModel>& tag : Boxes::getTags().values()) {
        // The comparison is exact, case included, and the first match wins.
        if (tag && tag->tagName == name) return tag;
    }
    return nullptr;
}

// The tag holding the task `uid` and the task, or nulls.
std::pair<std::shared_ptr<TagModel>, std::shared_ptr<TaskModel>> taskWithUid(
    const std::string& uid) {
    // Looks through every tag, not just the one being imported into; this is what keeps a known
    // task in its place.
    for (const std::shared_ptr<TagModel>& tag : Boxes::getTags().values()) {
        for (const auto& task : tag->tasks) {
            if (task->uid == uid) return {tag, task};
        }
    }
    return {};
}

}  // namespace

int exportIcs(const std::filesystem::path& dir, const std::filesystem::path& out,
              std::ostream& printed, std::ostream& err) {
    std::error_code made;
    // The error_code form reports instead of throwing, and a folder that exists already is no
    // error. It comes before the boxes are opened, so a failure here has nothing to close.
    std::filesystem::create_directories(out, made);
    if (made) {
        err << "zephron-data: cannot make the folder " << utf8(out) << ": " << made.message()
            << "\n";
        return kFailureStatus;
    }
    if (!openRecordBoxes(dir, err)) return kFailureStatus;
    std::set<std::string> taken;
    for (const std::shared_ptr<TagModel>& tag : Boxes::getTags().values()) {
        std::vector<sync::TaskItem> items;
        for (const auto& task : tag->tasks) {
            // A task without a uid is left out, and the printed "tasks" count leaves it out too.
            // An import could not match such a task to the stored one.
            if (!task->uid.empty()) items.push_back(itemOfTask(*task));
        }
        auto text = sync::writeTaskCalendar(tag->tagName, items, writeContext());
        if (!text.ok()) {
            err << "zephron-data: the tag \"" << tag->tagName
                << "\" cannot be written: " << text.error().message << "\n";
            closeRecordBoxes();
            return kFailureStatus;
        }
        const std::filesystem::path file =
            out / std::filesystem::u8path(fileNameOf(tag->tagName, taken));
        QFile written(qtPath(file));
        // The order matters: open, write, flush. A short write counts as a failure, and the flush
        // pushes out what QFile still buffers, so that a full disk shows here and not after the
        // success line is printed.
        if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            written.write(text.value().data(), qint64(text.value().size())) !=
                qint64(text.value().size()) ||
            !written.flush()) {
            err << "zephron-data: cannot write " << utf8(file) << ": "
                << written.errorString().toStdString() << "\n";
            closeRecordBoxes();
            return kFailureStatus;
        }
        printed << "{\"tag\": " << jsonString(tag->tagName)
                << ", \"file\": " << jsonString(utf8(file)) << ", \"tasks\": " << items.size()
                << "}\n";
    }
    closeRecordBoxes();
    return 0;
}

int importIcs(const std::vector<std::filesystem::path>& files, const std::filesystem::path& dir,
              std::ostream& printed, std::ostream& err) {
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        err << "zephron-data: cannot make the folder " << utf8(dir) << ": " << made.message()
            << "\n";
        return kFailureStatus;
    }
    if (!openRecordBoxes(dir, err)) return kFailureStatus;
    // One context for the whole run, so everything it creates or changes carries the same time.
    const ChangeContext context{localNow(), ChangeOrigin::Elsewhere};
    std::size_t aliens = 0;
    for (const std::filesystem::path& file : files) {
        const std::optional<std::string> text = readFile(file, err);
        if (!text) {
            closeRecordBoxes();
            return kFailureStatus;
        }
        auto read = sync::readTasks(*text, QTimeZone::systemTimeZone());
        if (!read.ok()) {
            err << "zephron-data: " << utf8(file)
                << " is no iCalendar file of tasks: " << read.error().message << "\n";
            closeRecordBoxes();
            return kFailureStatus;
        }
        // The file's stem stands in only when the calendar has no name at all: "home.ics" gives
        // "home". A name that is present but empty becomes "Imported".
        std::string name = read.value().calendarName.value_or(utf8(file.stem()));
        if (name.empty()) name = "Imported";
        std::shared_ptr<TagModel> tag = tagNamed(name);
        if (!tag) {
            const auto& prefixes = assets::kAlienPrefixes;
            // New tags take the prefixes in turn, starting over after the last one; tags found by
            // name do not advance the counter. The tag is made before the tasks are looked at, so
            // a file without tasks still makes it.
            tag = saveTag(nullptr, name, prefixes[aliens++ % prefixes.size()], context).tag;
        }
        // Each tag's tasks in one change: a task the folder holds stays in its tag.
        std::map<std::shared_ptr<TagModel>, std::vector<TaskModel::Fields>> puts;
        for (const sync::TaskItem& item : read.value().tasks) {
            const auto [holder, task] = taskWithUid(item.uid);
            // A known task starts from its stored fields, which modelFieldsOf receives together
            // with those of the file; only a new one gets a uid and a creation time here.
            TaskModel::Fields base = task ? task->fields() : TaskModel::Fields{};
            if (!task) {
                base.uid = item.uid;
                base.createdAt = localDateTimeText(context.now);
            }
            // The file's own time is taken when it has one, even if the stored time is later;
            // otherwise the time of this run.
            base.modifiedAt =
                item.lastModified ? ChangeTime(*item.lastModified) : context.changeTime();
            // The holder goes first: a task kept in "Work" goes back to "Work" even when the file
            // names "Home".
            puts[holder ? holder : tag].push_back(
                sync::modelFieldsOf(sync::fieldsOf(item), std::move(base)));
        }
        for (auto& [into, tasks] : puts) putTasks(*into, std::move(tasks), context);
        // The count covers all tasks of the file, those that went into other tags included.
        printed << "{\"file\": " << jsonString(utf8(file)) << ", \"tag\": " << jsonString(name)
                << ", \"tasks\": " << read.value().tasks.size() << "}\n";
    }
    closeRecordBoxes();
    return 0;
}

}  // namespace zephron::data
