/*
 * Gives Qt's accessibility layer a tree for the painted task list: the list holds entries, and an
 * entry holds its status badge and action badges. Nothing below the list is a QObject, so elements
 * are named by a Place, and part() makes their interfaces on demand and keeps them in a map. An
 * element stores no content; it asks the widget when called, so it must pass isValid() before
 * reading an entry or action. When the entries change, taskListChanged() drops the kept interfaces
 * and reports a reorder; taskListFocusMoved() reports the focused element.
 */
#include "features/tags/ui/task_list_accessible.h"

#include <QAccessibleWidget>
#include <map>

#include "features/tags/ui/task_list.h"
#include "uikit/painted_part_accessible.h"

namespace zephron {
namespace {

class TaskListAccessible;

// Which element of the list: an entry (part kEntry), or a child of one: its status badge (part
// 0) or the badge of its action at part − 1.
struct Place {
    // Negative, so that the parts from 0 up equal the child indexes within an entry: with "done?",
    // "edit" and "delete" offered, 0 is the status badge and 1 to 3 are the actions.
    static constexpr int kEntry = -1;
    int entry;
    int part;
    auto operator<=>(const Place&) const = default;
};

// An entry or one of its badges. It has no object of its own; it reaches the widget through the
// list's interface.
class TaskPartAccessible final : public PaintedPartAccessible {
  public:
    TaskPartAccessible(TaskListAccessible* list, Place place) : list_(list), place_(place) {}

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface && isButton()
                   ? static_cast<QAccessibleActionInterface*>(this)
                   : nullptr;
    }

    void doAction(const QString& action) override;

  private:
    bool isButton() const { return place_.part > 0; }
    TaskList::Action action() const;

    TaskListAccessible* list_;
    Place place_;
};

class TaskListAccessible final : public QAccessibleWidget {
  public:
    explicit TaskListAccessible(TaskList* list) : QAccessibleWidget(list, QAccessible::List) {}
    // Elements hold a bare pointer to this list, so they have to go before it does.
    ~TaskListAccessible() override { forget(); }

    TaskList& list() const { return *static_cast<TaskList*>(widget()); }

    int childCount() const override { return list().entryCount(); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < childCount() ? part({index, Place::kEntry}) : nullptr;
    }
    // Looks only among interfaces already made, which suffices because a child handed out came
    // from part(). A badge is no direct child of the list and gives −1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [place, id] : parts_) {
            if (place.part == Place::kEntry && QAccessible::accessibleInterface(id) == child) {
                return place.entry;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = list().mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (list().entryRect(i).contains(local)) return child(i);
        }
        return nullptr;
    }
    // Null without the keyboard; the badge when one is chosen, otherwise the entry itself, since
    // an empty currentAction() equals none of the actions.
    QAccessibleInterface* focusChild() const override {
        const auto entry = list().currentEntry();
        if (!entry || !list().hasFocus()) return nullptr;
        const auto actions = list().actions(*entry);
        const auto current = list().currentAction();
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (current == actions[i]) return part({*entry, int(i) + 1});
        }
        return child(*entry);
    }

    // The interface of the element at `place`, made on first use.
    QAccessibleInterface* part(Place place) const {
        // A new place gets id 0, which means not registered yet. Keeping the id makes repeated
        // calls return the same pointer, and the indexOfChild() methods compare pointers.
        QAccessible::Id& id = parts_[place];
        if (!id) {
            id = QAccessible::registerAccessibleInterface(
                new TaskPartAccessible(const_cast<TaskListAccessible*>(this), place));
        }
        return QAccessible::accessibleInterface(id);
    }

    // Drops every element's interface: the entries changed.
    void forget() {
        // Pointers handed out earlier are no longer usable after this; the next part() call for a
        // place registers a fresh interface.
        for (const auto& [place, id] : parts_) QAccessible::deleteAccessibleInterface(id);
        parts_.clear();
    }

  private:
    mutable std::map<Place, QAccessible::Id> parts_;
};

// The entry is checked first because actions() needs one that exists. With three actions, parts −1
// to 3 are valid; part 3 stops being so when the entry offers one action fewer.
bool TaskPartAccessible::isValid() const {
    if (!list_->isValid() || place_.entry >= list_->list().entryCount()) return false;
    return place_.part <= 0 || place_.part <= int(list_->list().actions(place_.entry).size());
}

