#include "uikit/dialog_frame.h"

#include <QPainter>

#include "constants.h"

namespace zephron {
namespace {

// Of the width and height: where the cuts start, measured from the corner they cut.
constexpr qreal kCut = 0.15;

// The outline as two open runs that meet in the middle of the straight bottom edge. The toolkit
// strokes a contour that ends where it starts as a closed one, with a join there; the two runs
// keep the top-left corner open, and meet without a seam.
QPainterPath openRuns(const QPainterPath& outline) {
    const QPointF middle = (QPointF(outline.elementAt(2)) + QPointF(outline.elementAt(3))) / 2;
    QPainterPath runs;
    runs.moveTo(middle);
    for (int i = 3; i < outline.elementCount(); ++i) runs.lineTo(outline.elementAt(i));
    runs.moveTo(outline.elementAt(0));
    for (int i = 1; i <= 2; ++i) runs.lineTo(outline.elementAt(i));
    runs.lineTo(middle);
    return runs;
}

}  // namespace

QPainterPath ClipCorners::clip(const QSizeF& size) const {
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.moveTo(0, 0);
    path.lineTo(0, (1 - kCut) * h);
    path.lineTo(kCut * w, h);
    path.lineTo(w, h);
    path.lineTo(w, kCut * h);
    path.lineTo((1 - kCut) * w, 0);
    path.lineTo(0, 0);
    return path;
}

void ClipCornersPainter::paint(QPainter& painter, const QSizeF& size) const {
    const QPainterPath outline = ClipCorners().clip(size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, kFill);
    painter.strokePath(openRuns(outline),
                       QPen(bright_green, kStrokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.restore();
}

DialogFrame::DialogFrame(std::unique_ptr<QWidget> content, QSize panelSize, QWidget* parent)
    : DialogFrame(
          std::move(content), [panelSize](QSize) { return panelSize; }, parent) {}

DialogFrame::DialogFrame(std::unique_ptr<QWidget> content, PanelSize panelSize, QWidget* parent)
    : QWidget(parent), content_(content.release()), panelSize_(std::move(panelSize)) {
    content_->setParent(this);
    setAccessibleName(content_->accessibleName());
    setFocusProxy(content_);
    resize(sizeHint());
}

DialogFrame* DialogFrame::of(const QWidget* inside) {
    for (const QWidget* widget = inside; widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<DialogFrame*>(const_cast<QWidget*>(widget))) return frame;
    }
    return nullptr;
}

QSize DialogFrame::panelSize() const {
    return panelSize_(parentWidget() ? parentWidget()->size() : QSize());
}

QRect DialogFrame::panelRect() const {
    return {QPoint(kOverhang, kOverhang), size() - QSize(2 * kOverhang, 2 * kOverhang)};
}

QSize DialogFrame::sizeHint() const { return panelSize() + QSize(2 * kOverhang, 2 * kOverhang); }

void DialogFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    content_->setGeometry(panelRect());
}

void DialogFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.translate(kOverhang, kOverhang);
    ClipCornersPainter().paint(painter, panelRect().size());
}

}  // namespace zephron
