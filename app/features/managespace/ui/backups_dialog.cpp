/*
 * Lists the stored snapshots, newest first, and offers to restore those that are not damaged. The
 * constructor builds the widgets and requests the listing; showSnapshots makes the rows, and
 * countTasks then has a pool thread count what the snapshots hold, so the list is usable
 * meanwhile. Results return by index, which relies on rows_, the copied snapshots and the results
 * having one order. A click on a restore button leads through confirm to the route given at
 * construction. `listed` follows the answer to the listing, and `counted` comes when nothing is
 * left to count.
 */
#include "features/managespace/ui/backups_dialog.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPromise>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "features/managespace/ui/restore_confirmation.h"
#include "records/store_access.h"
#include "text_styles.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/list_scroll_area.h"
#include "uikit/navigator.h"
#include "uikit/text_colours.h"

namespace zephron {
namespace {

constexpr int kTitleSize = 25;
constexpr int kDateSize = 16;
constexpr int kFiguresSize = 14;
constexpr int kStatusSize = 16;
constexpr int kMargin = 36;
// Clear of the panel's cut top-right corner.
constexpr int kRightMargin = 96;
constexpr int kRowSpacing = 6;

constexpr const char* kDamagedText = "damaged, cannot be restored";

// Just 1 takes the singular: "0 tasks", "1 task", "2 tasks".
QString counted(std::uint64_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString figuresText(const SnapshotFigures& figures) {
    return snapshotFiguresText(figures.tags, figures.tasks, figures.quotes);
}

// Runs on a pool thread: reads nothing but the snapshots' files.
void countEach(QPromise<std::optional<SnapshotFigures>>& promise,
               const std::vector<zorv::Snapshot>& snapshots) {
    promise.start();
    for (const zorv::Snapshot& snapshot : snapshots) {
        // A cancel takes effect between two snapshots; one already being counted is finished
        // first.
        if (promise.isCanceled()) break;
        if (snapshot.isDamaged()) {
            // A damaged snapshot still adds a result, since skipping it would shift the later
            // results to the wrong rows.
            promise.addResult(std::nullopt);
            continue;
        }
        try {
            promise.addResult(countSnapshotFigures(snapshot));
        } catch (...) {
            // Stands for a count that failed. The loop goes on, so one unreadable snapshot does
            // not cost the others their figures.
            promise.addResult(std::nullopt);
        }
    }
    // Reached after a cancel too, so the future does not stay unfinished.
    promise.finish();
}

}  // namespace

QString snapshotDateText(const zorv::SnapshotTime& time) {
    const QString date = QStringLiteral("%1-%2-%3 %4:%5:%6")
                             .arg(time.year, 4, 10, QLatin1Char('0'))
                             .arg(time.month, 2, 10, QLatin1Char('0'))
                             .arg(time.day, 2, 10, QLatin1Char('0'))
                             .arg(time.hour, 2, 10, QLatin1Char('0'))
                             .arg(time.minute, 2, 10, QLatin1Char('0'))
                             .arg(time.second, 2, 10, QLatin1Char('0'));
    // A sequence above 1 is appended, as " (2)", to tell apart snapshots that share the same
    // second.
    return time.sequence > 1 ? QStringLiteral("%1 (%2)").arg(date).arg(time.sequence) : date;
}

// Without a task count the text is a placeholder, such as "1 tag · counting tasks… · 3 quotes".
QString snapshotFiguresText(std::uint64_t tags, std::optional<std::uint64_t> tasks,
                            std::uint64_t quotes) {
    return QStringLiteral("%1 · %2 · %3")
        .arg(counted(tags, "tag", "tags"),
             tasks ? counted(*tasks, "task", "tasks") : QStringLiteral("counting tasks…"),
             counted(quotes, "quote", "quotes"));
}

// The parameter is moved from first, so the later initialisers read snapshot_. Members initialise
// in the order of their declaration, so snapshot_ must stay declared before the labels and the
// button. A damaged snapshot gets no button: restore_ is null and users of it must check.
BackupRow::BackupRow(zorv::Snapshot snapshot, QWidget* parent)
    : QWidget(parent),
      snapshot_(std::move(snapshot)),
      date_(colouredLabel(snapshotDateText(snapshot_.time), textFont(TextFamily::Amiko, kDateSize),
                          bright_green, this)),
      figuresLabel_(
          colouredLabel(snapshot_.isDamaged()
                            ? QString::fromLatin1(kDamagedText)
                            : snapshotFiguresText(snapshotEntries(snapshot_, "tags"), std::nullopt,
                                                  snapshotEntries(snapshot_, "quotes")),
                        textFont(TextFamily::Amiko, kFiguresSize), green, this)),
      restore_(snapshot_.isDamaged() ? nullptr
                                     : new DialogButton(QStringLiteral("restore"), this)) {
    setFixedHeight(kHeight);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(date_);
    text->addWidget(figuresLabel_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(text, 1);
    if (restore_) {
        // The buttons all show the same word; the date tells them apart for a screen reader.
        restore_->setAccessibleName(QStringLiteral("restore %1").arg(date_->text()));
        row->addWidget(restore_, 0, Qt::AlignVCenter);
    } else {
        // Must come before name(), which reads the tooltip for the reason of the damage.
        setToolTip(QString::fromStdString(snapshot_.damage));
    }
    name();
}

void BackupRow::showFigures(const SnapshotFigures& figures) {
    // Kept beside the label's text so that confirm can quote the numbers.
    figures_ = figures;
    figuresLabel_->setText(figuresText(figures));
    name();
}

// Tags and quotes come from snapshotEntries, as in the constructor, so a failed count leaves just
// the tasks unknown.
void BackupRow::showFiguresUnknown() {
    figuresLabel_->setText(
        QStringLiteral("%1 · tasks unknown · %2")
            .arg(counted(snapshotEntries(snapshot_, "tags"), "tag", "tags"),
                 counted(snapshotEntries(snapshot_, "quotes"), "quote", "quotes")));
    name();
}

// Composes the accessible name from the labels' current texts, so it has to run again after each
// change to them.
void BackupRow::name() {
    QString text = QStringLiteral("%1: %2").arg(date_->text(), figuresLabel_->text());
    if (snapshot_.isDamaged()) text += QStringLiteral(": ") + toolTip();
    setAccessibleName(text);
}

BackupsDialog::BackupsDialog(RestoreRoute restore, QWidget* parent)
    : QWidget(parent),
      restore_(std::move(restore)),
      title_(colouredLabel(QStringLiteral("Backups"), textFont(TextFamily::KronaOne, kTitleSize),
                           bright_green, this)),
      status_(colouredLabel(QStringLiteral("Reading backups…"),
                            textFont(TextFamily::Amiko, kStatusSize), bright_green, this)),
      list_(new QWidget),
      listColumn_(new QVBoxLayout(list_)),
      close_(new DialogButton(QStringLiteral("close"), this)) {
    setAccessibleName(QStringLiteral("Backups"));
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    list_->setAccessibleName(QStringLiteral("Backups"));
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(kRowSpacing);
    // The stretch stays the column's last item and pushes the rows to the top; showSnapshots
    // inserts in front of it.
    listColumn_->addStretch(1);
    area_ = makeListScrollArea(list_, this);
    area_->setWidgetResizable(true);
    area_->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin / 2, kMargin, kMargin / 2);
    column->addWidget(title_);
    // The status and the list have the same stretch and take turns: the hidden one takes no room,
    // so the visible one fills the middle.
    column->addWidget(status_, 1);
    auto* listRoom = new QHBoxLayout;
    // Adds 96 - 36 = 60 to the column's own right margin.
    listRoom->setContentsMargins(0, 0, kRightMargin - kMargin, 0);
    listRoom->addWidget(area_);
    column->addLayout(listRoom, 1);
    column->addWidget(close_, 0, Qt::AlignHCenter);
    // The frame is looked up at the click because the dialog has none yet while it is being
    // constructed.
    connect(close_, &QAbstractButton::clicked, this, [this] { DialogFrame::of(this)->close(); });

    // Stands last, so that even an immediate answer finds the widgets built. The guarded pointer
    // covers the opposite case, an answer that comes after the dialog is gone.
    listSnapshots().onComplete([self = QPointer<BackupsDialog>(this)](
                                   const zorv::Future<std::vector<zorv::Snapshot>>& listed) {
        if (!self) return;
        if (listed.hasError()) {
            self->showListingFailure(listed.error());
        } else {
            self->showSnapshots(listed.get());
        }
    });
}

// The counting task owns its promise and its copies of the snapshots, so the destructor asks it to
// stop without waiting for it.
BackupsDialog::~BackupsDialog() { counting_.cancel(); }

void BackupsDialog::showSnapshots(const std::vector<zorv::Snapshot>& oldestFirst) {
    if (oldestFirst.empty()) {
        status_->setText(QStringLiteral("No backups yet."));
        emit listed();
        // No count will start, so this signal is sent here; a listener waiting for it would
        // otherwise wait forever.
        emit counted();
        return;
    }
    status_->hide();
    area_->show();
    for (auto snapshot = oldestFirst.rbegin(); snapshot != oldestFirst.rend(); ++snapshot) {
        auto* row = new BackupRow(*snapshot, list_);
        // count() includes the stretch, so count() - 1 is the place just before it: 0 for the
        // first row, 1 for the second.
        listColumn_->insertWidget(listColumn_->count() - 1, row);
        rows_.push_back(row);
        DialogButton* restore = row->restoreButton();
        // A damaged row stays in rows_ but adds nothing to restoreButtons_, so the two lists can
        // differ in length and their indices must not be mixed.
        if (!restore) continue;
        connect(restore, &QAbstractButton::clicked, this, [this, row] { confirm(*row); });
        restore->installEventFilter(this);
        // Chains the buttons in list order, and the close button follows the last one.
        if (!restoreButtons_.empty()) setTabOrder(restoreButtons_.back(), restore);
        restoreButtons_.push_back(restore);
    }
    // With nothing to restore, the focus goes to the close button, so the keyboard has a starting
    // point either way.
    if (restoreButtons_.empty()) {
        close_->setFocus(Qt::OtherFocusReason);
    } else {
        setTabOrder(restoreButtons_.back(), close_);
        restoreButtons_.front()->setFocus(Qt::OtherFocusReason);
    }
    emit listed();
    countTasks();
}

void BackupsDialog::showListingFailure(const std::exception_ptr& error) {
    status_->setText(QStringLiteral("The backups could not be read: %1")
                         .arg(QString::fromStdString(storeFailureReason(error))));
    emit listed();
    emit counted();
}

void BackupsDialog::countTasks() {
    std::vector<zorv::Snapshot> snapshots;
    snapshots.reserve(rows_.size());
    for (const BackupRow* row : rows_) snapshots.push_back(row->snapshot());
    // A QPromise cannot be copied, but a task held in a std::function must be, so the task shares
    // it through a pointer.
    auto promise = std::make_shared<QPromise<std::optional<SnapshotFigures>>>();
    counting_ = promise->future();
    auto* watcher = new QFutureWatcher<std::optional<SnapshotFigures>>(this);
    // Connected before setFuture, so no early result is missed. The watcher belongs to the dialog,
    // so the rows are changed on the dialog's thread and not on the pool's.
    connect(watcher, &QFutureWatcherBase::resultReadyAt, this, [this, watcher](int index) {
        const std::optional<SnapshotFigures> figures = watcher->resultAt(index);
        BackupRow* row = rows_.at(static_cast<std::size_t>(index));
        if (figures) {
            row->showFigures(*figures);
        } else if (!row->snapshot().isDamaged()) {
            // A damaged row also receives an empty result, but keeps the text that says so.
            row->showFiguresUnknown();
        }
    });
    connect(watcher, &QFutureWatcherBase::finished, this, &BackupsDialog::counted);
    watcher->setFuture(counting_);
    QThreadPool::globalInstance()->start(
        [promise, snapshots = std::move(snapshots)] { countEach(*promise, snapshots); });
}

void BackupsDialog::confirm(const BackupRow& row) {
    Navigator* navigator = Navigator::of(this);
    // Without a navigator there is nowhere to show the question, so the click has no effect.
    if (!navigator) return;
    const std::optional<SnapshotFigures> then = row.figures();
    const QString backup = row.dateLabel()->text();
    // Without figures the row's visible text is quoted, which may read "counting tasks…" or "tasks
    // unknown".
    const QString backupHolds = then ? figuresText(*then) : row.figuresLabel()->text();
    // A callable, not a finished text: the figures of what is stored now are taken whenever it is
    // called. The backup's texts are captured by value, so it does not depend on the row.
    auto question = [backup, backupHolds] {
        const SnapshotFigures now = currentFigures(Boxes::getTags(), Boxes::getQuotes());
        return QStringLiteral(
                   "What is stored now (%1) will be replaced by the backup of %2 (%3). What is "
                   "stored now is backed up first, so you can restore it again.")
            .arg(figuresText(now), backup, backupHolds);
    };
    navigator->showDialog(std::make_unique<DialogFrame>(
        std::make_unique<RestoreConfirmation>(
            std::move(question),
            [self = QPointer<BackupsDialog>(this), snapshot = row.snapshot()] {
                // A copy: the route closes this dialog.
                const RestoreRoute restore = self ? self->restore_ : RestoreRoute();
                // If the dialog is gone by now, the route is empty and nothing is restored.
                if (restore) restore(self, snapshot);
            }),
        RestoreConfirmation::kPanelSize));
}

// Moves the focus between the restore buttons with Up and Down. At either end the focus stays
// where it is, yet the key still counts as handled, so the list does not scroll instead.
bool BackupsDialog::eventFilter(QObject* watched, QEvent* event) {
    // Caught at the buttons: the list's scroll area would take the arrows for scrolling.
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    const auto focused = std::find(restoreButtons_.begin(), restoreButtons_.end(), watched);
    if (focused == restoreButtons_.end()) return false;
    const auto next = key == Qt::Key_Up
                          ? (focused == restoreButtons_.begin() ? focused : focused - 1)
                          : (focused + 1 == restoreButtons_.end() ? focused : focused + 1);
    (*next)->setFocus(Qt::TabFocusReason);
    // The button's parent is its row, so the whole row with its date and figures scrolls into
    // view.
    area_->ensureWidgetVisible((*next)->parentWidget(), 0, 0);
    return true;
}

}  // namespace zephron
