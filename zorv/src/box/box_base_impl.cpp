/*
 * Applies writes to the keystore at once, hands the encoded frames to the backend and settles the
 * keystore's transaction when the backend reports the outcome. Puts, adds and deletions meet in
 * writeFrames. Reads and watch() throw on a closed box, while writes and compact() fail through
 * their future; a refused or failed write is also told to the store. Nearly every method uses
 * keystore_, so createKeystore has to run before them.
 */
#include "box/box_base_impl.h"

#include "zorv/format.h"
#include "zorv/zorv.h"
#include "zorv/zorv_error.h"
#include "zorv_impl_internal.h"

namespace zorv {

namespace {

constexpr const char* kClosed = "Box has already been closed.";

}  // namespace

// The store is held by reference and must outlive its use here. keystore_ stays null until
// createKeystore.
BoxBaseImpl::BoxBaseImpl(ZorvImpl& zorv, std::string name, CompactionStrategy compactionStrategy,
                         std::shared_ptr<StorageBackend> backend)
    : zorv_(zorv),
      name_(std::move(name)),
      compactionStrategy_(std::move(compactionStrategy)),
      backend_(std::move(backend)),
      notifier_(zorv.executor()) {}

// The keystore gets a weak pointer, so that box and keystore do not keep each other alive. It
// holds notifier_ by reference, which works because notifier_ is declared before keystore_ and so
// is destroyed after it.
void BoxBaseImpl::createKeystore(ValueTypeCheck holds) {
    keystore_ = std::make_unique<Keystore>(weak_from_this(), notifier_, KeyComparator{}, holds);
}

Executor& BoxBaseImpl::executor() const { return zorv_.executor(); }

// Callbacks capture this pointer so that the box lives until its file work has reported back. It
// needs a shared_ptr that already owns the box.
std::shared_ptr<BoxBaseImpl> BoxBaseImpl::self() {
    return std::static_pointer_cast<BoxBaseImpl>(shared_from_this());
}

void BoxBaseImpl::checkOpen() const {
    if (!opened_) throw ZorvError(kClosed);
}

// For compact(), where no write is lost and so nothing is told to the store's watchers.
template <class T>
Future<T> BoxBaseImpl::failedClosed() const {
    return Future<T>::failed(executor(), std::make_exception_ptr(ZorvError(kClosed)));
}

std::size_t BoxBaseImpl::length() const {
    checkOpen();
    return keystore_->length();
}

// A missing key gives a default Value rather than an error; containsKey tells whether the key is
// there.
Value BoxBaseImpl::getValue(const Key& key) const {
    checkOpen();
    const Frame* frame = keystore_->get(key);
    return frame ? frame->value : Value();
}

Value BoxBaseImpl::getValueAt(std::size_t index) const {
    checkOpen();
    return keystore_->getAt(index).value;
}

bool BoxBaseImpl::containsKey(const Key& key) const {
    checkOpen();
    return keystore_->get(key) != nullptr;
}

std::size_t BoxBaseImpl::foreignCount() const {
    checkOpen();
    return keystore_->foreignCount();
}

Value BoxBaseImpl::getOwnValueAt(std::size_t index) const {
    checkOpen();
    return keystore_->getOwnAt(index).value;
}

Future<void> BoxBaseImpl::putValue(const Key& key, Value value) {
    std::vector<Frame> frames;
    frames.emplace_back(key, std::move(value));
    return writeFrames(std::move(frames));
}

Future<void> BoxBaseImpl::putAllValues(std::vector<std::pair<Key, Value>> entries) {
    std::vector<Frame> frames;
    frames.reserve(entries.size());
    for (auto& [key, value] : entries) frames.emplace_back(std::move(key), std::move(value));
    return writeFrames(std::move(frames));
}

Future<std::int64_t> BoxBaseImpl::addValue(Value value) {
    if (!opened_) return refuseWrite<std::int64_t>({}, std::make_exception_ptr(ZorvError(kClosed)));
    // Tested before a key is taken, so a refused add uses none up. The failure is reported with an
    // empty key list, as no key had been chosen.
    if (keystore_->lastIntKey() >= format::kMaxIntKey) {
        return refuseWrite<std::int64_t>(
            {},
            std::make_exception_ptr(ZorvError(
                "The box \"" + name_ + "\" has no integer key left for add(): its highest key is " +
                    std::to_string(format::kMaxIntKey) + ".",
                ZorvErrorKind::KeySpaceExhausted)));
    }
    const std::int64_t key = keystore_->autoIncrement();
    // The caller learns the key only once the write has succeeded; a failed write fails this
    // future too.
    return putValue(key, std::move(value)).then([key] { return key; });
}

Future<void> BoxBaseImpl::deleteKey(const Key& key) { return deleteAll({key}); }

Future<void> BoxBaseImpl::deleteAll(std::vector<Key> keys) {
    if (!opened_)
        return refuseWrite<void>(std::move(keys), std::make_exception_ptr(ZorvError(kClosed)));
    std::vector<Frame> frames;
    for (Key& key : keys) {
        // Absent keys get no deletion frame. When none of the keys is present, the batch is empty
        // and writeFrames completes without queueing anything for the file.
        if (keystore_->get(key)) frames.push_back(Frame::deletion(std::move(key)));
    }
    return writeFrames(std::move(frames));
}

Future<void> BoxBaseImpl::writeFrames(std::vector<Frame> frames) {
    // Copied before the frames are moved away, since a failure is reported with the keys it
    // concerned. The closed check comes after this for the same reason.
    std::vector<Key> keys;
    keys.reserve(frames.size());
    for (const Frame& frame : frames) keys.push_back(frame.key);
    if (!opened_)
        return refuseWrite<void>(std::move(keys), std::make_exception_ptr(ZorvError(kClosed)));
    try {
        // Encoding first: a value that cannot be written is refused before memory changes.
        EncodedFrames encoded = backend_->encodeFrames(frames, displacedBytes(frames));
        // The transaction must exist before the write is queued, because the callback settles the
        // oldest one. False means that nothing changed; queueing a write then would settle a
        // transaction belonging to another write.
        if (!keystore_->beginTransaction(std::move(frames))) return Future<void>::ready(executor());
        Promise<void> result(executor());
        // Outcomes arrive in the order the writes were queued, which is the order of the
        // keystore's transactions: each one settles the oldest.
        backend_->writeFrames(std::move(encoded), [box = self(), result, keys = std::move(keys)](
                                                      std::exception_ptr error) mutable {
            if (error) {
                // Memory is rolled back before anyone is told, so whoever reacts to the failure or
                // the future finds the restored entries.
                box->keystore_->cancelTransaction();
                box->reportWriteFailure(std::move(keys), error);
                result.setError(error);
                return;
            }
            box->keystore_->commitTransaction();
            if (box->compactionDue()) {
                // The write is in the file whatever becomes of the compaction; a failed one
                // has been told on the console and is tried again at the next due point.
                box->compact().onComplete(
                    [result](const Future<void>&) mutable { result.setValue(); });
            } else {
                result.setValue();
            }
        });
        return result.future();
    } catch (...) {
        // A value that cannot be encoded or a record that may not be stored under its key ends up
        // here, both thrown before memory changes. The caller gets a failed future instead of an
        // exception.
        return refuseWrite<void>(std::move(keys), std::current_exception());
    }
}

void BoxBaseImpl::reportWriteFailure(std::vector<Key> keys, const std::exception_ptr& error) {
    ZorvImplInternal::reportWriteFailure(
        zorv_, WriteFailure{name_, std::move(keys), failureReason(error), error});
}

template <class T>
Future<T> BoxBaseImpl::refuseWrite(std::vector<Key> keys, const std::exception_ptr& error) {
    reportWriteFailure(std::move(keys), error);
    return Future<T>::failed(executor(), error);
}

// Looks at the entries as they are before the write, so it must run before beginTransaction
// replaces them. Keys new to the box add nothing.
std::size_t BoxBaseImpl::displacedBytes(const std::vector<Frame>& frames) const {
    std::size_t bytes = 0;
    for (const Frame& frame : frames) {
        if (const Frame* current = keystore_->get(frame.key)) bytes += current->length;
    }
    return bytes;
}

// With defaultCompactionStrategy, 61 displaced frames among 400 keys give 0.1525, above 0.15, so
// compaction is due; among 410 keys they give about 0.149 and it is not.
bool BoxBaseImpl::compactionDue() const {
    return compactionStrategy_(static_cast<std::int64_t>(keystore_->length()),
                               keystore_->deletedCount());
}

EventStream<BoxEvent> BoxBaseImpl::watch() const {
    checkOpen();
    return keystore_->watch();
}

Future<void> BoxBaseImpl::compact() {
    if (!opened_) return failedClosed<void>();
    // Without displaced frames a rewrite would save nothing.
    if (keystore_->deletedCount() == 0) return Future<void>::ready(executor());
    auto box = self();
    // The count is reset only after success. A failed compaction leaves it standing, so a later
    // write can find compaction due again.
    return backend_->compact().then([box] { box->keystore_->resetDeletedEntries(); });
}

Future<void> BoxBaseImpl::initialize() {
    auto box = self();
    return backend_->initialize(zorv_, *keystore_, lazy())
        .then([box](const std::optional<RepairReport>& repair) {
            // Repairs and foreign entries are handed to the store once loading is over. The check
            // for a zero count spares the usual box a walk over its frames.
            if (repair) ZorvImplInternal::addRepairReport(box->zorv_, *repair);
            if (box->keystore_->foreignCount() == 0) return;
            for (const Frame& frame : box->keystore_->frames()) {
                if (!box->keystore_->isForeign(frame)) continue;
                ZorvImplInternal::addForeignEntry(
                    box->zorv_, ForeignEntry{box->name_, frame.key, valueTypeName(frame.value)});
            }
        });
}

Future<void> BoxBaseImpl::close() {
    if (!opened_) return Future<void>::ready(executor());
    // Cleared first, so that calls made from here on are refused while the files are still
    // closing, and a second close() finds nothing to do.
    opened_ = false;
    keystore_->close();
    zorv_.unregisterBox(name_);
    return backend_->close();
}

}  // namespace zorv
