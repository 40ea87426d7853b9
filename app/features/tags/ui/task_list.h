#pragma once
// The task entries of the tag editor, oldest first, painted by one widget so that a tag with
// hundreds of tasks opens and grows without delay: only entries in view are painted, and an
// entry's text is laid out once, when its task first shows.
//
// An entry is a box 600 wide with a thin bright green border holding the title (Amiko 25, bright
// green, wrapped) over "description: …" (Amiko 15, green), and below the box a row with the
// status badge on the left and the "done?" (when offered) and "delete" badges on the right.
//
// Keyboard: the list is one Tab stop. Up and Down move from entry to entry, Page Up and Page
// Down by a page, Home and End to the ends, Left and Right between the entry's "done?" and
// "delete"; Enter or Space presses the badge. Assistive technology sees a list of entries, each
// with its status badge and its buttons as children; the buttons have a press action.

#include <memory>
#include <optional>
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

    enum class Action { Done, Delete };

    explicit TaskList(QWidget* parent = nullptr);

    // Shows one entry per task, judged at `now`. Entries of tasks shown before keep their text
    // layout.
    void showTasks(const std::vector<std::shared_ptr<TaskModel>>& tasks, LocalDateTime now);

    int entryCount() const { return rowCount(); }
    const TaskEntryLook& look(int entry) const { return at(entry).look; }
    const std::shared_ptr<TaskModel>& task(int entry) const { return at(entry).task; }
    // The whole entry, its box, its status badge and one of its badges (empty when not
    // offered).
    QRect entryRect(int entry) const;
    QRect boxRect(int entry) const;
    QRect statusRect(int entry) const;
    QRect actionRect(int entry, Action action) const;
    // The actions the entry offers, left to right.
    std::vector<Action> actions(int entry) const;

    // The entry and badge the keyboard is on.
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
    int keyboardPart() const override { return shownActionIndex(); }
    void partPressed(int row, int part) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    struct Entry {
        std::shared_ptr<TaskModel> task;
        TaskEntryLook look;
        // The title and description as painted: line breaks as line separators.
        QString shownTitle;
        QString shownDescription;
        int titleHeight = 0;
        int descriptionHeight = 0;
        // From its top to the next entry's.
        int height = 0;
    };

    const Entry& at(int entry) const { return entries_[static_cast<std::size_t>(entry)]; }
    // The index among the current entry's actions of the badge the keyboard is on.
    int shownActionIndex() const;
    void moveTo(int entry, int actionIndex);
    void paintBadge(QPainter& painter, const QRect& rect, const QString& text,
                    const QColor& colour) const;

    std::vector<Entry> entries_;
    // Kept as asked (0 for "done?", 1 for "delete"), so that moving through entries without
    // "done?" does not lose the column.
    int currentActionIndex_ = 0;
};

}  // namespace zephron
