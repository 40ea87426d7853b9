/*
 * Paints the window buttons and carries out what they do on the top-level window they sit in. A
 * click reaches perform(), which picks one of the free functions by the button's kind. Hover and
 * press decide state(), which picks the colours at each paint, while the icon's box is kept from
 * the last resize. The row holding the buttons watches its window and renames them when the
 * window's state changes, so that the middle one is announced as what it would do next.
 */
#include "uikit/window_buttons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

#include "constants.h"
#include "uikit/focus_outline.h"

namespace zephron {
namespace {

constexpr qreal kIconSide = 10;

// windowHandle() is null until the widget has a native window, and asking for it creates none.
// Without this check, showMinimized(), showNormal() or showMaximized() would bring up a window
// that was never shown.
bool hasNativeWindow(QWidget* window) { return window && window->windowHandle(); }

}  // namespace

void minimiseWindow(QWidget* window) {
    if (hasNativeWindow(window)) window->showMinimized();
}

void toggleMaximised(QWidget* window) {
    if (!hasNativeWindow(window)) return;
    if (window->isMaximized()) {
        window->showNormal();
    } else {
        window->showMaximized();
    }
}

void closeWindow(QWidget* window) {
    if (hasNativeWindow(window)) window->close();
}

const WindowButtonColours& windowButtonColours() {
    // Built at the first call and shared from then on, so callers can hold the reference. The hex
    // values are alpha, red, green, blue, and fromRgba() keeps the alpha.
    static const WindowButtonColours colours = {
        .rest = {Qt::transparent, green},
        .hovered = {bright_green, QColor::fromRgba(0xFFFFFFFF)},
        .pressed = {QColor::fromRgba(0xFF202020), QColor::fromRgba(0xFFF0F0F0)},
    };
    return colours;
}

WindowButton::WindowButton(WindowButtonKind kind, QWidget* parent)
    : KeyboardButton(QString(), parent), kind_(kind) {
    setFixedSize(kSize);
    // Window controls keep the pointer's arrow, as the system's own do.
    setCursor(Qt::ArrowCursor);
    // Reached with Tab; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &WindowButton::perform);
}

QString WindowButton::nameFor(WindowButtonKind kind, bool windowMaximised) {
    switch (kind) {
        case WindowButtonKind::Minimise:
            return QStringLiteral("Minimise");
        case WindowButtonKind::Maximise:
            return windowMaximised ? QStringLiteral("Restore") : QStringLiteral("Maximise");
        case WindowButtonKind::Close:
            return QStringLiteral("Close");
    }
    // Reached only with a value outside the three kinds.
    return {};
}

// Down wins over hovered: a button held with the pointer on it is both, and shows as pressed.
WindowButton::State WindowButton::state() const {
    if (isDown()) return State::Pressed;
    if (hovered_) return State::Hovered;
    return State::Rest;
}

// The window is looked up at each click, not kept, so the button acts on the one it sits in now.
void WindowButton::perform() {
    switch (kind_) {
        case WindowButtonKind::Minimise:
            minimiseWindow(window());
            break;
        case WindowButtonKind::Maximise:
            toggleMaximised(window());
            break;
        case WindowButtonKind::Close:
            closeWindow(window());
            break;
    }
}

void WindowButton::resizeEvent(QResizeEvent* event) {
    KeyboardButton::resizeEvent(event);
    // Centred on whole pixels plus a half, so one-pixel strokes stay crisp.
    const QPointF topLeft(std::floor((width() - kIconSide) / 2) + 0.5,
                          std::floor((height() - kIconSide) / 2) + 0.5);
    // At 46 by 32 the box runs from (18.5, 11.5) to (28.5, 21.5), which puts the minimise line at
    // y = 16.5.
    iconRect_ = QRectF(topLeft, QSizeF(kIconSide, kIconSide));
}

// Repaints only on a change: a drag brings many moves that leave the answer the same.
void WindowButton::setHovered(bool hovered) {
    if (hovered == hovered_) return;
    hovered_ = hovered;
    update();
}

void WindowButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    KeyboardButton::enterEvent(event);
}

void WindowButton::leaveEvent(QEvent* event) {
    setHovered(false);
    KeyboardButton::leaveEvent(event);
}

void WindowButton::mouseMoveEvent(QMouseEvent* event) {
    // The position is in the button's own coordinates: x = 50 on a button 46 wide is off it. No
    // leave event comes while the pressed button holds the mouse, so hovering has to be worked out
    // here.
    setHovered(rect().contains(event->position().toPoint()));
    KeyboardButton::mouseMoveEvent(event);
}

void WindowButton::paintEvent(QPaintEvent*) {
    const WindowButtonColours& colours = windowButtonColours();
    const ButtonLook& look = state() == State::Pressed   ? colours.pressed
                             : state() == State::Hovered ? colours.hovered
                                                         : colours.rest;
    QPainter painter(this);
    painter.fillRect(rect(), look.background);
    painter.setPen(QPen(look.icon, 1));
    switch (kind_) {
        case WindowButtonKind::Minimise: {
            const qreal y = iconRect_.center().y();
            painter.drawLine(QPointF(iconRect_.left(), y), QPointF(iconRect_.right(), y));
            break;
        }
        case WindowButtonKind::Maximise:
            painter.drawRect(iconRect_);
            break;
        case WindowButtonKind::Close:
            // Without smoothing, like the line and the square: every pixel of the diagonals
            // takes the icon's colour in full.
            painter.drawLine(iconRect_.topLeft(), iconRect_.bottomRight());
            painter.drawLine(iconRect_.bottomLeft(), iconRect_.topRight());
            break;
    }
    // Painted last, so that neither the background nor the icon covers it.
    if (showsFocus(*this)) paintFocusOutline(painter, rect(), 0);
}

WindowButtons::WindowButtons(QWidget* parent)
    : QWidget(parent),
      minimise_(new WindowButton(WindowButtonKind::Minimise, this)),
      maximise_(new WindowButton(WindowButtonKind::Maximise, this)),
      close_(new WindowButton(WindowButtonKind::Close, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(minimise_);
    row->addWidget(maximise_);
    row->addWidget(close_);
    // With no margins or spacing the three buttons fill the row exactly: 3 x 46 = 138 wide, 32
    // high.
    setFixedSize(fixedSize());
    setAccessibleName(QStringLiteral("Window buttons"));
    nameButtons();
}

void WindowButtons::nameButtons() {
    // window() is the row itself when it has no parent, so it is not null here.
    const bool maximised = window()->isMaximized();
    for (WindowButton* button : {minimise_, maximise_, close_}) {
        button->setAccessibleName(WindowButton::nameFor(button->kind(), maximised));
    }
}

// The row may have been put into another window since it was built or last shown, so the filter is
// moved to the present one here. The names are then set again, as that window may already be
// maximised.
void WindowButtons::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (watchedWindow_ == window()) return;
    // The QPointer turns null if the old window was destroyed, and then there is no filter to
    // remove.
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
    nameButtons();
}

bool WindowButtons::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends this event once the state has changed, so isMaximized() already gives the new
    // answer. The event is only looked at and still reaches the window.
    if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) nameButtons();
    return QWidget::eventFilter(watched, event);
}

WindowButton* WindowButtons::button(WindowButtonKind kind) const {
    switch (kind) {
        case WindowButtonKind::Minimise:
            return minimise_;
        case WindowButtonKind::Maximise:
            return maximise_;
        case WindowButtonKind::Close:
            return close_;
    }
    return nullptr;
}

}  // namespace zephron
