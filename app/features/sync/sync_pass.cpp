#include "features/sync/sync_pass.h"

#include <map>
#include <utility>

#include "features/sync/field_merge.h"

namespace zephron::sync {
namespace {

// How often one write refused because the resource changed is read again and merged before the
// pass leaves it to the next one.
constexpr int kMergeAttempts = 3;

// The number of tasks synced from a calendar from which their all going at once is taken for a
// calendar emptied by mistake rather than for deletions.
constexpr std::size_t kEmptiedAtLeast = 2;

// A server copy of a task, read.
struct ServerTask {
    CalendarResource resource;
    TaskItem item;
    TaskFields fields;
};

std::optional<ServerTask> readServerTask(CalendarResource resource, const QTimeZone& zone) {
    auto read = readTasks(resource.icalendar, zone);
    if (!read.ok() || read.value().tasks.empty()) return std::nullopt;
    TaskItem item = std::move(read).value().tasks.front();
    TaskFields fields = fieldsOf(item);
    return ServerTask{std::move(resource), std::move(item), std::move(fields)};
}

UtcTime toUtc(ChangeTime time) { return std::chrono::floor<std::chrono::seconds>(time); }

std::string quoted(const std::string& text) { return '"' + text + '"'; }

class Pass {
  public:
    Pass(CalDavClient& client, const LocalRecords& records, const SyncedCopies& copies,
         const PassSettings& settings)
        : client_(client), records_(records), before_(copies), settings_(settings) {
        out_.copies = copies;
        for (const auto& [uid, task] : copies.tasks) uidAtHref_[task.href] = uid;
        for (const LocalTag& tag : records.tags) {
            localTags_[tag.uid] = &tag;
            for (const LocalTask& task : tag.tasks) localTasks_[task.uid] = {&task, tag.uid};
        }
    }

    PassOutcome run() && {
        if (!findHome()) return std::move(out_);
        auto listed = client_.listCalendars(home_);
        if (!listed.ok()) return failed(listed.error());
        std::map<std::string, const CalendarCollection*> calendars;
        for (const CalendarCollection& calendar : listed.value()) {
            if (calendar.holdsTasks() && calendar.url != home_) calendars[calendar.url] = &calendar;
        }
        std::set<std::string> claimed;
        for (const auto& [uid, tag] : before_.tags) {
            claimed.insert(tag.href);
            const auto calendar = calendars.find(tag.href);
            const CalendarCollection* found =
                calendar == calendars.end() ? nullptr : calendar->second;
            const auto local = localTags_.find(uid);
            if (local == localTags_.end()) {
                if (records_.deletedTags.contains(uid) && !deleteTagThere(tag, found)) {
                    return std::move(out_);
                }
                continue;
            }
            if (!found) {
                out_.problems.push_back({uid, local->second->name, CalendarTrouble::Gone});
                continue;
            }
            if (!syncTag(*local->second, tag, *found)) return std::move(out_);
        }
        for (const LocalTag& local : records_.tags) {
            if (before_.tags.contains(local.uid)) continue;
            const std::string url = memberUrl(home_, local.uid, true);
            CalendarCollection made;
            made.url = url;
            made.displayName = local.name;
            const auto existing = calendars.find(url);
            if (existing == calendars.end()) {
                auto created = client_.createCalendar(url, {local.name, local.pictures});
                if (!created.ok()) return failed(created.error());
            }
            claimed.insert(url);
            const SyncedTag tag{local.uid, url, {}, {}, local.name};
            out_.copies.tags[local.uid] = tag;
            if (!syncTag(local, tag, existing == calendars.end() ? made : *existing->second)) {
                return std::move(out_);
            }
        }
        for (const auto& [url, calendar] : calendars) {
            if (claimed.contains(url)) continue;
            ArrivingTag arriving{
                settings_.newId(),
                calendar->displayName.empty() ? std::string("Calendar") : calendar->displayName,
                calendar->pictures};
            const SyncedTag tag{arriving.uid, url, {}, {}, arriving.name};
            const LocalTag empty{arriving.uid, arriving.name, {}, {}};
            out_.newTags.push_back(std::move(arriving));
            out_.copies.tags[tag.uid] = tag;
            if (!syncTag(empty, tag, *calendar)) return std::move(out_);
        }
        for (const auto& [tag, task] : moves_) {
            if (!sendMove(tag, *task)) break;
        }
        return std::move(out_);
    }

