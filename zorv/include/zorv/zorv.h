#pragma once
// The store's entry object: the registry of open boxes, and at the same time the type registry
// that encodes their values.
//
// Threads: every box, keystore, record, future and subscription belongs to one owner thread,
// named by the Executor given to init() (Qt's event loop in the app, a RunLoop in tests and
// tools). File work runs on one background I/O worker per store, in issue order, and its
// results come back to the owner through that executor. The store must outlive the use of its
// boxes.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "zorv/box.h"
#include "zorv/event_stream.h"
#include "zorv/foreign_entry.h"
#include "zorv/future.h"
#include "zorv/repair_report.h"
#include "zorv/snapshots.h"
#include "zorv/type_registry.h"
#include "zorv/write_failure.h"

namespace zorv {

class BackendManager;
class BoxImpl;
class IoWorker;
class ZorvImplInternal;

class ZorvImpl : public TypeRegistryImpl {
  public:
    // Registers the built-in adapters (date-time with and without time zone, big integer).
    ZorvImpl();
    // Lets every queued file task finish first.
    ~ZorvImpl() override;
    ZorvImpl(const ZorvImpl&) = delete;
    ZorvImpl& operator=(const ZorvImpl&) = delete;

    // Sets the directory of the box files (none: opening fails) and the owner thread's executor.
    // A later call may change the directory for later openings; the executor must stay the same
    // once anything has been opened, because the I/O worker reports to it. The path goes to the
    // file system as it is (wide on Windows): build it from the platform's own text, never from
    // text in a local code page.
    void init(std::optional<std::filesystem::path> path, Executor& owner);

    // Opens the box `name` (lower-cased) holding E, or returns it when it is already open (after
    // the type check of box<E>). Concurrent openings of one name share one box and open its file
    // once. Throws ZorvError at the call when init() was never called, since there is no owner
    // thread to report to.
    template <class E>
    Future<Box<E>> openBox(const std::string& name) {
        const ValueTypeCheck holds = Box<E>::kUntyped ? nullptr : &Box<E>::holds;
        return openBoxOfType(name, typeid(E), holds).then([](const std::shared_ptr<BoxBase>& box) {
            return Box<E>(box);
        });
    }

    // The open box `name`, whose values must be exactly E. Throws ZorvError "Box not found. Did
    // you forget to call Zorv.openBox()?" or "The box \"{name}\" is already open and of type
    // Box<{type}>.".
    template <class E>
    Box<E> box(const std::string& name) const {
        return Box<E>(boxOfType(name, typeid(E)));
    }

    bool isBoxOpen(const std::string& name) const;
    // Forgets the box `name`: it is neither open nor opening afterwards.
    void unregisterBox(const std::string& name);
    // The open box `name` whatever its value type, or null.
    std::shared_ptr<BoxBase> getBoxWithoutCheckInternal(const std::string& name) const;

    // Completes once every file task queued so far has run: every write issued before the call
    // has reached the operating system (or failed).
    Future<void> flush();
    // Blocks the calling thread until every file task queued so far has run. Safe on the owner
    // thread, for instance right before the process exits; the completions stay posted.
    void waitForPendingWrites();

    Executor& executor() const;

    // The boxes repaired since the last call, in the order they were opened: each one's file was
    // cut at its damage after the bytes cut were kept in a side file. Empties the list.
    std::vector<RepairReport> takeRepairReports();
    // Every write of any box that fails from the call on, on the owner thread, after the box's
    // memory was restored and its listeners told so. Failures while nobody listens are not kept.
    // Needs init().
    EventStream<WriteFailure> writeFailures();

    // The entries of typed boxes whose value is not of their box's type, as the boxes opened
    // since the last call found them, in the order they were opened and in key order within a
    // box. Empties the list.
    std::vector<ForeignEntry> takeForeignEntries();

    // Snapshots of the store's folder (zorv/snapshots.h), each run as one file task on the I/O
    // worker in queue order, its outcome (or ZorvError) back on the owner thread. Need init()
    // with a folder; throw ZorvError at the call otherwise.
    //
    // Writes a snapshot of every box of the folder, then applies the retention rule. An open box
    // is taken as its file stands after every write issued before the call (later writes wait
    // behind the snapshot), read through the worker's own handle: the owner thread's memory is
    // never read, and the owner thread never waits. The other boxes' files are read as they are.
    Future<Snapshot> writeSnapshot(std::chrono::system_clock::time_point now);
    // The complete snapshots of the folder, oldest first, with the entries each box holds.
    Future<std::vector<Snapshot>> listSnapshots();
    // Restores the snapshot `name` after a snapshot of the folder as it is (the result). Every
    // box of the folder must be closed first (their close() futures complete): a box open here or
    // in another program holds its lock, and the restore fails with BoxInUse, changing nothing.
    Future<Snapshot> restoreSnapshot(std::string name, std::chrono::system_clock::time_point now);

  private:
    friend class ZorvImplInternal;
    const std::filesystem::path& folder() const;
    Future<std::shared_ptr<BoxBase>> openBoxOfType(const std::string& name, std::type_index type,
                                                   ValueTypeCheck holds);
    std::shared_ptr<BoxBase> boxOfType(const std::string& name, std::type_index type) const;
    const BackendManager& manager() const;
    IoWorker& worker();

    std::unordered_map<std::string, std::shared_ptr<BoxImpl>> openBoxes_;
    std::unordered_map<std::string, Future<void>> pendingOpens_;
    std::unique_ptr<BackendManager> selectedManager_;
    std::optional<std::filesystem::path> storagePath_;
    std::vector<RepairReport> repairReports_;
    std::vector<ForeignEntry> foreignEntries_;
    std::unique_ptr<BroadcastController<WriteFailure>> writeFailures_;  // made when first watched
    Executor* executor_ = nullptr;
    std::unique_ptr<IoWorker> worker_;
};

// The process's store, created at first use.
ZorvImpl& Zorv();

}  // namespace zorv
