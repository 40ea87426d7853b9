/*
 * Gives Qt's accessibility layer a list interface for widgets that paint rows, and a plain role
 * for widgets that only name one. A factory picks the interface per widget; the list then creates
 * row interfaces on demand and remembers their ids by row index. Rows store no content, but ask
 * the widget through the list at each query, so answers follow its current state. When rows
 * change, the remembered interfaces are dropped before the event goes out, and later queries
 * create new ones.
 */
#include "uikit/accessibility.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "uikit/painted_part_accessible.h"

namespace zephron {
namespace {

class RowsAccessible;

// One painted row. It has no object of its own; it reaches its widget through the list.
class RowAccessible final : public PaintedPartAccessible {
  public:
    // The list pointer is not owned. It stays good because the list deletes its row interfaces in
    // its own destructor.
    RowAccessible(RowsAccessible* list, int row) : list_(list), row_(row) {}

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    // The cast comes before the conversion to void*, so that the caller gets the address of the
    // action base and not that of the whole object.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    void doAction(const QString& action) override;

  private:
    RowsAccessible* list_;
    int row_;
};

class RowsAccessible final : public QAccessibleWidget {
  public:
    // The cast goes sideways from QWidget to PaintedRows. makeInterface() has already checked that
    // it succeeds, so rows_ is used without a null test.
    explicit RowsAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::List), rows_(dynamic_cast<PaintedRows*>(widget)) {}

    ~RowsAccessible() override { forgetRowsFrom(0); }

    PaintedRows& rows() const { return *rows_; }
    QWidget* listWidget() const { return widget(); }

    int childCount() const override { return rows_->accessibleRowCount(); }

    // Creates the row's interface at the first request and returns the same one afterwards. Asking
    // for row 3 first grows children_ to four slots, with 0 in slots 0 to 2 meaning not created
    // yet.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        if (static_cast<std::size_t>(index) >= children_.size()) {
            children_.resize(static_cast<std::size_t>(index) + 1, 0);
        }
        QAccessible::Id& id = children_[static_cast<std::size_t>(index)];
        if (!id) {
            id = QAccessible::registerAccessibleInterface(
                new RowAccessible(const_cast<RowsAccessible*>(this), index));
        }
        return QAccessible::accessibleInterface(id);
    }

    // Only rows already handed out can match, so this compares pointers and creates nothing; an
    // unknown interface gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < children_.size(); ++i) {
            if (children_[i] && QAccessible::accessibleInterface(children_[i]) == child) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt asks in screen coordinates, while the row rectangles are relative to the widget.
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i) {
            if (rows_->accessibleRowRect(i).contains(local)) return child(i);
        }
        return nullptr;
    }

    // Drops the row interfaces at `first` and after (rows that are gone).
    void forgetRowsFrom(std::size_t first) {
        for (std::size_t i = first; i < children_.size(); ++i) {
            if (children_[i]) QAccessible::deleteAccessibleInterface(children_[i]);
        }
        // The check keeps resize() from growing the vector when `first` lies beyond the slots in
        // use.
        if (first < children_.size()) children_.resize(first);
    }

  private:
    PaintedRows* rows_;
    // Registered ids by row index, 0 where none exists. Mutable because the const child() fills
    // it.
    mutable std::vector<QAccessible::Id> children_;
};

// The list is tested first, so a widget that is gone is not asked for its count. If five rows
// shrink to three, interfaces for rows 3 and 4 turn invalid.
bool RowAccessible::isValid() const {
    return list_->isValid() && row_ < list_->rows().accessibleRowCount();
}

QWindow* RowAccessible::window() const { return list_->window(); }

QAccessibleInterface* RowAccessible::parent() const { return list_; }

QString RowAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name && isValid() ? list_->rows().accessibleRowText(row_) : QString();
}

QRect RowAccessible::rect() const {
    if (!isValid()) return {};
    const QRect local = list_->rows().accessibleRowRect(row_);
    return {list_->listWidget()->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State RowAccessible::state() const {
    QAccessible::State state;
    state.selectable = true;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const bool highlighted = list_->rows().accessibleRowHighlighted(row_);
    state.selected = highlighted;
    state.hotTracked = highlighted;
    const QWidget* widget = list_->listWidget();
    // A row counts as invisible only when no part of it lies in the widget's visible region; a
    // partly clipped row is still visible.
    state.invisible =
        !widget->isVisible() ||
        widget->visibleRegion().intersected(list_->rows().accessibleRowRect(row_)).isEmpty();
    state.offscreen = state.invisible;
    return state;
}

void RowAccessible::doAction(const QString& action) {
    // Other action names are ignored, and so is a press on a row that has gone since the client
    // obtained it.
    if (action == pressAction() && isValid()) list_->rows().pressAccessibleRow(row_);
}

QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    // Tested before AccessibleRole, so a widget implementing both is exposed as a list. A null
    // result leaves the object to Qt's other factories.
    if (dynamic_cast<PaintedRows*>(widget)) return new RowsAccessible(widget);
    if (auto* described = dynamic_cast<AccessibleRole*>(widget)) {
        return new QAccessibleWidget(widget, described->accessibleRole());
    }
    return nullptr;
}

QWidget* asWidget(PaintedRows* rows) { return dynamic_cast<QWidget*>(rows); }

}  // namespace

void PaintedRows::accessibleRowsChanged() {
    QWidget* widget = asWidget(this);
    if (!widget || !QAccessible::isActive()) return;
    if (auto* list = dynamic_cast<RowsAccessible*>(QAccessible::queryAccessibleInterface(widget))) {
        // Row numbers may now mean different rows, so all are dropped before the event, and a
        // client that reacts to it gets fresh interfaces.
        list->forgetRowsFrom(0);
    }
    QAccessibleEvent reorder(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}

void PaintedRows::accessibleHighlightChanged(int row) {
    QWidget* widget = asWidget(this);
    // A negative row stands for no row to report.
    if (!widget || !QAccessible::isActive() || row < 0) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface* item = list ? list->child(row) : nullptr;
    if (!item) return;
    // These flags say which states changed, not their new values. Clients read those through
    // state(), so the widget must have updated its highlight before calling.
    QAccessible::State changed;
    changed.selected = true;
    changed.hotTracked = true;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}

void installAccessibleInterfaces() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(makeInterface);
}

}  // namespace zephron