  private:
    struct Held {
        const LocalTask* task = nullptr;
        std::string tagUid;
    };

    PassOutcome failed(DavError error) {
        out_.error = std::move(error);
        return std::move(out_);
    }

    bool fail(DavError error) {
        out_.error = std::move(error);
        return false;
    }

    bool findHome() {
        if (before_.home && before_.home->serverUrl == settings_.serverUrl) {
            home_ = before_.home->homeUrl;
            return true;
        }
        auto found = client_.discover();
        if (!found.ok()) {
            out_.error = found.error();
            return false;
        }
        home_ = found.value().homeUrl;
        out_.copies.home = SyncedHome{settings_.serverUrl, home_};
        return true;
    }

    const Held* held(const std::string& uid) const {
        const auto found = localTasks_.find(uid);
        return found == localTasks_.end() ? nullptr : &found->second;
    }

    const SyncedTask* synced(const std::string& uid) const {
        const auto found = out_.copies.tasks.find(uid);
        return found == out_.copies.tasks.end() ? nullptr : &found->second;
    }

    std::optional<std::string> uidAt(const std::string& href) const {
        const auto found = uidAtHref_.find(href);
        if (found == uidAtHref_.end()) return std::nullopt;
        return found->second;
    }

    // Drops the copy of the task `uid`.
    void forget(const std::string& uid) {
        const auto found = out_.copies.tasks.find(uid);
        if (found == out_.copies.tasks.end()) return;
        uidAtHref_.erase(found->second.href);
        out_.copies.tasks.erase(found);
    }

    std::vector<std::string> syncedUidsOf(const std::string& tagUid) const {
        std::vector<std::string> uids;
        for (const auto& [uid, task] : out_.copies.tasks) {
            if (task.tagUid == tagUid) uids.push_back(uid);
        }
        return uids;
    }

    IcalWriteContext writeContext() const { return {settings_.localZone, settings_.now}; }

    void arrive(const std::string& tagUid, const std::string& uid, const TaskFields& fields,
                std::optional<UtcTime> changed) {
        const Held* local = held(uid);
        out_.arriving.push_back({local ? local->tagUid : tagUid, uid, fields,
                                 local ? std::optional(local->task->fields) : std::nullopt,
                                 ChangeTime(changed.value_or(settings_.now))});
        ++out_.counts.downloaded;
    }

    void remember(const std::string& tagUid, const std::string& uid, const std::string& href,
                  const std::string& etag, const TaskFields& fields, const std::string& icalendar) {
        forget(uid);
        out_.copies.tasks[uid] = SyncedTask{uid, tagUid, href, etag, fields, icalendar};
        uidAtHref_[href] = uid;
    }

    // Stores `text` at `href` (a new resource when `etag` is empty) and remembers it; a resource
    // changed meanwhile is read again and merged. False when the pass must stop.
    bool store(const std::string& tagUid, const std::string& uid, const std::string& href,
               const std::string& etag, const std::string& text, const TaskFields& fields,
               int attempt) {
        auto stored = etag.empty() ? client_.createResource(href, text)
                                   : client_.updateResource(href, text, etag);
        if (!stored.ok()) {
            const DavErrorKind kind = stored.error().kind;
            if (kind != DavErrorKind::PreconditionFailed && kind != DavErrorKind::Gone) {
                return fail(stored.error());
            }
            if (attempt >= kMergeAttempts) return true;
            auto again = client_.fetchResource(href);
            if (!again.ok()) {
                // Gone while updating: it was deleted there, and this side has an edit.
                if (again.error().kind == DavErrorKind::Gone && !etag.empty()) {
                    return store(tagUid, uid, href, {}, text, fields, attempt + 1);
                }
                return fail(again.error());
            }
            std::optional<ServerTask> server =
                readServerTask(std::move(again).value(), settings_.localZone);
            if (!server) return true;
            return mergeServerTask(tagUid, std::move(*server), attempt + 1);
        }
        ++out_.counts.uploaded;
        if (stored.value().etag) {
            remember(tagUid, uid, href, *stored.value().etag, fields, text);
            return true;
        }
        // The server changed what it stored: its copy is the base of the next update.
        auto read = client_.fetchResource(href);
        if (!read.ok()) return fail(read.error());
        remember(tagUid, uid, href, read.value().etag, fields, read.value().icalendar);
        return true;
    }

