/*
 * Follows key and mouse presses through one event filter on the application, and keeps a single
 * flag telling which came last. Controls ask showsFocus() when they paint and stroke the outline
 * themselves. Because the flag can change while the focus stays put, the filter repaints the
 * focused widget on each change.
 */
#include "uikit/focus_outline.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "constants.h"

namespace zephron {
namespace {

constexpr qreal kOutlineWidth = 1.5;

// Notes which of keyboard and pointer was used last, and has the focused control repainted
// when that changes.
class InputModality final : public QObject {
  public:
    // False at first, so a focus given before any key press shows no outline.
    bool keyboardLast = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                use(true);
                break;
            case QEvent::MouseButtonPress:
                use(false);
                break;
            default:
                break;
        }
        // The filter only watches: the base class returns false, and the event goes on to its
        // receiver.
        return QObject::eventFilter(watched, event);
    }

  private:
    void use(bool keyboard) {
        if (keyboard == keyboardLast) return;
        keyboardLast = keyboard;
        if (QWidget* focused = QApplication::focusWidget()) focused->update();
    }
};

InputModality& modality() {
    static InputModality* tracker = new InputModality;
    return *tracker;
}

}  // namespace

void installFocusVisibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The application object must exist by now. It becomes the tracker's owner.
    modality().setParent(qApp);
    qApp->installEventFilter(&modality());
}

bool showsFocus(const QWidget& widget) { return widget.hasFocus() && modality().keyboardLast; }

void paintFocusOutline(QPainter& painter, const QRectF& area, qreal cornerRadius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(bright_green, kOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen strokes half its width to each side of the path. For an area from 0 to 100 the path
    // runs from 0.75 to 99.25, and the stroke ends exactly at the area's edges.
    const qreal inset = kOutlineWidth / 2;
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), cornerRadius,
                            cornerRadius);
    painter.restore();
}

}  // namespace zephron
