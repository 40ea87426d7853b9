/*
 * Runs one check at construction and one after each midnight, every check arming the timer for the
 * next. A check lists the store's snapshots, writes one if none counts for today, and ends in
 * checked() whether or not it failed. The work is a chain of futures that can outlive the object,
 * so the last step reaches it through a QPointer.
 */
#include "wiring/daily_backup.h"

#include <zorv/write_failure.h>
#include <zorv/zorv.h>

#include <algorithm>
#include <chrono>

#include "records/local_time.h"
#include "uikit/app_clock.h"
#include "uikit/navigator.h"
#include "uikit/toast.h"

namespace zephron {
namespace {

using namespace std::chrono;

// A damaged snapshot cannot be restored, so it is no backup of the day.
bool takenOn(const zorv::Snapshot& snapshot, year_month_day day) {
    return !snapshot.isDamaged() && snapshot.time.year == int(day.year()) &&
           snapshot.time.month == unsigned(day.month()) && snapshot.time.day == unsigned(day.day());
}

}  // namespace

DailyBackup::DailyBackup(Navigator& navigator) : navigator_(&navigator) { check(); }

// Defined here because the header only declares RunningTimer, and the unique_ptr needs the full
// type to delete it.
DailyBackup::~DailyBackup() = default;

void DailyBackup::check() {
    // Armed first, so the next day's check does not depend on how this one ends.
    checkAtNextMidnight();
    // Read once: the day looked for and the time given to a new snapshot stay the same even if
    // midnight passes while the store is listing.
    const LocalDateTime now = appClock().now();
    const year_month_day today{floor<days>(now)};
    zorv::ZorvImpl& store = zorv::Zorv();
    store.listSnapshots()
        .then([&store, today, now](const std::vector<zorv::Snapshot>& snapshots) {
            const bool hasToday =
                std::any_of(snapshots.begin(), snapshots.end(),
                            [today](const zorv::Snapshot& held) { return takenOn(held, today); });
            if (hasToday) return zorv::Future<void>::ready(store.executor());
            return store.writeSnapshot(system_clock::time_point(instantOf(now).time_since_epoch()))
                .then([](const zorv::Snapshot&) {});
        })
        .onComplete([self = QPointer<DailyBackup>(this)](const zorv::Future<void>& done) {
            if (!self) return;
            if (done.hasError()) self->failed(done.error());
            emit self->checked();
        });
}

void DailyBackup::failed(const std::exception_ptr& error) {
    if (failureTold_ || !navigator_) return;
    failureTold_ = true;
    Toast::open(
        *navigator_,
        QStringLiteral("Backup failed: %1").arg(QString::fromStdString(zorv::failureReason(error))),
        QStringLiteral("Close"), [] {});
}

void DailyBackup::checkAtNextMidnight() {
    // At 14:20 on 3 May, floor gives 3 May 00:00 and the added day makes it 4 May 00:00.
    const LocalDateTime tomorrow = floor<days>(appClock().now()) + days(1);
    // Queued: the check replaces the timer that calls it.
    midnight_ = appClock().once(tomorrow, [this] {
        QMetaObject::invokeMethod(this, &DailyBackup::check, Qt::QueuedConnection);
    });
}

}  // namespace zephron