    // The VTODO for `fields` of the task held here, on the server's copy `base` when there is one.
    std::optional<std::string> taskText(const std::string& uid, const TaskFields& fields,
                                        ChangeTime modifiedAt, const std::string* base) {
        TaskItem item = itemOf(uid, fields);
        item.lastModified = toUtc(modifiedAt);
        std::optional<TaskItem> before;
        if (base) {
            auto read = readTasks(*base, settings_.localZone);
            if (read.ok() && !read.value().tasks.empty()) before = read.value().tasks.front();
        }
        if (before) {
            item.created = before->created;
            item.completedAt = before->completedAt;
            // A done task has no deadline here; the server's copy keeps its own.
            if (fields.done) item.due = before->due;
        }
        if (fields.done && !item.completedAt) item.completedAt = item.lastModified;
        auto text =
            before ? updateTask(*base, item, writeContext()) : writeNewTask(item, writeContext());
        if (!text.ok()) {
            out_.log.push_back("Task " + quoted(fields.title) +
                               " could not be written: " + text.error().message);
            return std::nullopt;
        }
        return std::move(text).value();
    }

    // A task the server changed or made in the calendar of the tag `tagUid`: merged with the task
    // here, if any. Its copy stays with that calendar's tag, so that a task moved to another tag
    // here meanwhile is moved on the server when that tag's turn comes.
    bool mergeServerTask(const std::string& tagUid, ServerTask server, int attempt = 0) {
        const std::string uid = server.item.uid;
        merged_.insert(uid);
        const SyncedTask* record = synced(uid);
        const Held* local = held(uid);
        if (!local) {
            if (record && records_.deletedTasks.contains(uid)) {
                out_.log.push_back("Task " + quoted(server.fields.title) +
                                   " was deleted here and changed on the server: it is kept");
            }
            arrive(tagUid, uid, server.fields, server.item.lastModified);
            remember(tagUid, uid, server.resource.url, server.resource.etag, server.fields,
                     server.resource.icalendar);
            return true;
        }
        const MergedFields merged =
            mergeFields(record ? std::optional(record->fields) : std::nullopt, local->task->fields,
                        local->task->modifiedAt, server.fields, server.item.lastModified);
        for (const FieldConflict& conflict : merged.conflicts) {
            ++out_.counts.conflicts;
            out_.log.push_back("Task " + quoted(merged.fields.title) + ": " + conflict.field +
                               " changed here and on the server; kept " + conflict.kept +
                               (conflict.keptLocal ? " from here" : " from the server") +
                               " (the later change), the other was " + conflict.lost);
        }
        if (merged.fields != local->task->fields) {
            arrive(local->tagUid, uid, merged.fields, server.item.lastModified);
        }
        if (merged.fields == server.fields) {
            remember(tagUid, uid, server.resource.url, server.resource.etag, merged.fields,
                     server.resource.icalendar);
            return true;
        }
        const std::optional<std::string> text =
            taskText(uid, merged.fields, local->task->modifiedAt, &server.resource.icalendar);
        if (!text) return true;
        return store(tagUid, uid, server.resource.url, server.resource.etag, *text, merged.fields,
                     attempt);
    }

