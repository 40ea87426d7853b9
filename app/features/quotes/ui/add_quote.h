#pragma once
// The quote editor: the one place where quotes are written, changed and removed.
//
// For a new quote it is titled "Write Your Quote" and offers "save" and "close"; for a stored
// quote "Edit Your Quote", with "delete" between them, the field starting with the quote's text,
// and the quote's picture beside the panel. "save" trims the field's text and puts it back:
// - a new quote with text is added to the box "quotes" (next automatic key) and saved once more;
// - a stored quote takes the text; only when the text differs from the one it had does it get a
//   new picture and the time of now; it is saved either way;
// - an empty text stores nothing for a new quote and deletes a stored one.
// "delete" deletes the stored quote; "close", a click outside the panel or on nothing but the
// picture, and Escape write nothing. Every way out closes the dialog; writes are not awaited.

#include <QImage>
#include <QWidget>
#include <memory>
#include <string>

#include "features/quotes/data/models/quotes_model.h"
#include "uikit/field_dialog.h"

namespace zephron {

inline constexpr int kQuoteMaxLength = 236;

// "assets/alien{n}.png" with n drawn uniformly from 0 to 30 with the program's random source.
std::string newQuotePicture();

// The dialog's content for `quote`, or for a new quote when it is null. Its buttons write to the
// box "quotes".
std::unique_ptr<FieldDialog> quoteDialog(std::shared_ptr<QuotesModel> quote);

// The picture of a stored quote on the window-wide layer the dialog sits on: a 250 × 250 box
// whose top edge lies at half the layer's height and whose right edge 100 from its right edge,
// the picture centred in it and scaled down to fit, never up. It is drawn over the panel's fill
// and outline where the two meet, but beneath the dialog's content, whose controls stay in front
// and take their clicks: one view of it stands on the layer under the panel, another within the
// panel under the content. Each stays placed as the layer changes size, and takes the clicks on
// it, doing nothing.
class QuotePicture final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    static constexpr int kSide = 250;
    static constexpr int kRightMargin = 100;

    // A view of the picture on `layer`, or within `parent`, a widget on the layer.
    QuotePicture(const QString& assetPath, QWidget* layer, QWidget* parent);

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    // The place of the box for a layer of `layerSize`.
    static QRect boxFor(QSize layerSize);
    // Decoded once per picture, at the size it is drawn.
    const QImage& picture() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void place();

    std::string assetPath_;
    QWidget* layer_;
};

// Shows the quote editor for `quote` (null for a new quote) over the page `context` and returns
// at once.
void addQuote(QWidget* context, std::shared_ptr<QuotesModel> quote = nullptr);

}  // namespace zephron
