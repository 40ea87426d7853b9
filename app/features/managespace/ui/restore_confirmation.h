#pragma once
// The question asked before a restore: what is stored now (its tags, tasks and quotes) is
// replaced by the backup of a given date (what it holds), and what is stored now is backed up
// first, so the restore can be undone. "restore" goes on, "cancel" (or Escape) leaves everything
// as it is. The focus starts on "cancel", so that Enter alone never replaces anything.

#include <QWidget>
#include <functional>

#include "uikit/accessibility.h"

class QLabel;

namespace zephron {

class DialogButton;

class RestoreConfirmation final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr QSize kPanelSize{640, 360};

    // `question` says what is replaced by what; `restore` runs once the dialog has closed.
    RestoreConfirmation(const QString& question, std::function<void()> restore,
                        QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }

    QLabel* question() const { return question_; }
    DialogButton* restoreButton() const { return restore_; }
    DialogButton* cancelButton() const { return cancel_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* question_;
    DialogButton* restore_;
    DialogButton* cancel_;
};

}  // namespace zephron