    // Deletes on the server the tasks of a tag deleted here that nobody changed there since, and
    // then its calendar. A calendar that holds anything else stays, forgotten here, so that the
    // next pass brings it back as a tag: an edit there beats the deletion here.
    bool deleteTagThere(const SyncedTag& tag, const CalendarCollection* calendar) {
        std::map<std::string, std::string> syncedEtags;
        for (const std::string& uid : syncedUidsOf(tag.uid)) {
            const SyncedTask& task = out_.copies.tasks.at(uid);
            syncedEtags[task.href] = task.etag;
            forget(uid);
        }
        out_.copies.tags.erase(tag.uid);
        if (!calendar) return true;
        auto listed = client_.listResources(tag.href);
        if (!listed.ok()) return listed.error().kind == DavErrorKind::Gone || fail(listed.error());
        for (const ResourceVersion& version : listed.value()) {
            const auto known = syncedEtags.find(version.url);
            if (known == syncedEtags.end() || known->second != version.etag) return true;
        }
        auto gone = client_.deleteCalendar(tag.href);
        if (!gone.ok() && gone.error().kind != DavErrorKind::Gone) return fail(gone.error());
        out_.counts.deletedOnServer += static_cast<int>(listed.value().size());
        return true;
    }

    // What changed on the server in the tag's calendar since the last pass: resources changed
    // (by URL, with their entity tags) and removed; false when the pass must stop.
    struct ServerChanges {
        std::map<std::string, std::string> changed;
        std::set<std::string> removed;
        std::string syncToken;
    };
    std::optional<ServerChanges> serverChanges(const SyncedTag& tag,
                                               const CalendarCollection& calendar) {
        ServerChanges changes;
        if (calendar.syncToken) {
            std::string token = tag.syncToken;
            for (;;) {
                auto read = client_.syncCollection(tag.href, token);
                if (!read.ok()) {
                    if (read.error().kind == DavErrorKind::InvalidSyncToken) break;
                    fail(read.error());
                    return std::nullopt;
                }
                for (const ResourceVersion& version : read.value().changed) {
                    changes.changed[version.url] = version.etag;
                    changes.removed.erase(version.url);
                }
                for (const std::string& url : read.value().removed) {
                    changes.removed.insert(url);
                    changes.changed.erase(url);
                }
                token = read.value().newToken;
                if (!read.value().truncated) {
                    changes.syncToken = token;
                    if (tag.syncToken.empty()) addAbsent(tag, changes);
                    return changes;
                }
            }
        }
        // No token, or one the server forgot: every resource's entity tag against the copies.
        auto listed = client_.listResources(tag.href);
        if (!listed.ok()) {
            fail(listed.error());
            return std::nullopt;
        }
        changes = {};
        changes.syncToken = calendar.syncToken.value_or(std::string());
        for (const ResourceVersion& version : listed.value()) {
            changes.changed[version.url] = version.etag;
        }
        addAbsent(tag, changes);
        return changes;
    }

    // Counts as removed every synced resource of the tag that a full listing left out.
    void addAbsent(const SyncedTag& tag, ServerChanges& changes) const {
        for (const std::string& uid : syncedUidsOf(tag.uid)) {
            const std::string& href = out_.copies.tasks.at(uid).href;
            if (!changes.changed.contains(href)) changes.removed.insert(href);
        }
    }

