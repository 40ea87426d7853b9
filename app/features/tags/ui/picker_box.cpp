/*
 * The common frame of the pickers and the way their answer travels. A subclass hands over its
 * controls with setControls(), keeps the headline up to date and implements answer(). "OK" emits
 * accepted() and closes, while "CANCEL" only closes. showPicker() stores what accepted() brings
 * and reports it when the dialog has ended, so `done` gets nothing if no answer came.
 */
#include "features/tags/ui/picker_box.h"

#include <QLabel>
#include <QPainter>

#include "features/tags/ui/picker_theme.h"
#include "text_styles.h"
#include "uikit/navigator.h"
#include "uikit/text_colours.h"
#include "uikit/text_link.h"

namespace zephron {
namespace {

constexpr int kHeadlinePaneWidth = 160;
constexpr int kMargin = 16;
constexpr int kButtonRowHeight = 36;
constexpr int kTitleSize = 12;
constexpr int kHeadlineSize = 22;
constexpr int kButtonSize = 14;

QLabel* label(const QFont& font, const QColor& colour, QWidget* parent) {
    QLabel* shown = colouredLabel(QString(), font, colour, parent);
    shown->setWordWrap(true);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return shown;
}

}  // namespace

PickerBox::PickerBox(const QString& title, QWidget* parent)
    : QWidget(parent),
      title_(label(textFont(TextFamily::Default, kTitleSize, 600), picker_theme::onSurface, this)),
      headline_(label(textFont(TextFamily::Default, kHeadlineSize), picker_theme::primary, this)),
      cancel_(new TextLink(QStringLiteral("CANCEL"),
                           textFont(TextFamily::Default, kButtonSize, 600), picker_theme::primary,
                           this)),
      ok_(new TextLink(QStringLiteral("OK"), textFont(TextFamily::Default, kButtonSize, 600),
                       picker_theme::primary, this)) {
    title_->setText(title);
    setAccessibleName(title);
    cancel_->setAccessibleName(QStringLiteral("Cancel"));
    ok_->setAccessibleName(QStringLiteral("OK"));
    connect(cancel_, &QAbstractButton::clicked, this, &QWidget::close);
    connect(ok_, &QAbstractButton::clicked, this, &PickerBox::accept);
    resize(kSize);
}

// The parent takes over ownership from the pointer, and must be set before the tab order, which Qt
// keeps only within one window. The focus proxy makes focus given to the box land in the controls.
void PickerBox::setControls(std::unique_ptr<QWidget> controls) {
    controls_ = controls.release();
    controls_->setParent(this);
    setFocusProxy(controls_);
    // Reading order: the controls, then "CANCEL" and "OK".
    setTabOrder(controls_, cancel_);
    setTabOrder(cancel_, ok_);
}

void PickerBox::setHeadline(const QString& text) {
    headline_->setText(text);
    headline_->setAccessibleName(text);
}

void PickerBox::accept() {
    // The answer goes out before the box closes, so that showPicker() has it stored by the time
    // the dialog's end is reported.
    emit accepted(answer());
    close();
}

void PickerBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    title_->setGeometry(inner.left(), inner.top(), kHeadlinePaneWidth - kMargin, 20);
    headline_->setGeometry(inner.left(), inner.top() + 28, kHeadlinePaneWidth - kMargin, 120);
    // QRect's bottom() and right() name the last pixel inside, hence the + 1. At 500 × 300 the
    // buttons start at 300 - 16 - 36 = 248, and the controls get 308 × 228 from (176, 16).
    const int buttonTop = inner.bottom() + 1 - kButtonRowHeight;
    // A button is at least 56 or 80 wide and as high as its row, and grows if its text needs more.
    // "OK" is placed first, as "CANCEL" stands 8 pixels to its left.
    const QSize okSize = ok_->sizeHint().expandedTo(QSize(56, kButtonRowHeight));
    const QSize cancelSize = cancel_->sizeHint().expandedTo(QSize(80, kButtonRowHeight));
    ok_->setGeometry(QRect(QPoint(inner.right() + 1 - okSize.width(), buttonTop), okSize));
    cancel_->setGeometry(QRect(QPoint(ok_->x() - 8 - cancelSize.width(), buttonTop), cancelSize));
    // There are no controls until the subclass has called setControls().
    if (controls_) {
        controls_->setGeometry(inner.left() + kHeadlinePaneWidth, inner.top(),
                               inner.width() - kHeadlinePaneWidth, buttonTop - inner.top() - 4);
    }
}

void PickerBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), picker_theme::dialogBackground);
    // The 1-pixel border, on the box's outermost pixels.
    painter.setPen(QPen(bright_green, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline reaches one pixel beyond the size it is given, so 499 × 299 covers pixels
    // 0 to 499 and 0 to 299; the full size would lose its right and bottom edges.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void showPicker(QWidget* context, std::unique_ptr<PickerBox> picker, PickedText done) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // With no window to open in, `done` is still called, at once and before this function
        // returns, and the picker is destroyed unseen.
        done(std::nullopt);
        return;
    }
    // Shared, because two callbacks that outlive this function use it: one writes the answer, the
    // other reads it. It starts empty, which stands for cancelled.
    auto answer = std::make_shared<std::optional<QString>>();
    QObject::connect(picker.get(), &PickerBox::accepted,
                     [answer](const QString& text) { *answer = text; });
    navigator->showDialog(std::move(picker), [answer, done = std::move(done)](
                                                 Navigator::DialogEnding) { done(*answer); });
}

}  // namespace zephron
