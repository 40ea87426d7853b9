#pragma once
// The task entries of the tag editor, oldest first, painted by one widget so that a tag with
// a hundred thousand tasks opens and grows without delay: only entries that come into view are
// judged, laid out and painted. Until then an entry counts as high as one with a one-line title
// and description; when it comes into view it takes its real height, and when that happens above
// the top of the view the view moves with it, so that what the user sees stays in place.
//
// An entry is a box 600 wide with a thin bright green border holding the title (Amiko 25, bright
// green, wrapped) over "description: …" (Amiko 15, green), and below the box a row with the
// status badge and, for a repeating task, its repeat ("↻ every month") on the left, and on the
// right the badges "done?" (when offered) or, for a done task, "reopen", then "edit" and
// "delete".
//
// Keyboard: the list is one Tab stop. Up and Down move from entry to entry, Page Up and Page
// Down by a page, Home and End to the ends, Left and Right between the entry's badges; Enter or
// Space presses the badge. When a change takes the badge from under the
// keyboard (the task was marked done, or deleted and the next one took its place), the keyboard
// stays on the entry with no badge chosen, so that a second press acts on nothing; any key that
// moves chooses a badge again. Assistive technology sees a list of entries, each
// with its status badge and its buttons as children; the buttons have a press action.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/tags/data/models/task_model.h"
#include "features/tags/ui/task_entry_look.h"
#include "records/local_time.h"
#include "uikit/painted_row_list.h"

namespace zephron {

class TaskList final : public PaintedRowList {
    Q_OBJECT
  public:
    static constexpr int kWidth = 600;

    enum class Action { Done, Reopen, Edit, Delete };
    // The badge's text, which is also its accessible name.
    static const QString& actionText(Action action);

    explicit TaskList(QWidget* parent = nullptr);

    // Shows one entry per task, judged at `now`. Entries of tasks shown before keep their text
    // layout.
    void showTasks(const std::vector<std::shared_ptr<TaskModel>>& tasks, LocalDateTime now);

    int entryCount() const { return rowCount(); }
    // Whether the entry has been laid out (has come into view), so that it has its real height.
    bool isLaidOut(int entry) const { return at(entry).laidOut; }
    const TaskEntryLook& look(int entry) const;
    const std::shared_ptr<TaskModel>& task(int entry) const { return at(entry).task; }
    // The whole entry, its box, its status badge and one of its badges (empty when not
    // offered).
    QRect entryRect(int entry) const;
    QRect boxRect(int entry) const;
    QRect statusRect(int entry) const;
    // Where the repeat is told: empty for a task that does not repeat.
    QRect repeatRect(int entry) const;
    QRect actionRect(int entry, Action action) const;
    // The actions the entry offers, left to right.
    std::vector<Action> actions(int entry) const;

    // Marks the entry (a thicker border, until another is marked), scrolls it into view and
    // gives the list the keyboard on it with no badge chosen, so that a key still held from
    // what opened the list presses nothing.
    void markEntry(int entry);
    // Marks the task with identifier `uid` (none for empty) without moving the keyboard.
    void setMarkedTask(const std::string& uid);
    // The identifier of the task marked; empty for none.
    const std::string& markedTask() const { return markedTask_; }

    // The entry and badge the keyboard is on; no badge while none is chosen.
    std::optional<int> currentEntry() const { return currentRow(); }
    std::optional<Action> currentAction() const;

    QRect rowRect(int index) const override { return entryRect(index); }
    QString accessibleRowText(int row) const override;
    bool accessibleRowHighlighted(int) const override { return false; }
    QSize sizeHint() const override;

  signals:
    // A badge was clicked, or pressed with the keyboard or its accessible action.
    void actionPressed(int entry, TaskList::Action action);

  protected:
    void paintRow(QPainter& painter, int index, const QRect& rect) override;
    void paintFocus(QPainter& painter, int row) override;
    std::optional<int> partAt(int row, QPointF position) const override;
    int keyboardPart() const override { return badgeChosen_ ? shownActionIndex() : -1; }
    void partPressed(int row, int part) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // What an entry in view shows, made when it first comes into view.
    struct Shown {
        TaskEntryLook look;
        // The showTasks() call the look was judged at.
        std::uint64_t judged = 0;
        // The title and description as painted: line breaks as line separators.
        QString shownTitle;
        QString shownDescription;
        int titleHeight = 0;
        int descriptionHeight = 0;
    };
    struct Entry {
        std::shared_ptr<TaskModel> task;
        // From its top to the next entry's: the estimate until the entry is laid out.
        int height = 0;
        bool laidOut = false;
        // Made when first asked for.
        std::unique_ptr<Shown> shown;
    };

    const Entry& at(int entry) const { return entries_[static_cast<std::size_t>(entry)]; }
    // The entry's look, judged again when showTasks() has been called since.
    const Shown& shown(int entry) const;
    // The part of the list that the scroll area it is shown in lets the user see; the top of
    // the list down to a column's height while it is not shown yet.
    QRect viewed() const;
    // Lays out the entries that reach into the view, and keeps the view on what it showed.
    void layOutViewed();
    // Scrolls the view `shift` further down.
    void scrollViewBy(int shift);
    // Lays out what scrolling brings into view.
    void followScrolling();
    // The index among the current entry's actions of the badge the keyboard is on.
    int shownActionIndex() const;
    void moveTo(int entry, int actionIndex);
    void paintBadge(QPainter& painter, const QRect& rect, const QString& text,
                    const QColor& colour) const;

    // Mutable: what an entry shows is made when it is first asked for.
    mutable std::vector<Entry> entries_;
    LocalDateTime now_{};
    std::uint64_t judgement_ = 0;
    bool followsScrolling_ = false;
    // Kept as asked (the place among the entry's badges), so that moving through entries with
    // fewer badges does not lose the column.
    int currentActionIndex_ = 0;
    // False once a change took the chosen badge from under the keyboard, until a key moves.
    bool badgeChosen_ = true;
    std::string markedTask_;
};

}  // namespace zephron