    bool syncTag(const LocalTag& local, SyncedTag tag, const CalendarCollection& calendar) {
        if (!syncName(local, tag, calendar)) return false;
        const std::string mark = calendar.changeMark();
        ServerChanges changes{{}, {}, tag.syncToken};
        if (mark.empty() || mark != tag.changeMark) {
            std::optional<ServerChanges> read = serverChanges(tag, calendar);
            if (!read) return false;
            changes = std::move(*read);
        }

        // Resources this machine holds as they are (its own writes among them) need no reading.
        std::vector<std::string> toFetch;
        for (const auto& [url, etag] : changes.changed) {
            const std::optional<std::string> uid = uidAt(url);
            if (!uid || out_.copies.tasks.at(*uid).etag != etag) toFetch.push_back(url);
        }
        std::set<std::string> removed;
        for (const std::string& url : changes.removed) {
            if (std::optional<std::string> uid = uidAt(url)) removed.insert(*uid);
        }
        std::vector<ServerTask> serverTasks;
        if (!toFetch.empty()) {
            auto fetched = client_.fetchResources(tag.href, toFetch);
            if (!fetched.ok()) return fail(fetched.error());
            for (CalendarResource& resource : fetched.value().found) {
                if (std::optional<ServerTask> task =
                        readServerTask(std::move(resource), settings_.localZone)) {
                    removed.erase(task->item.uid);
                    serverTasks.push_back(std::move(*task));
                }
            }
            for (const std::string& url : fetched.value().missing) {
                if (std::optional<std::string> uid = uidAt(url)) removed.insert(*uid);
            }
        }

        const std::vector<std::string> syncedHere = syncedUidsOf(tag.uid);
        if (syncedHere.size() >= kEmptiedAtLeast && removed.size() == syncedHere.size() &&
            serverTasks.empty()) {
            out_.problems.push_back({tag.uid, local.name, CalendarTrouble::Emptied});
            out_.copies.tags[tag.uid] = tag;
            return true;
        }

        const int uploadedBefore = out_.counts.uploaded;
        const int deletedBefore = out_.counts.deletedOnServer;
        std::set<std::string> handled;
        for (ServerTask& server : serverTasks) {
            handled.insert(server.item.uid);
            if (!mergeServerTask(tag.uid, std::move(server))) return false;
        }
        for (const std::string& uid : removed) {
            handled.insert(uid);
            if (!takeRemoval(tag, uid)) return false;
        }
        for (const LocalTask& task : local.tasks) {
            if (handled.contains(task.uid)) continue;
            handled.insert(task.uid);
            if (!sendLocalChange(tag, task)) return false;
        }
        for (const std::string& uid : syncedHere) {
            if (handled.contains(uid) || held(uid)) continue;
            if (!sendLocalDeletion(tag, uid)) return false;
        }

        // After writes of its own the calendar is no longer as listed, and a token from before
        // them need not tell of a resource written and then deleted after it: the next pass lists
        // the calendar in full (one request), finds its own writes by their entity tags and takes
        // a fresh token.
        const bool wrote =
            out_.counts.uploaded != uploadedBefore || out_.counts.deletedOnServer != deletedBefore;
        tag.syncToken = wrote ? std::string() : changes.syncToken;
        tag.changeMark = wrote ? std::string() : mark;
        out_.copies.tags[tag.uid] = tag;
        return true;
    }

    bool syncName(const LocalTag& local, SyncedTag& tag, const CalendarCollection& calendar) {
        const bool here = local.name != tag.name;
        const bool there = !calendar.displayName.empty() && calendar.displayName != tag.name;
        if (here) {
            auto renamed = client_.updateCalendar(tag.href, {local.name, std::nullopt});
            if (!renamed.ok()) return fail(renamed.error());
            if (there && calendar.displayName != local.name) {
                out_.log.push_back("Tag " + quoted(local.name) +
                                   " renamed here and on the server; kept the name from here, "
                                   "the other was " +
                                   quoted(calendar.displayName));
            }
            tag.name = local.name;
        } else if (there) {
            out_.renamedTags.push_back({tag.uid, calendar.displayName});
            tag.name = calendar.displayName;
        }
        out_.copies.tags[tag.uid] = tag;
        return true;
    }

    // A task the server no longer has: deleted here too unless it was changed here since.
    bool takeRemoval(const SyncedTag& tag, const std::string& uid) {
        const SyncedTask record = out_.copies.tasks.at(uid);
        const Held* local = held(uid);
        if (!local) {
            forget(uid);
            return true;
        }
        if (local->task->fields == record.fields) {
            out_.leaving.push_back({uid, local->task->fields});
            ++out_.counts.deletedHere;
            forget(uid);
            return true;
        }
        out_.log.push_back("Task " + quoted(local->task->fields.title) +
                           " was deleted on the server and changed here: it is kept");
        forget(uid);
        const std::optional<std::string> text =
            taskText(uid, local->task->fields, local->task->modifiedAt, &record.icalendar);
        if (!text) return true;
        return store(tag.uid, uid, record.href, {}, *text, local->task->fields, 0);
    }

