#include "features/home/ui/quote_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "constants.h"
#include "records/user_text.h"
#include "text_styles.h"
#include "uikit/asset_pictures.h"
#include "uikit/one_line_text.h"

namespace zephron {
namespace {

constexpr qreal kBorderWidth = 0.5;
constexpr qreal kBottomLeftRadius = 80;
constexpr qreal kPaddingSide = 16;
constexpr qreal kPaddingTop = 8;
constexpr qreal kPaddingBottom = 10;
constexpr qreal kTextBoxWidth = 350;
// The room a line keeps from the card's edges and from the picture.
constexpr qreal kTextClearance = 6;
constexpr QSize kPictureBox{90, 90};
constexpr QChar kEllipsis{0x2026};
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

QRectF headingRect(QSizeF card) {
    return {kPaddingSide, kPaddingTop, card.width() - 2 * kPaddingSide,
            QFontMetricsF(headingFont()).height()};
}

// A line of the quote as the card shows it: its line break as a space, no blanks at its end.
QString shownLine(const QString& text) {
    QString line = oneLine(text);
    while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    return line;
}

// The left end of a line reaching down to `bottom` inside the card's rounded bottom-left corner.
qreal leftInsideCorner(QSizeF card, qreal bottom) {
    const qreal centreY = card.height() - kBottomLeftRadius;
    if (bottom <= centreY) return 0;
    const qreal below = std::min(bottom - centreY, kBottomLeftRadius);
    return kBottomLeftRadius - std::sqrt(kBottomLeftRadius * kBottomLeftRadius - below * below);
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
    const QString text = quote ? shownText(quote->quoteText) : kNoQuotes;
    const QString picture = quote ? QString::fromStdString(quote->image) : QString();
    if (text == text_ && picture == picture_) return;
    text_ = text;
    picture_ = picture;
    setAccessibleName(text_);
    layOutText();
    update();
}

QRectF QuoteCard::textBox() const {
    const QRectF heading = headingRect(QSizeF(size()));
    return {heading.left(), heading.bottom(), kTextBoxWidth,
            height() - heading.bottom() - kPaddingBottom};
}

QRectF QuoteCard::pictureBox() const {
    const QRectF heading = headingRect(QSizeF(size()));
    return {heading.right() + kPictureOverhang - kPictureBox.width(),
            heading.bottom() + kPictureTop, qreal(kPictureBox.width()),
            qreal(kPictureBox.height())};
}

void QuoteCard::layOutText() {
    lines_.clear();
    const QRectF box = textBox();
    const QSizeF card(size());
    const qreal shownRight = std::min(box.right(), 0.98 * card.width()) - kTextClearance;
    const QRectF picture = picture_.isEmpty()
                               ? QRectF()
                               : pictureBox().adjusted(-kTextClearance, -kTextClearance,
                                                       kTextClearance, kTextClearance);
    const QFontMetricsF metrics(quoteFont());
    const qreal lineHeight = metrics.height();

    QString laidOut = text_;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, quoteFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each line takes what shows of the box at its height.
    std::vector<QRectF> places;
    for (qreal y = box.top(); y + lineHeight <= box.bottom(); y += lineHeight) {
        const QRectF band(box.left(), y, box.width(), lineHeight);
        const qreal left =
            std::max(box.left(), leftInsideCorner(card, band.bottom()) + kTextClearance);
        const qreal right =
            picture.intersects(band) ? std::min(shownRight, picture.left()) : shownRight;
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(std::max<qreal>(0, right - left));
        line.setPosition(QPointF(left, y));
        places.push_back(QRectF(left, y, std::max<qreal>(0, right - left), lineHeight));
    }
    // Text left over once the box is full: the last line ends in an ellipsis.
    const bool cut = layout.createLine().isValid();
    layout.endLayout();

    const int shown = static_cast<int>(places.size());
    for (int i = 0; i < shown; ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF& place = places[static_cast<std::size_t>(i)];
        if (cut && i + 1 == shown) {
            // The last line that fits ends in an ellipsis; where the mark does not fit after the
            // line's own text, the text runs on to where the line ends.
            QString last = shownLine(text_.mid(line.textStart(), line.textLength())) + kEllipsis;
            if (metrics.horizontalAdvance(last) > place.width()) {
                last = metrics.elidedText(oneLine(text_.mid(line.textStart())), Qt::ElideRight,
                                          place.width());
            }
            lines_.push_back({place, last});
            break;
        }
        lines_.push_back({place, shownLine(text_.mid(line.textStart(), line.textLength()))});
    }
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
    layOutText();
}

void QuoteCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillPath(border_, green);
    painter.setClipPath(clip_);

    const QRectF heading = headingRect(QSizeF(size()));
    painter.setPen(bright_green);
    painter.setFont(headingFont());
    painter.drawText(heading, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(headingFont())
                         .elidedText(QStringLiteral("QUOTE"), Qt::ElideRight, heading.width()));

    painter.setFont(quoteFont());
    for (const QuoteCardLine& line : lines_) {
        painter.drawText(line.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, line.text);
    }
    if (picture_.isEmpty()) return;
    const std::string path = picture_.toStdString();
    drawCentred(painter, pictureBox(),
                assetPicture({path, kPictureBox, PictureFit::Contain, devicePixelRatioF()}));
}

}  // namespace zephron
