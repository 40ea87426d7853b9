#pragma once
// How the user takes back a change and makes it again, in a window: through the change history
// of the run (records/change_history.h).
// - After every change that destroyed something (a deletion, a task marked done) a toast at the
//   bottom of the window tells what happened, with "Undo"; it goes when a later change is made.
//   Undo and redo are told the same way ("Undone: …" with "Redo", "Redone: …" with "Undo"), so
//   that a change taken back from the keyboard is seen and heard too.
// - A write the store could not make (a full disk, no key left) is told at once: what was not
//   saved and why, as the system words it, with "Retry", which writes it again ("Close" for an
//   add the box refused, of which nothing was stored). The screens
//   already show what is stored, since the store put its memory back.
// - An undo or redo that would overwrite what sync changed since writes nothing and says so.
// - Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redo, through the whole history, on every screen
//   and in every dialog; in a text field they are left to the field, which edits its text. A key
//   held down acts once.

#include <QObject>
#include <QPointer>
#include <optional>

#include "records/change_history.h"

namespace zephron {

class Navigator;
class Toast;

class UndoControls final : public QObject {
    Q_OBJECT
  public:
    static inline const QString kUndo = QStringLiteral("Undo");
    static inline const QString kRedo = QStringLiteral("Redo");
    static inline const QString kRetry = QStringLiteral("Retry");
    static inline const QString kClose = QStringLiteral("Close");

    // Lives as long as `navigator`, its parent.
    explicit UndoControls(Navigator& navigator, ChangeHistory& history = changeHistory());
    ~UndoControls() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void recorded(const ChangeSummary& change);
    void writeFailed(const WriteFailure& failure);
    // Shows `message` with `actionLabel`, which runs `action` while `change` is still what the
    // action is about.
    void tell(const QString& message, const QString& actionLabel, ChangeId change, bool undoes);

    Navigator& navigator_;
    ChangeHistory& history_;
    QPointer<Toast> toast_;
};

}  // namespace zephron