    // A task of this tag as the records hold it: new here, or changed here since it was synced.
    // One moved here from another tag waits until every calendar has been read (sendMove()).
    bool sendLocalChange(const SyncedTag& tag, const LocalTask& task) {
        const SyncedTask* record = synced(task.uid);
        if (record && record->tagUid != tag.uid) {
            moves_.emplace_back(tag, &task);
            return true;
        }
        if (record) {
            if (record->fields == task.fields) return true;
            const SyncedTask base = *record;
            const std::optional<std::string> text =
                taskText(task.uid, task.fields, task.modifiedAt, &base.icalendar);
            if (!text) return true;
            return store(tag.uid, task.uid, base.href, base.etag, *text, task.fields, 0);
        }
        const std::optional<std::string> text =
            taskText(task.uid, task.fields, task.modifiedAt, nullptr);
        if (!text) return true;
        return store(tag.uid, task.uid, memberUrl(tag.href, task.uid + ".ics", false), {}, *text,
                     task.fields, 0);
    }

    // A task moved here from another tag: stored in this tag's calendar, on its last server copy
    // so that other clients' properties stay, and deleted from the old one. By now the old
    // calendar has been read, so a change there this pass is merged into what moves.
    bool sendMove(const SyncedTag& tag, const LocalTask& task) {
        const std::optional<SyncedTask> movedFrom =
            synced(task.uid) ? std::optional(*synced(task.uid)) : std::nullopt;
        if (!movedFrom || movedFrom->tagUid == tag.uid) return true;
        const TaskFields& fields = merged_.contains(task.uid) ? movedFrom->fields : task.fields;
        const std::optional<std::string> text =
            taskText(task.uid, fields, task.modifiedAt, &movedFrom->icalendar);
        if (!text) return true;
        if (!store(tag.uid, task.uid, memberUrl(tag.href, task.uid + ".ics", false), {}, *text,
                   fields, 0)) {
            return false;
        }
        auto gone = client_.deleteResource(movedFrom->href, movedFrom->etag);
        if (!gone.ok() && gone.error().kind != DavErrorKind::Gone &&
            gone.error().kind != DavErrorKind::PreconditionFailed) {
            return fail(gone.error());
        }
        return true;
    }

    // A synced task of this tag no longer held here.
    bool sendLocalDeletion(const SyncedTag& tag, const std::string& uid) {
        const SyncedTask record = out_.copies.tasks.at(uid);
        if (!records_.deletedTasks.contains(uid)) {
            // Neither held nor deleted here (its trace is long gone): the copy comes back.
            arrive(tag.uid, uid, record.fields, std::nullopt);
            return true;
        }
        auto gone = client_.deleteResource(record.href, record.etag);
        if (gone.ok() || gone.error().kind == DavErrorKind::Gone) {
            forget(uid);
            if (gone.ok()) ++out_.counts.deletedOnServer;
            return true;
        }
        if (gone.error().kind != DavErrorKind::PreconditionFailed) return fail(gone.error());
        auto again = client_.fetchResource(record.href);
        if (!again.ok()) {
            if (again.error().kind != DavErrorKind::Gone) return fail(again.error());
            forget(uid);
            return true;
        }
        std::optional<ServerTask> server =
            readServerTask(std::move(again).value(), settings_.localZone);
        if (!server) return true;
        return mergeServerTask(tag.uid, std::move(*server));
    }

    CalDavClient& client_;
    const LocalRecords& records_;
    const SyncedCopies& before_;
    const PassSettings& settings_;
    PassOutcome out_;
    std::string home_;
    std::map<std::string, const LocalTag*> localTags_;
    std::map<std::string, Held> localTasks_;
    // The copies' tasks by the URL of their resource.
    std::map<std::string, std::string> uidAtHref_;
    // The tasks whose server copy this pass merged.
    std::set<std::string> merged_;
    // Tasks moved to another tag here, sent once every calendar has been read.
    std::vector<std::pair<SyncedTag, const LocalTask*>> moves_;
};

}  // namespace

PassOutcome runSyncPass(CalDavClient& client, const LocalRecords& records,
                        const SyncedCopies& copies, const PassSettings& settings) {
    return Pass(client, records, copies, settings).run();
}

}  // namespace zephron::sync
