/*
 * Opens boxes by name and sends their file work, flushes and snapshot jobs to one worker that is
 * made on first use. Names are lower-cased on every lookup, so "Notes" and "notes" are one box. An
 * opening moves from pendingOpens_ to openBoxes_ through a chain of futures, and later requests
 * for that name join it or share the finished box. init() has to supply the executor before a box
 * is opened or a job queued, and the snapshot calls need a folder as well.
 */
#include <stdexcept>
#include <utility>

#include "adapters/builtin_adapters.h"
#include "backend/io_worker.h"
#include "backend/vm/backend_manager.h"
#include "backup/snapshot_writer.h"
#include "box/box_impl.h"
#include "box/default_compaction_strategy.h"
#include "platform/file.h"
#include "zorv/box_name.h"
#include "zorv/zorv.h"
#include "zorv/zorv_error.h"

namespace zorv {

ZorvImpl::ZorvImpl() { registerBuiltinAdapters(*this); }

ZorvImpl::~ZorvImpl() {
    // A box enters openBoxes_ only after worker() has run, so without a worker there are no files
    // to release.
    if (!worker_) return;
    // The worker finishes its queue and releases the boxes' files, telling nobody: the owner's
    // executor may be gone already.
    worker_->stopReporting();
    // This has to come before the reset, while the worker that the boxes were opened with still
    // exists.
    for (const auto& [name, box] : openBoxes_) box->releaseFiles();
    worker_.reset();
}

void ZorvImpl::init(std::optional<std::filesystem::path> path, Executor& owner) {
    // The worker is built on the executor and would go on using the old one. Calling init() again
    // with the same executor is accepted, and the new path then applies to later openings.
    if (worker_ && executor_ != &owner) {
        throw std::logic_error("The store's executor cannot change once the store is in use.");
    }
    storagePath_ = std::move(path);
    selectedManager_ = std::make_unique<BackendManager>(BackendManager::select());
    executor_ = &owner;
}

Executor& ZorvImpl::executor() const {
    if (!executor_) {
        throw ZorvError("You need to initialize Zorv or provide a path to store the box.");
    }
    return *executor_;
}

IoWorker& ZorvImpl::worker() {
    if (!worker_) worker_ = std::make_unique<IoWorker>(executor());
    return *worker_;
}

const BackendManager& ZorvImpl::manager() const {
    if (selectedManager_) return *selectedManager_;
    static const BackendManager defaultBackendManager = BackendManager::select();
    return defaultBackendManager;
}

Future<std::shared_ptr<BoxBase>> ZorvImpl::openBoxOfType(const std::string& rawName,
                                                         std::type_index type,
                                                         ValueTypeCheck holds) {
    using Result = std::shared_ptr<BoxBase>;
    // Throws from the call itself when init() has not run, because a failed future needs an
    // executor too. The later errors arrive through the future.
    Executor& owner = executor();
    const std::string name = lowerCased(rawName);
    if (const std::string problem = boxNameProblem(name); !problem.empty()) {
        return Future<Result>::failed(
            owner, std::make_exception_ptr(
                       ZorvError("Cannot open the box \"" + name + "\": " + problem + ".",
                                 ZorvErrorKind::InvalidBoxName)));
    }

    // An open box is shared, not opened again. boxOfType() throws on a type mismatch, and the
    // catch turns that into a failed future.
    if (openBoxes_.contains(name)) {
        try {
            return Future<Result>::ready(owner, boxOfType(name, type));
        } catch (...) {
            return Future<Result>::failed(owner, std::current_exception());
        }
    }
    // A second request during an opening waits for the first, so the file is not opened twice. The
    // pending future carries no box, which is why the type is checked only once the opening has
    // ended.
    if (auto pending = pendingOpens_.find(name); pending != pendingOpens_.end()) {
        return pending->second.then([this, name, type] { return boxOfType(name, type); });
    }

    Promise<void> opening(owner);
    // Registered before the backend starts to open, so that a request made in the meantime finds
    // it.
    pendingOpens_.emplace(name, opening.future());
    // The half-made box, so that a failed opening can release what it opened.
    auto made = std::make_shared<std::shared_ptr<BoxImpl>>();
    Future<Result> opened = manager()
                                .open(name, storagePath_, worker())
                                .then([this, name, type, holds,
                                       made](const std::shared_ptr<StorageBackendVm>& backend) {
                                    *made = BoxImpl::create(*this, name, defaultCompactionStrategy,
                                                            backend, type, holds);
                                    return (*made)->initialize();
                                })
                                .then([this, name, made] {
                                    // Reached only after initialize() has succeeded, so lookups
                                    // never see a half-loaded box.
                                    openBoxes_.emplace(name, *made);
                                    return Result(*made);
                                });

    Promise<Result> result(owner);
    opened.onComplete([this, name, made, opening, result](const Future<Result>& done) mutable {
        // Erased before either promise is settled: a caller that retries after a failure then
        // starts a new opening instead of joining the finished one.
        pendingOpens_.erase(name);
        if (done.hasError()) {
            // Still null when the backend itself failed to open, as no box was made yet.
            if (*made) (*made)->close();
            opening.setError(done.error());
        } else {
            opening.setValue();
        }
        result.completeFrom(done);
    });
    return result.future();
}

std::shared_ptr<BoxBase> ZorvImpl::boxOfType(const std::string& rawName,
                                             std::type_index type) const {
    const std::string name = lowerCased(rawName);
    const auto it = openBoxes_.find(name);
    if (it == openBoxes_.end()) {
        throw ZorvError("Box not found. Did you forget to call Zorv.openBox()?");
    }
    const BoxImpl& box = *it->second;
    // The type must match exactly. A box opened for a derived type is not handed out for its base.
    if (!box.lazy() && box.valueType() == type) return it->second;
    throw ZorvError("The box \"" + name + "\" is already open and of type " + box.boxTypeName() +
                    ".");
}

bool ZorvImpl::isBoxOpen(const std::string& name) const {
    return openBoxes_.contains(lowerCased(name));
}

void ZorvImpl::unregisterBox(const std::string& rawName) {
    const std::string name = lowerCased(rawName);
    pendingOpens_.erase(name);
    openBoxes_.erase(name);
}

// Returns null for a box that is not open, and checks neither its type nor whether it is lazy.
std::shared_ptr<BoxBase> ZorvImpl::getBoxWithoutCheckInternal(const std::string& name) const {
    const auto it = openBoxes_.find(lowerCased(name));
    return it == openBoxes_.end() ? nullptr : it->second;
}

Future<void> ZorvImpl::flush() {
    // An empty job: the worker runs jobs in order, so the future completes after all the work
    // queued before it.
    return worker().call<void>([] {});
}

void ZorvImpl::waitForPendingWrites() {
    if (worker_) worker_->waitUntilIdle();
}

std::vector<RepairReport> ZorvImpl::takeRepairReports() {
    return std::exchange(repairReports_, {});
}

EventStream<WriteFailure> ZorvImpl::writeFailures() {
    // Failures that occur before the first call are dropped, since there is no controller yet to
    // take them.
    if (!writeFailures_) {
        writeFailures_ = std::make_unique<BroadcastController<WriteFailure>>(executor());
    }
    return writeFailures_->stream();
}

std::vector<ForeignEntry> ZorvImpl::takeForeignEntries() {
    return std::exchange(foreignEntries_, {});
}

const std::filesystem::path& ZorvImpl::folder() const {
    if (!storagePath_) {
        throw ZorvError("You need to initialize Zorv or provide a path to store the box.");
    }
    return *storagePath_;
}

Future<Snapshot> ZorvImpl::writeSnapshot(std::chrono::system_clock::time_point now) {
    // Resolved here and not in the job, so a missing folder throws at once from the call.
    const std::filesystem::path dir = folder();
    // Taken now: the job runs after every write issued so far, and before any issued later.
    OpenBoxFiles open;
    for (const auto& [name, box] : openBoxes_) open.emplace(name, box->file());
    return worker().call<Snapshot>([dir, now, open = std::move(open)] {
        finishInterruptedReplacement(dir);
        return reportingFileFailures("Could not write a snapshot of " + platform::utf8Text(dir),
                                     [&] {
                                         Snapshot snapshot = writeSnapshotFolder(dir, now, open);
                                         // Runs only when the new snapshot was written, so a
                                         // failed attempt removes no older ones.
                                         applyRetention(dir, snapshot);
                                         return snapshot;
                                     });
    });
}

Future<std::vector<Snapshot>> ZorvImpl::listSnapshots() {
    // The zorv:: prefix selects the free function; the bare name would find this member.
    return worker().call<std::vector<Snapshot>>(
        [dir = folder()] { return zorv::listSnapshots(dir); });
}

Future<Snapshot> ZorvImpl::restoreSnapshot(std::string name,
                                           std::chrono::system_clock::time_point now) {
    return worker().call<Snapshot>([dir = folder(), name = std::move(name), now] {
        return zorv::restoreSnapshot(dir, name, now);
    });
}

ZorvImpl& Zorv() {
    static ZorvImpl store;
    return store;
}

}  // namespace zorv
