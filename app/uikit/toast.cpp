#include "uikit/toast.h"

#include <QAccessibleEvent>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "constants.h"
#include "text_styles.h"
#include "uikit/app_clock.h"
#include "uikit/dialog_button.h"
#include "uikit/input_guard.h"
#include "uikit/navigator.h"
#include "uikit/one_line_text.h"

namespace zephron {
namespace {

constexpr int kPaddingX = 22;
constexpr int kGap = 24;
// The plate's cut corners, top right and bottom left, as on the dialogs' frame.
constexpr qreal kCut = 14;
constexpr QColor kFill{0, 0, 0, 230};
constexpr qreal kOutlineWidth = 1.5;

QPainterPath plate(const QRectF& box) {
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.right() - kCut, box.top());
    path.lineTo(box.right(), box.top() + kCut);
    path.lineTo(box.bottomRight());
    path.lineTo(box.left() + kCut, box.bottom());
    path.lineTo(box.left(), box.bottom() - kCut);
    path.closeSubpath();
    return path;
}

}  // namespace

Toast* Toast::open(Navigator& navigator, const QString& message, const QString& actionLabel,
                   std::function<void()> action) {
    auto* toast = new Toast(navigator, message, actionLabel, std::move(action));
    navigator.setFloating(toast);
    toast->place();
    toast->show();
    // Heard as it appears, as an alert is.
    QAccessibleEvent shown(toast, QAccessible::Alert);
    QAccessible::updateAccessibility(&shown);
    return toast;
}

Toast* Toast::current(const Navigator& navigator) {
    auto* toast = qobject_cast<Toast*>(navigator.floating());
    return toast && toast->isVisible() ? toast : nullptr;
}

Toast::Toast(Navigator& navigator, const QString& message, const QString& actionLabel,
             std::function<void()> action)
    : QWidget(&navigator),
      message_(message),
      action_(new DialogButton(actionLabel, this)),
      onAction_(std::move(action)) {
    setAccessibleName(message);
    setFont(textFont(TextFamily::Amiko, kTextSize));
    // Reached with Tab only: the keyboard never falls onto the action by itself (a dialog that
    // closed, a page that was replaced), where the next Enter would undo what was just done.
    action_->setFocusPolicy(Qt::TabFocus);
    action_->installEventFilter(this);
    navigator.installEventFilter(this);
    connect(action_, &QAbstractButton::clicked, this, [this] {
        std::function<void()> run = onAction_;
        dismiss();
        if (run) run();
    });
    timer_ = appClock().every(kShownFor, [this] { timeUp(); });
}

Navigator* Toast::navigator() const { return qobject_cast<Navigator*>(parentWidget()); }

QSize Toast::sizeHint() const {
    const int text = QFontMetrics(font()).horizontalAdvance(oneLine(message_));
    return {kPaddingX + text + kGap + action_->sizeHint().width() + kPaddingX, kHeight};
}

void Toast::place() {
    const QSize room = parentWidget()->size();
    const int width = std::min(sizeHint().width(), std::max(0, room.width() - 2 * kSideMargin));
    setGeometry((room.width() - width) / 2, room.height() - kBottomMargin - kHeight, width,
                kHeight);
}

void Toast::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize button = action_->sizeHint();
    action_->setGeometry(width() - kPaddingX - button.width(), (height() - button.height()) / 2,
                         button.width(), button.height());
}

bool Toast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    if (watched == action_ && event->type() == QEvent::FocusIn) {
        if (!inputGuard().isTabbing()) {
            // Given the keyboard by anything but the user's Tab (the toolkit passes it on from a
            // dialog that closed, a page that was replaced): it goes back where the user works.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (Navigator* shownIn = navigator(); shownIn && holdsFocus()) {
                        shownIn->giveFocusBack();
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = kOutlineWidth / 2;
    painter.setPen(QPen(bright_green, kOutlineWidth));
    painter.setBrush(kFill);
    painter.drawPath(plate(QRectF(rect()).adjusted(inset, inset, -inset, -inset)));
    painter.setFont(font());
    painter.setPen(bright_green);
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

QRect Toast::textRect() const { return {kPaddingX, 0, action_->x() - kGap - kPaddingX, height()}; }

QString Toast::shownText() const {
    const QString text = oneLine(message_);
    const QFontMetrics metrics(font());
    // The toolkit's eliding measures the isolates around a user's text as if they took room, and
    // cut a message that fits: only a message wider than the room is cut.
    const int room = textRect().width();
    if (metrics.horizontalAdvance(text) <= room) return text;
    return metrics.elidedText(text, Qt::ElideMiddle, room);
}

bool Toast::holdsFocus() const {
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == this || isAncestorOf(focused));
}

void Toast::timeUp() {
    if (underMouse() || holdsFocus()) return;
    dismiss();
}

void Toast::dismiss() {
    timer_.reset();
    const bool hadFocus = holdsFocus();
    hide();
    if (Navigator* shownIn = navigator(); hadFocus && shownIn) shownIn->giveFocusBack();
    deleteLater();
}

}  // namespace zephron
