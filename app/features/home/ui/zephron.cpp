/*
 * Paints a round menu button as a watch dial whose dots make a quarter turn when a new description
 * asks for one. setDescription chooses the direction and turnTo starts the animation; its frames
 * call update(), and paintEvent takes the current angle() to rotate the dots. The bezel's disc and
 * the face are drawn into images by drawStillParts and reused until the pixel ratio changes. The
 * layers go bezel, dots, face, with the focus outline last.
 */
#include "features/home/ui/zephron.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include "constants.h"
#include "uikit/focus_outline.h"

namespace zephron {
namespace {

constexpr qreal kDotSide = 10;
// The face: a black disc inset in the bezel, a green disc centred in it.
constexpr qreal kFaceInset = 10;
// Together with the inset on both sides this fills the dial: 10 + 130 + 10 = 150.
constexpr qreal kFaceSide = 130;
constexpr qreal kGreenSide = 120;
constexpr qreal kWedgeSide = 200;
// The wedges' places in the green disc's box (left, top) and their turns, in radians.
constexpr QPointF kFirstWedge{-135, -40};
// Minus 45 degrees; the second wedge's turn is 135 degrees, half a turn further. As the two boxes
// also lie opposite each other about the green disc's centre, the wedges mirror each other through
// it.
constexpr qreal kFirstWedgeTurn = -0.785398;
// Its left edge is 120 + 135 - 200 = 55, so the box ends 135 beyond the disc's right edge, as the
// first begins 135 before the left one.
constexpr QPointF kSecondWedge{kGreenSide + 135 - kWedgeSide, -40};
constexpr qreal kSecondWedgeTurn = 2.35619;

// The toolkit's standard ease-in-out: the cubic (0.42, 0) (0.58, 1).
QEasingCurve easeInOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The last point is the end of the segment; an easing curve has to finish at (1, 1).
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

QImage transparentImage(qreal side, qreal devicePixelRatio) {
    // Rounded up so that the last partial pixel has room: a side of 130 at ratio 1.25 is 162.5,
    // giving 163 pixels.
    const int pixels = qCeil(side * devicePixelRatio);
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels, and the corners outside the disc must stay see-through.
    image.fill(Qt::transparent);
    return image;
}

// A black square cut by ZephClipper whose box has its top-left corner at `topLeft`, turned by
// `radians` about the box's centre.
void paintWedge(QPainter& painter, QPointF topLeft, qreal radians) {
    painter.save();
    // The steps apply to the path in reverse: its box is centred on the origin, turned, then moved
    // into place. For the first wedge the tip, 60 right of and below the box's centre, turns to
    // about 85 straight right of it, at x = 50; the second tip ends near x = 70, which leaves the
    // green waist between them.
    painter.translate(topLeft + QPointF(kWedgeSide / 2, kWedgeSide / 2));
    painter.rotate(qRadiansToDegrees(radians));
    painter.translate(-kWedgeSide / 2, -kWedgeSide / 2);
    painter.fillPath(ZephClipper().clip({kWedgeSide, kWedgeSide}), Qt::black);
    painter.restore();
}

}  // namespace

QPainterPath ZephClipper::clip(const QSizeF& size) const { return zephWedge(size, 0.8); }

ZephronWidget::ZephronWidget(QWidget* parent)
    : KeyboardButton(QString(), parent), _animationController(kTurnDuration, easeInOut()) {
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("Menu"));
    setAccessibleDescription(QStringLiteral("Opens the menu"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    _animationController.onFrame([this] { update(); });
}

void ZephronWidget::setDescription(const DialDescription& description) {
    // The serial alone decides what is new: another direction under the same serial is ignored.
    if (description.serial == description_.serial) return;
    description_ = description;
    if (!description.turn) return;
    if (description.clockwise) {
        rcw();
    } else {
        racw();
    }
}

void ZephronWidget::rcw() { turnTo(90); }

void ZephronWidget::racw() { turnTo(-90); }

void ZephronWidget::turnTo(double degrees) {
    // Set before the start because angle() multiplies the animation's value by it: halfway through
    // an anticlockwise turn, 0.5 × -90 gives -45. The dots look the same at 0 and at a quarter
    // turn, so starting from 0 after a finished turn shows no jump.
    turnEnd_ = degrees;
    _animationController.start();
    update();
}

bool ZephronWidget::hitButton(const QPoint& position) const {
    // Measures from the middle of the pixel to the centre at (75, 75). Pixel (75, 0) is 74.5 away
    // and counts as a hit; the corner pixel (0, 0) is about 105 away and does not.
    const QPointF fromCentre = QPointF(position) + QPointF(0.5, 0.5) - QPointF(kSide, kSide) / 2;
    return QPointF::dotProduct(fromCentre, fromCentre) <= (kSide / 2.0) * (kSide / 2.0);
}

void ZephronWidget::drawStillParts(qreal devicePixelRatio) {
    bezel_ = transparentImage(kSide, devicePixelRatio);
    {
        QPainter painter(&bezel_);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, kSide, 0);
        gradient.setColorAt(0, QColor::fromRgba(0xFF1C1C1C));
        gradient.setColorAt(1, QColor::fromRgba(0xAD525252));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(0, 0, kSide, kSide));
    }
    face_ = transparentImage(kFaceSide, devicePixelRatio);
    QPainter painter(&face_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(0, 0, kFaceSide, kFaceSide));
    const qreal greenInset = (kFaceSide - kGreenSide) / 2;
    painter.translate(greenInset, greenInset);
    QPainterPath greenDisc;
    greenDisc.addEllipse(QRectF(0, 0, kGreenSide, kGreenSide));
    painter.fillPath(greenDisc, green);
    // The wedges' boxes are 200 wide; unclipped they would also blacken the transparent corners
    // around the face.
    painter.setClipPath(greenDisc);
    paintWedge(painter, kFirstWedge, kFirstWedgeTurn);
    paintWedge(painter, kSecondWedge, kSecondWedgeTurn);
}

void ZephronWidget::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // Also redraws when the widget comes to a screen with another pixel ratio.
    if (bezel_.isNull() || bezel_.devicePixelRatio() != ratio) drawStillParts(ratio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QPointF(0, 0), bezel_);

    painter.save();
    const QPointF centre(kSide / 2.0, kSide / 2.0);
    painter.translate(centre);
    painter.rotate(angle());
    painter.translate(-centre);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bright_green);
    // Places the dots at 70 and 140 along the sides, touching the dial's edge. Being 10 wide, they
    // fill the ring that the inset face leaves free and stay in it while turning.
    const qreal middle = (kSide - kDotSide) / 2;
    const qreal far = kSide - kDotSide;
    for (const QPointF dot :
         {QPointF(middle, 0), QPointF(0, middle), QPointF(far, middle), QPointF(middle, far)}) {
        painter.drawEllipse(QRectF(dot, QSizeF(kDotSide, kDotSide)));
    }
    painter.restore();

    // Drawn after the restore, so the face stays upright while the dots turn.
    painter.drawImage(QPointF(kFaceInset, kFaceInset), face_);
    if (showsFocus(*this)) paintFocusOutline(painter, rect(), kSide / 2.0);
}

}  // namespace zephron