QWindow* TaskPartAccessible::window() const { return list_->window(); }

// Needs a valid element with part 1 or higher: part 0 would index before the first action.
TaskList::Action TaskPartAccessible::action() const {
    return list_->list().actions(place_.entry)[std::size_t(place_.part - 1)];
}

QAccessibleInterface* TaskPartAccessible::parent() const {
    return place_.part == Place::kEntry ? static_cast<QAccessibleInterface*>(list_)
                                        : list_->part({place_.entry, Place::kEntry});
}

int TaskPartAccessible::childCount() const {
    if (place_.part != Place::kEntry || !isValid()) return 0;
    return 1 + int(list_->list().actions(place_.entry).size());
}

QAccessibleInterface* TaskPartAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return list_->part({place_.entry, index});
}

int TaskPartAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (int i = 0; i < childCount(); ++i) {
        if (list_->part({place_.entry, i}) == child) return i;
    }
    return -1;
}

QAccessibleInterface* TaskPartAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* part = child(i);
        if (part->rect().contains(x, y)) return part;
    }
    return nullptr;
}

QString TaskPartAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid()) return {};
    const TaskEntryLook& look = list_->list().look(place_.entry);
    if (place_.part == Place::kEntry) return look.accessibleText();
    if (place_.part == 0) return look.badgeText;
    return TaskList::actionText(action());
}

// Accessibility works in screen coordinates, the widget's rectangles in its own, so the corner is
// mapped and the size kept.
QRect TaskPartAccessible::rect() const {
    if (!isValid()) return {};
    const TaskList& list = list_->list();
    const QRect local = place_.part == Place::kEntry ? list.entryRect(place_.entry)
                        : place_.part == 0           ? list.statusRect(place_.entry)
                                                     : list.actionRect(place_.entry, action());
    return {list.mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::Role TaskPartAccessible::role() const {
    if (place_.part == Place::kEntry) return QAccessible::ListItem;
    return place_.part == 0 ? QAccessible::StaticText : QAccessible::Button;
}

QAccessible::State TaskPartAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const TaskList& list = list_->list();
    // Taken back to the widget's coordinates, in which visibleRegion() is given. An entry scrolled
    // out of view has an empty intersection with it and so counts as invisible.
    const QRect local = place_.part == Place::kEntry
                            ? list.entryRect(place_.entry)
                            : rect().translated(-list.mapToGlobal(QPoint()));
    state.invisible = !list.isVisible() || list.visibleRegion().intersected(local).isEmpty();
    state.offscreen = state.invisible;
    if (isButton()) {
        state.focusable = true;
        state.focused = list.hasFocus() && list.currentEntry() == place_.entry &&
                        list.currentAction() == action();
    }
    return state;
}

void TaskPartAccessible::doAction(const QString& name) {
    // Validity is tested before action() looks up the badge, as the element may outlast the action
    // it stood for.
    if (name == pressAction() && isValid() && isButton()) {
        emit list_->list().actionPressed(place_.entry, action());
    }
}

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    // Null leaves other objects to Qt's other factories.
    if (auto* list = qobject_cast<TaskList*>(object)) return new TaskListAccessible(list);
    return nullptr;
}

}  // namespace

void installTaskListAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(makeInterface);
}

void taskListChanged(TaskList& list) {
    if (!QAccessible::isActive()) return;
    if (auto* accessible =
            dynamic_cast<TaskListAccessible*>(QAccessible::queryAccessibleInterface(&list))) {
        // Dropped before the event goes out, so that whoever answers it by asking for children
        // gets interfaces for the new entries.
        accessible->forget();
    }
    QAccessibleEvent reorder(&list, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

void taskListFocusMoved(TaskList& list, int entry, int actionIndex) {
    if (!QAccessible::isActive()) return;
    auto* accessible =
        dynamic_cast<TaskListAccessible*>(QAccessible::queryAccessibleInterface(&list));
    if (!accessible) return;
    const std::optional<TaskList::Action> action = list.currentAction();
    // A badge's part is one past its action index because the status badge comes first: action 0
    // is part 1. With no badge chosen the entry itself is reported.
    QAccessibleEvent focus(accessible->part({entry, action ? actionIndex + 1 : Place::kEntry}),
                           QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace zephron
