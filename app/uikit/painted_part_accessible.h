#pragma once
// An element that a widget paints (a row, a badge) as assistive technology sees it. It has no
// object of its own and reaches its widget through its parent's interface; this answers, once,
// the parts of the toolkit's interface that such an element never uses. Its one action is a
// press.

#include <QAccessible>
#include <QAccessibleActionInterface>

namespace zephron {

class PaintedPartAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    QObject* object() const override { return nullptr; }
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

}  // namespace zephron
