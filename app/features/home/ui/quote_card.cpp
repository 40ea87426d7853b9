#include "features/home/ui/quote_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLayout>

#include "constants.h"
#include "text_styles.h"
#include "uikit/asset_pictures.h"

namespace zephron {
namespace {

constexpr qreal kBorderWidth = 0.5;
constexpr qreal kBottomLeftRadius = 80;
constexpr qreal kPaddingSide = 16;
constexpr qreal kPaddingTop = 8;
constexpr qreal kPaddingBottom = 10;
constexpr qreal kTextBoxWidth = 350;
constexpr QSize kPictureBox{90, 90};
// The picture's box: its top this far below the top of the area under the heading, its right
// edge this far beyond the area's right edge.
constexpr qreal kPictureTop = 60;
constexpr qreal kPictureOverhang = 25;

const QFont& headingFont() {
    static const QFont font = textFont(TextFamily::KronaOne, 18);
    return font;
}
const QFont& quoteFont() {
    static const QFont font = textFont(TextFamily::Amiko, 12);
    return font;
}

// `text` wrapped at word boundaries inside `box`, from its top, keeping its line breaks; when
// the text does not fit, the last line that does ends it with an ellipsis.
void paintWrapped(QPainter& painter, const QRectF& box, const QString& text) {
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, quoteFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    const auto fits = [&](int i) { return layout.lineAt(i).rect().bottom() <= box.height(); };
    painter.setFont(quoteFont());
    for (int i = 0; i < layout.lineCount() && fits(i); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (i + 1 == layout.lineCount() || fits(i + 1)) {
            line.draw(&painter, box.topLeft());
            continue;
        }
        const QString rest = text.mid(line.textStart()).simplified();
        painter.drawText(QRectF(box.left(), box.top() + line.y(), box.width(), line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(quoteFont()).elidedText(rest, Qt::ElideRight, box.width()));
        return;
    }
}

}  // namespace

const QString QuoteCard::kNoQuotes =
    QStringLiteral("No quotes available!\nGo to manage space and add quotes");

QPainterPath LeftClipper::clip(const QSizeF& size) const {
    QPainterPath path;
    path.addRect(0, 0, 0.98 * size.width(), size.height());
    return path;
}

QuoteCard::QuoteCard(QWidget* parent) : QWidget(parent) {
    setAccessibleDescription(QStringLiteral("Quote of the day"));
    showQuote(nullptr);
}

void QuoteCard::showQuote(const std::shared_ptr<QuotesModel>& quote) {
    const QString text = quote ? QString::fromStdString(quote->quoteText) : kNoQuotes;
    const QString picture = quote ? QString::fromStdString(quote->image) : QString();
    if (text == text_ && picture == picture_) return;
    text_ = text;
    picture_ = picture;
    setAccessibleName(text_);
    update();
}

void QuoteCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const qreal inset = kBorderWidth / 2;
    const QPainterPath outline =
        roundedRectPath(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                        {.bottomLeft = kBottomLeftRadius - inset});
    QPainterPathStroker stroker;
    stroker.setWidth(kBorderWidth);
    clip_ = LeftClipper().clip(QSizeF(size()));
    // Cutting the path itself keeps the clip's edges smooth.
    border_ = stroker.createStroke(outline).intersected(clip_);
}

void QuoteCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillPath(border_, green);
    painter.setClipPath(clip_);

    const QFontMetricsF headingMetrics(headingFont());
    const QRectF heading(kPaddingSide, kPaddingTop, width() - 2 * kPaddingSide,
                         headingMetrics.height());
    painter.setPen(bright_green);
    painter.setFont(headingFont());
    painter.drawText(
        heading, Qt::AlignLeft | Qt::AlignVCenter,
        headingMetrics.elidedText(QStringLiteral("QUOTE"), Qt::ElideRight, heading.width()));

    const QRectF area(heading.left(), heading.bottom(), heading.width(),
                      height() - heading.bottom() - kPaddingBottom);
    paintWrapped(
        painter,
        QRectF(area.topLeft(), QSizeF(std::min(kTextBoxWidth, area.width()), area.height())),
        text_);
    if (picture_.isEmpty()) return;
    const QRectF pictureBox(area.right() + kPictureOverhang - kPictureBox.width(),
                            area.top() + kPictureTop, kPictureBox.width(), kPictureBox.height());
    const std::string path = picture_.toStdString();
    drawCentred(painter, pictureBox,
                assetPicture({path, kPictureBox, PictureFit::Contain, devicePixelRatioF()}));
}

}  // namespace zephron
