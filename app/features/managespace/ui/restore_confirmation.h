#pragma once
// The question asked before a restore: what is stored now (its tags, tasks and quotes) is
// replaced by the backup of a given date (what it holds), and what is stored now is backed up
// first, so the restore can be undone. "restore" goes on, "cancel" (or Escape) leaves everything
// as it is. The focus starts on "cancel", so that Enter alone never replaces anything. The
// question is asked again whenever the tags or the quotes change while it is open (an undo from
// the toast or the keyboard), so that it always tells what would be replaced.

#include <QWidget>
#include <functional>

#include "features/boxes/boxes.h"
#include "records/box_listener.h"
#include "uikit/accessibility.h"

class QLabel;

namespace zephron {

class DialogButton;

class RestoreConfirmation final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr QSize kPanelSize{640, 360};

    // `question` says what is replaced by what, as things stand when it is called; `restore` runs
    // once the dialog has closed.
    RestoreConfirmation(std::function<QString()> question, std::function<void()> restore,
                        QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }

    QLabel* question() const { return question_; }
    DialogButton* restoreButton() const { return restore_; }
    DialogButton* cancelButton() const { return cancel_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ask();

    std::function<QString()> ask_;
    QLabel* question_;
    DialogButton* restore_;
    DialogButton* cancel_;
    // Last, so that they go first.
    BoxListener<TagModel> tags_{Boxes::getTags(), [this] { ask(); }};
    BoxListener<QuotesModel> quotes_{Boxes::getQuotes(), [this] { ask(); }};
};

}  // namespace zephron
