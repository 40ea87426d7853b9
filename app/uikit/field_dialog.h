#pragma once
// The content of the username and quote dialogs, laid out in their 700 × 500 panel as one
// centred column: the title in Krona One 25, bright green, at the top; the text field between
// two equal flexible spaces; and at the bottom the buttons "save", "delete" and "close", spread
// evenly across the panel's full width with equal space before, between and after them. Where
// "delete" is not offered an empty
// element of no size keeps its slot, so the free space is still shared in four equal gaps.
//
// The dialog's keyboard focus starts on the content itself, not on the field: Tab reaches the
// field, then the buttons.

#include <QWidget>
#include <memory>

#include "uikit/accessibility.h"

class QLabel;

namespace zephron {

class DialogButton;
class DialogTextField;

class FieldDialog final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr QSize kPanelSize{700, 500};
    static constexpr int kTitleSize = 25;

    // Takes `field` into the column. "delete" is made only when `offersDelete`.
    FieldDialog(const QString& title, std::unique_ptr<DialogTextField> field, bool offersDelete,
                QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }

    QLabel* title() const { return title_; }
    DialogTextField* field() const { return field_; }
    DialogButton* saveButton() const { return save_; }
    // Null when "delete" is not offered.
    DialogButton* deleteButton() const { return delete_; }
    DialogButton* closeButton() const { return close_; }
    // The element in the slot of "delete": the button, or the empty element in its place.
    QWidget* deleteSlot() const { return deleteSlot_; }

    // Closes the dialog this content is shown in.
    void closeDialog();

  private:
    QLabel* title_;
    DialogTextField* field_;
    DialogButton* save_ = nullptr;
    DialogButton* delete_ = nullptr;
    QWidget* deleteSlot_;
    DialogButton* close_;
};

}  // namespace zephron
