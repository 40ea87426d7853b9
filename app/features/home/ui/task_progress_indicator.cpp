/*
 * Paints a tag's progress, or a resting picture with a hint when no tag is shown. showProgress
 * stores the new state, renames the widget for assistive technology and schedules a repaint;
 * paintEvent then stacks the layers from back to front, revealing the glow picture through
 * PercentClipper's band. The visible and the accessible texts both come from percentText and
 * captionText, which read shown_. The boxes and fits used for painting appear again in
 * restingPictures and tagPictures, so a change to one side needs the same change on the other.
 */
#include "features/home/ui/task_progress_indicator.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "constants.h"
#include "text_styles.h"
#include "uikit/asset_pictures.h"

namespace zephron {
namespace {

// The layers' boxes, in the indicator's coordinates.
constexpr QRect kGlowBackdrop{0, 0, 350, 400};
// Its bottom edge lies 15 below the indicator's, so its lowest 15 are cut off.
constexpr QRect kWatch{82, 420 + 15 - 60, 180, 60};
// Both tag pictures use this box, so the glow lies exactly over the border picture.
// PercentClipper's band is measured in it too.
constexpr QRect kAlien{30, 0, 280, 350};
constexpr QPointF kPercentAt{125, 298};
constexpr qreal kDoneGap = 21;
constexpr QPointF kTasksLeftAt{125, 350};
// Centred on x = 120 + 110 / 2 = 175, the middle of the 350 wide indicator.
constexpr QRectF kHintBox{120, 0, 110, 420};

const QString kHint = QStringLiteral("click on watch\n to go to menu");

// The fonts are function statics, built at first use: a font made during static initialisation
// would come before the QApplication it needs.
const QFont& percentFont() {
    static const QFont font = textFont(TextFamily::KronaOne, 35);
    return font;
}
const QFont& doneFont() {
    static const QFont font = textFont(TextFamily::KronaOne, 5);
    return font;
}
const QFont& captionFont() {
    static const QFont font = textFont(TextFamily::KronaOne, 12);
    return font;
}

constexpr const char* kGlowBackdropPicture = "assets/green_glow.png";
constexpr const char* kWatchPicture = "assets/watch_side_view.png";

}  // namespace

std::vector<PictureRequest> TaskProgressIndicator::restingPictures(qreal devicePixelRatio) {
    return {{kGlowBackdropPicture, kGlowBackdrop.size(), PictureFit::Contain, devicePixelRatio},
            {kWatchPicture, kWatch.size(), PictureFit::ScaleDown, devicePixelRatio}};
}

std::vector<PictureRequest> TaskProgressIndicator::tagPictures(const TagProgress& tag,
                                                               qreal devicePixelRatio) {
    return {{tag.borderImage, kAlien.size(), PictureFit::FitWidth, devicePixelRatio},
            {tag.glowImage, kAlien.size(), PictureFit::FitWidth, devicePixelRatio}};
}

namespace {

// Asks for the picture at the paint device's own pixel ratio, so it is sharp on the screen being
// painted.
void drawAsset(QPainter& painter, const std::string& path, const QRect& box, PictureFit fit) {
    drawCentred(painter, box,
                assetPicture({path, box.size(), fit, painter.device()->devicePixelRatioF()}));
}

// The percentage and, beside it, "DONE" under a gap, both centred on one row.
void paintPercent(QPainter& painter, const QString& percent) {
    const QFontMetricsF percentMetrics(percentFont());
    const QFontMetricsF doneMetrics(doneFont());
    const qreal doneColumnHeight = kDoneGap + doneMetrics.height();
    // The taller of the two decides the row's height, and the other is centred in it. With a
    // percentage 45 high and "DONE" 7 high, the column is 21 + 7 = 28, the row 45, and "DONE"
    // starts 8.5 + 21 = 29.5 below the row's top.
    const qreal rowHeight = std::max(percentMetrics.height(), doneColumnHeight);
    const qreal percentWidth = percentMetrics.horizontalAdvance(percent);
    painter.setFont(percentFont());
    painter.drawText(
        QRectF(kPercentAt.x(), kPercentAt.y() + (rowHeight - percentMetrics.height()) / 2,
               percentWidth, percentMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, percent);
    painter.setFont(doneFont());
    const qreal doneTop = kPercentAt.y() + (rowHeight - doneColumnHeight) / 2 + kDoneGap;
    // drawText cuts text off at its rectangle, so the extra unit of width is a margin for the last
    // letter.
    painter.drawText(
        QRectF(kPercentAt.x() + percentWidth, doneTop,
               doneMetrics.horizontalAdvance(QStringLiteral("DONE")) + 1, doneMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DONE"));
}

}  // namespace

QPainterPath PercentClipper::clip(const QSizeF& size) const {
    const qreal h = size.height();
    QPainterPath path;
    // In a box 350 high, a fraction of 0.5 gives a band 175 high from y = 130 to 305. At 1 it runs
    // from -45 to 305, and at 0 it has no height; the bottom edge stays at 305 throughout.
    path.addRect(0, h - h * fraction - 45, size.width(), h * fraction);
    return path;
}

// The cut means that 199 of 200 finished tasks, 99.5 percent, still read as 99.
int percentOf(double progress) { return static_cast<int>(progress * 100); }

TaskProgressIndicator::TaskProgressIndicator(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSize);
    // Mouse events pass through to whatever lies beneath, as if the indicator were not there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // shown_ is still empty here, so this is the hint; simplified() turns its line break and the
    // space after it into one space.
    setAccessibleName(captionText().simplified());
}

void TaskProgressIndicator::showProgress(const std::optional<TagProgress>& shown) {
    if (shown == shown_) return;
    // Stored before the name is built, because percentText and captionText read shown_.
    shown_ = shown;
    setAccessibleName(shown_ ? percentText() + QStringLiteral(" DONE, ") + captionText()
                             : captionText().simplified());
    update();
}

QString TaskProgressIndicator::percentText() const {
    return shown_ ? QString::number(percentOf(shown_->progress)) + QLatin1Char('%') : QString();
}

QString TaskProgressIndicator::captionText() const {
    return shown_ ? QStringLiteral("%1 tasks left").arg(shown_->pendingCount) : kHint;
}

void TaskProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawAsset(painter, kGlowBackdropPicture, kGlowBackdrop, PictureFit::Contain);
    drawAsset(painter, kWatchPicture, kWatch, PictureFit::ScaleDown);
    painter.setPen(bright_green);
    if (!shown_) {
        painter.setFont(captionFont());
        painter.drawText(kHintBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kHint);
        return;
    }
    drawAsset(painter, shown_->borderImage, kAlien, PictureFit::FitWidth);
    painter.save();
    // The band is computed from the picture box's own origin and then moved to where that box
    // lies, 30 to the right.
    painter.setClipPath(
        PercentClipper(shown_->progress).clip(QSizeF(kAlien.size())).translated(kAlien.topLeft()));
    drawAsset(painter, shown_->glowImage, kAlien, PictureFit::FitWidth);
    // Lifts the clip again; otherwise the percentage and the caption would be cut to the band as
    // well.
    painter.restore();
    paintPercent(painter, percentText());
    painter.setFont(captionFont());
    // The box reaches from the caption's corner to the indicator's far corner: 225 wide and 70
    // high.
    painter.drawText(
        QRectF(kTasksLeftAt, QSizeF(width() - kTasksLeftAt.x(), height() - kTasksLeftAt.y())),
        Qt::AlignLeft | Qt::AlignTop, captionText());
}

}  // namespace zephron
