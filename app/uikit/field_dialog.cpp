/*
 * Builds the dialog's column once, in the constructor, and leaves all later placing to the nested
 * layouts. Every control becomes a child of this widget, so Qt deletes them with it. The
 * stretches, not fixed positions, share out the free space, so the field can change height without
 * any code here running. Closing goes through the frame found around this widget.
 */
#include "uikit/field_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "constants.h"
#include "text_styles.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"

namespace zephron {
namespace {

constexpr int kTitleTop = 24;
constexpr int kSideMargin = 40;
constexpr int kBottomMargin = 28;

}  // namespace

// `field` must not be null. Its ownership leaves the unique_ptr here and passes to this widget at
// setParent().
FieldDialog::FieldDialog(const QString& title, std::unique_ptr<DialogTextField> field,
                         bool offersDelete, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title, this)), field_(field.release()) {
    setAccessibleName(title);
    title_->setFont(textFont(TextFamily::KronaOne, kTitleSize));
    QPalette palette = title_->palette();
    palette.setColor(QPalette::WindowText, bright_green);
    title_->setPalette(palette);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Made in reading order, which is the order Tab takes: the field, then the buttons.
    field_->setParent(this);
    save_ = new DialogButton(QStringLiteral("save"), this);
    if (offersDelete) {
        delete_ = new DialogButton(QStringLiteral("delete"), this);
        deleteSlot_ = delete_;
    } else {
        // Keeps deleteSlot() non-null and the row at three members, whichever kind of dialog this
        // is.
        deleteSlot_ = new QWidget(this);
        deleteSlot_->setFixedSize(0, 0);
    }
    close_ = new DialogButton(QStringLiteral("close"), this);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    // One stretch goes before each member and one after the last, all of equal weight. If the
    // members take 300 of 700, each gap is 100; without a "delete" of 100, each is 125. Any layout
    // spacing would add to the inner gaps only, hence the 0 above.
    for (QWidget* member :
         {static_cast<QWidget*>(save_), deleteSlot_, static_cast<QWidget*>(close_)}) {
        buttons->addStretch(1);
        buttons->addWidget(member);
    }
    buttons->addStretch(1);

    // The field keeps a margin at each side; the buttons' row spans the panel's full width.
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    fieldRow->addWidget(field_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kTitleTop, 0, kBottomMargin);
    column->setSpacing(0);
    column->addWidget(title_);
    // Equal in weight to the stretch below the field, so a field that grows takes its height from
    // both sides alike.
    column->addStretch(1);
    column->addLayout(fieldRow);
    column->addStretch(1);
    column->addLayout(buttons);
}

void FieldDialog::closeDialog() {
    // Does nothing when no frame is found.
    if (DialogFrame* frame = DialogFrame::of(this)) frame->close();
}

}  // namespace zephron
