#pragma once
// The content of the Backups dialog: every snapshot of the data folder, newest first, each row
// with its date, what it holds (tags, tasks, quotes) and a "restore" button, then "close". A
// damaged snapshot, which a restore refuses, has a row that says so in place of what it holds,
// without "restore"; what is wrong with it is the row's tooltip and part of its accessible name.
//
// The store lists the snapshots on its worker, counting the tags and quotes of each; the tasks
// live inside the tags' records, so they are counted by reading each snapshot's tags file on a
// pool thread, and filled in as each count arrives: the UI thread never reads a file. "restore"
// asks first (restore_confirmation.h) and then hands the snapshot to the route.
//
// Keyboard: Tab goes through the rows' buttons and "close"; Up and Down move between the rows
// that have one; Enter presses; Escape closes the dialog, or the confirmation over it.

#include <QFuture>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "uikit/accessibility.h"
// moc cannot read the standard library's concepts, which the store's headers use.
#ifndef Q_MOC_RUN
#include "features/boxes/snapshot_figures.h"
#endif

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zephron {

class DialogButton;

// Replaces the data with the snapshot's, over the screen that holds `context`.
using RestoreRoute = std::function<void(QWidget* context, const zorv::Snapshot& snapshot)>;

// A snapshot's date as rows show it: "2026-12-14 09:30:00", with " (2)" after a second
// snapshot of that second.
QString snapshotDateText(const zorv::SnapshotTime& time);
// "5 tags · 13 tasks · 3 quotes"; without the tasks' count, "counting tasks…" in its place.
QString snapshotFiguresText(std::uint64_t tags, std::optional<std::uint64_t> tasks,
                            std::uint64_t quotes);

// One snapshot: its date over its figures, and "restore" at the right; a damaged one's date over
// "damaged, cannot be restored", without "restore".
class BackupRow final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr int kHeight = 56;

    BackupRow(zorv::Snapshot snapshot, QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::ListItem; }

    const zorv::Snapshot& snapshot() const { return snapshot_; }
    // The tasks' count once it is known.
    std::optional<SnapshotFigures> figures() const { return figures_; }
    void showFigures(const SnapshotFigures& figures);
    // The tasks could not be counted (the file cannot be read).
    void showFiguresUnknown();
    QLabel* dateLabel() const { return date_; }
    QLabel* figuresLabel() const { return figuresLabel_; }
    // None for a damaged snapshot.
    DialogButton* restoreButton() const { return restore_; }

  private:
    void name();

    zorv::Snapshot snapshot_;
    std::optional<SnapshotFigures> figures_;
    QLabel* date_;
    QLabel* figuresLabel_;
    DialogButton* restore_;
};

class BackupsDialog final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr QSize kPanelSize{700, 500};

    explicit BackupsDialog(RestoreRoute restore, QWidget* parent = nullptr);
    ~BackupsDialog() override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }

    // Newest first; empty until the store has listed them.
    const std::vector<BackupRow*>& rows() const { return rows_; }
    // "Reading backups…", "No backups yet." or why they could not be listed; hidden once rows
    // are shown.
    QLabel* status() const { return status_; }
    DialogButton* closeButton() const { return close_; }

  signals:
    // The rows are shown (or the status says why there are none).
    void listed();
    // Every row's tasks are counted (or could not be).
    void counted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showSnapshots(const std::vector<zorv::Snapshot>& oldestFirst);
    void showListingFailure(const std::exception_ptr& error);
    void countTasks();
    void confirm(const BackupRow& row);

    RestoreRoute restore_;
    QLabel* title_;
    QLabel* status_;
    QScrollArea* area_;
    QWidget* list_;
    QVBoxLayout* listColumn_;
    DialogButton* close_;
    std::vector<BackupRow*> rows_;
    // The rows' "restore" buttons, newest first: Up and Down move among them.
    std::vector<DialogButton*> restoreButtons_;
    // The counting on a pool thread, cancelled when the dialog goes.
    QFuture<std::optional<SnapshotFigures>> counting_;
};

}  // namespace zephron
