/*
 * Builds the quote editor and shows it in a dialog, with the picture of a stored quote beside it.
 * addQuote() wraps the content from quoteDialog() in a frame; the buttons call the quote
 * operations and then close the dialog. The picture is two widgets at the same place of the layer,
 * one under the frame and one inside it, and each moves itself when the layer or its parent
 * changes.
 */
#include "features/quotes/ui/add_quote.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "features/quotes/data/quote_operations.h"
#include "records/user_text.h"
#include "uikit/asset_pictures.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"
#include "uikit/navigator.h"
#include "uikit/random_source.h"
#include "uikit/user_change.h"
#include "zephron_asset_catalogue.h"

namespace zephron {

std::string newQuotePicture() {
    // The pictures are numbered from 0, so the last one is the count less one.
    return "assets/alien" + std::to_string(randomBetween(0, assets::kQuotePictureCount - 1)) +
           ".png";
}

std::unique_ptr<FieldDialog> quoteDialog(std::shared_ptr<QuotesModel> quote) {
    auto content = std::make_unique<FieldDialog>(
        quote ? QStringLiteral("Edit Your Quote") : QStringLiteral("Write Your Quote"),
        makeDialogTextField(DialogTextField::Lines::Growing, kQuoteMaxLength,
                            QStringLiteral("write your quote here"), QStringLiteral("Quote")),
        quote != nullptr);
    FieldDialog* dialog = content.get();
    DialogTextField* field = dialog->field();
    if (quote) field->setText(shownText(quote->quoteText));
    // A quote longer than the field holds is kept whole unless the user changes it.
    const QString shown = field->text();
    // The lambda holds its own shared pointer, so the quote lives as long as the dialog can still
    // save it.
    QObject::connect(dialog->saveButton(), &QAbstractButton::clicked, dialog,
                     [dialog, field, quote, shown] {
                         const QString text = field->text().trimmed();
                         // Compared before the trimmed text is put back, as trimming alone could
                         // make the field differ from what was shown.
                         const bool unchanged = quote && field->text() == shown;
                         field->setText(text);
                         saveQuote(quote, unchanged ? quote->quoteText : text.toStdString(),
                                   &newQuotePicture, userChangeNow());
                         dialog->closeDialog();
                     });
    // A new quote has no delete button, so the quote is not null where the lambda dereferences it.
    if (DialogButton* remove = dialog->deleteButton()) {
        QObject::connect(remove, &QAbstractButton::clicked, dialog, [dialog, quote] {
            deleteQuote(*quote, userChangeNow());
            dialog->closeDialog();
        });
    }
    QObject::connect(dialog->closeButton(), &QAbstractButton::clicked, dialog,
                     &FieldDialog::closeDialog);
    return content;
}

QuotePicture::QuotePicture(const QString& assetPath, QWidget* layer, QWidget* parent)
    : QWidget(parent), assetPath_(assetPath.toStdString()), layer_(layer) {
    setAccessibleName(QStringLiteral("Quote picture"));
    place();
    layer->installEventFilter(this);
    // The frame can move while the layer stays as it is, so the view inside it has to watch its
    // parent as well.
    if (parent != layer) parent->installEventFilter(this);
}

// On a layer of 1200 × 800 the box starts at x = 1200 - 100 - 250 = 850 and y = 400.
QRect QuotePicture::boxFor(QSize layerSize) {
    return {layerSize.width() - kRightMargin - kSide, layerSize.height() / 2, kSide, kSide};
}

void QuotePicture::place() {
    QRect box = boxFor(layer_->size());
    // The box is in the layer's coordinates, the geometry in the parent's: with a frame at (300,
    // 200), (850, 400) becomes (550, 200). The layer must be the parent or one of its ancestors.
    box.moveTopLeft(parentWidget()->mapFrom(layer_, box.topLeft()));
    setGeometry(box);
}

bool QuotePicture::eventFilter(QObject* watched, QEvent* event) {
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (moved && (watched == layer_ || watched == parentWidget())) place();
    // The event is only observed here and still reaches the watched widget.
    return QWidget::eventFilter(watched, event);
}

const QImage& QuotePicture::picture() const {
    return assetPicture({assetPath_, {kSide, kSide}, PictureFit::ScaleDown, devicePixelRatioF()});
}

void QuotePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawCentred(painter, rect(), picture());
}

// A mouse event that is not accepted would go on to the parent widget.
void QuotePicture::mousePressEvent(QMouseEvent* event) { event->accept(); }

void QuotePicture::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void addQuote(QWidget* context, std::shared_ptr<QuotesModel> quote) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) return;
    // Read before the quote is moved into the dialog below, after which the pointer is empty.
    const QString picture = quote ? QString::fromStdString(quote->image) : QString();
    QWidget* frame = navigator->showDialog(
        std::make_unique<DialogFrame>(quoteDialog(std::move(quote)), FieldDialog::kPanelSize));
    if (picture.isEmpty()) return;
    QWidget* layer = frame->parentWidget();
    auto* outside = new QuotePicture(picture, layer, layer);
    outside->stackUnder(frame);
    outside->show();
    auto* inside = new QuotePicture(picture, layer, frame);
    // Stacking works between siblings, so the view goes under the frame's content here and under
    // the frame itself above. The cast relies on the frame being the DialogFrame passed to
    // showDialog().
    inside->stackUnder(static_cast<DialogFrame*>(frame)->content());
    inside->show();
}

}  // namespace zephron
