/*
 * Draws the menu and keeps its entries readable on the dial. Each resize computes a MenuGeometry
 * from the window's size, redraws the dial's picture if needed, rescales the background and then
 * places the entries, so painting only copies finished pictures. The geometry is in the screen's
 * coordinates and is shared by drawing and placing: the wedges painted on the face are the same
 * paths that decide where text may lie. A click on an entry opens a dialog, replaces the screen or
 * ends the program.
 */
#include "features/menu/ui/menu.h"

#include <QImageReader>
#include <QLineF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSysInfo>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "constants.h"
#include "features/menu/ui/change_username.h"
#include "features/menu/ui/exit_program.h"
#include "features/menu/ui/menu_clippers.h"
#include "text_styles.h"
#include "uikit/focus_outline.h"
#include "uikit/navigator.h"

namespace zephron {
namespace {

constexpr int kEntrySize = 15;
// Where the face leaves less room, the entries' text is made smaller, down to this size, until
// all of it, with this much clearance, lies on the green.
constexpr int kSmallestEntrySize = 9;
constexpr qreal kInkClearance = 2;
constexpr int kEntryPaddingX = 10;
constexpr int kEntryPaddingY = 4;
constexpr qreal kEntryCornerRadius = 6;
constexpr qreal kWedgeFactor = 0.8;
// The large wedges' fixed offsets from the face's top-left and top-right corners.
constexpr qreal kLargeWedgeOutside = 500;
constexpr qreal kLargeWedgeAbove = 200;
// In radians: -45 degrees here and 135 degrees for the right wedge, half a turn apart, so one
// shape serves both sides.
constexpr qreal kLeftWedgeAngle = -0.785398;
constexpr qreal kRightWedgeAngle = 2.35619;
// A focused entry stands out in reverse: bright green on nearly black, on the bright green face.
constexpr QColor kFocusedEntryFill{0, 0, 0, 217};

// `shape` for `square`, turned by `radians` about the square's own centre, moved by `offset`.
QPainterPath wedge(const QRectF& square, qreal radians, const ClipShape& shape, QPointF offset) {
    // The call made last acts on the shape first: it is centred on the origin, turned, moved to
    // the square's centre and finally moved by the offset. Turning before centring would swing the
    // shape around its corner.
    QTransform place;
    place.translate(offset.x(), offset.y());
    place.translate(square.center().x(), square.center().y());
    place.rotate(qRadiansToDegrees(radians));
    place.translate(-square.width() / 2, -square.height() / 2);
    return place.map(shape.clip(square.size()));
}

QImage drawDial(const MenuGeometry& dial, qreal pixelRatio) {
    const QRectF bezel = dial.bezel;
    // The picture is sized in device pixels but painted in the screen's units. At factor 3 the
    // bezel is 450 wide, so a pixel ratio of 2 gives 900 by 900 pixels.
    QImage image((bezel.size() * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lets everything below use the geometry's own coordinates, although the picture starts at the
    // bezel's corner.
    painter.translate(-bezel.topLeft());
    painter.setPen(Qt::NoPen);

    QLinearGradient metal(bezel.topLeft(), bezel.topRight());
    metal.setColorAt(0, QColor::fromRgba(0xFF1C1C1C));
    metal.setColorAt(1, QColor::fromRgba(0xFF525252));
    painter.setBrush(metal);
    painter.drawEllipse(bezel);
    // As wide as the visible band of the bezel: at factor 3 a dot is 30 across, and the band
    // between bezel and ring is (450 - 390) / 2 = 30.
    const qreal dot = 10.0 * dial.factor;
    const QPointF centre = bezel.center();
    painter.setBrush(bright_green);
    for (const QPointF at :
         {QPointF(centre.x(), bezel.top() + dot / 2), QPointF(bezel.left() + dot / 2, centre.y()),
          QPointF(bezel.right() - dot / 2, centre.y()),
          QPointF(centre.x(), bezel.bottom() - dot / 2)}) {
        painter.drawEllipse(at, dot / 2, dot / 2);
    }
    painter.setBrush(Qt::black);
    painter.drawEllipse(dial.ring);
    painter.setBrush(bright_green);
    painter.drawEllipse(dial.face);

    // The inner wedges come second because they cover parts of the black ones; greenArea is put
    // together in the same order.
    painter.fillPath(dial.largeWedges, Qt::black);
    painter.fillPath(dial.innerWedges, bright_green);
    return image;
}

// The picture scaled to cover `size` and centred, cut to it.
QImage coveringPicture(const QString& path, QSize size) {
    QImageReader reader(path);
    const QSize full = reader.size();
    // A picture that cannot be read, or a window without area, gives a null image, and the screen
    // stays black behind the dial.
    if (full.isEmpty() || size.isEmpty()) return {};
    // The smaller scale that still leaves no gap: a 1920 by 1080 picture for an 800 by 800 window
    // becomes 1422 by 800, and the cut starts at x = 311.
    const QSize covering = full.scaled(size, Qt::KeepAspectRatioByExpanding);
    QRect shown(QPoint(), size);
    shown.moveCenter(QRect(QPoint(), covering).center());
    reader.setScaledSize(covering);
    reader.setScaledClipRect(shown);
    return reader.read();
}

QRectF centredCircle(QPointF centre, qreal diameter) {
    return {centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter};
}

}  // namespace

// Each threshold leaves room for the bezel, which is 150 times the factor: 750 in a height of 770,
// 600 in 644. Below that the factor stays 3, so a window lower than 450 cuts the bezel off.
int menuSizeFactor(int windowHeight) {
    if (windowHeight >= 770) return 5;
    if (windowHeight >= 644) return 4;
    return 3;
}

MenuGeometry MenuGeometry::forSize(QSize window) {
    MenuGeometry dial;
    dial.factor = menuSizeFactor(window.height());
    const QPointF centre = QRectF(QPointF(), QSizeF(window)).center();
    dial.bezel = centredCircle(centre, 150.0 * dial.factor);
    dial.ring = centredCircle(centre, 130.0 * dial.factor);
    dial.face = centredCircle(centre, 120.0 * dial.factor);

    QPainterPath face;
    face.addEllipse(dial.face);
    const QPointF faceCorner = dial.face.topLeft();
    const qreal diameter = dial.face.width();
    const qreal large = 200.0 * dial.factor;
    const menu::ZephClipper largeWedge(kWedgeFactor);
    // Squares are given relative to the face's top-left corner. At factor 3 the face is 360 wide
    // and the squares 600: before turning, the left one spans x from -500 to 100 and the right one
    // from 260 to 860, each reaching 100 into the face.
    dial.largeWedges = wedge(QRectF(-kLargeWedgeOutside, -kLargeWedgeAbove, large, large),
                             kLeftWedgeAngle, largeWedge, faceCorner)
                           .united(wedge(QRectF(diameter + kLargeWedgeOutside - large,
                                                -kLargeWedgeAbove, large, large),
                                         kRightWedgeAngle, largeWedge, faceCorner))
                           .intersected(face);
    // Both inner wedges use one square centred on the face, 210 wide and starting at 75 when the
    // factor is 3; the half turn between their angles puts them on opposite sides of the centre.
    const qreal inner = 70.0 * dial.factor;
    const QRectF innerSquare((diameter - inner) / 2, (diameter - inner) / 2, inner, inner);
    const menu::ZephClipper2 innerWedge(kWedgeFactor);
    dial.innerWedges = wedge(innerSquare, kLeftWedgeAngle, innerWedge, faceCorner)
                           .united(wedge(innerSquare, kRightWedgeAngle, innerWedge, faceCorner))
                           .intersected(face);
    // The union must follow the subtraction, or the green inner wedges would be lost where they
    // lie over the black ones.
    dial.greenArea = face.subtracted(dial.largeWedges).united(dial.innerWedges);
    return dial;
}

bool MenuGeometry::isOnGreen(const QRectF& area) const {
    // The wedges are far larger than a pixel: what crosses into the area crosses its edge.
    const auto edgeOnGreen = [this](QPointF from, QPointF to) {
        // Rounding up keeps neighbouring points at most one unit apart: a side 10.4 long gets 11
        // steps and 12 points. A side of length zero has no steps, and its single point is tested
        // without dividing by zero.
        const int steps = static_cast<int>(std::ceil(QLineF(from, to).length()));
        for (int i = 0; i <= steps; ++i) {
            const qreal t = steps == 0 ? 0 : qreal(i) / steps;
            if (!greenArea.contains(from + (to - from) * t)) return false;
        }
        return true;
    };
    return edgeOnGreen(area.topLeft(), area.topRight()) &&
           edgeOnGreen(area.topRight(), area.bottomRight()) &&
           edgeOnGreen(area.bottomRight(), area.bottomLeft()) &&
           edgeOnGreen(area.bottomLeft(), area.topLeft());
}

MenuEntry::MenuEntry(const QString& text, QWidget* parent) : SplashButton(text, parent) {
    setFont(textFont(TextFamily::KronaOne, kEntrySize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Follows the current font, so a new text size must be set before the entry is measured and
// placed.
QSize MenuEntry::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * kEntryPaddingX,
            metrics.height() + 2 * kEntryPaddingY};
}

QRectF MenuEntry::textRect() const {
    // Drawn centred: its advance centred across, its line centred down.
    const QFontMetricsF metrics(font());
    const QPointF baseline((width() - metrics.horizontalAdvance(text())) / 2,
                           (height() - metrics.height()) / 2 + metrics.ascent());
    // The tight rectangle is measured from the baseline's start, so it has to be moved to where
    // the baseline lies in the entry.
    return metrics.tightBoundingRect(text()).translated(baseline);
}

void MenuEntry::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kEntryCornerRadius, kEntryCornerRadius);
    const bool focused = showsFocus(*this);
    if (focused) painter.fillPath(shape, kFocusedEntryFill);
    // Above the focus fill and below the text, so a splash never hides the words.
    splash().paint(painter, shape);
    painter.setFont(font());
    painter.setPen(focused ? bright_green : QColor(Qt::black));
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (focused) paintFocusOutline(painter, rect(), kEntryCornerRadius);
}

MenuScreen::MenuScreen(MenuRoutes routes) : routes_(std::move(routes)) {
    setAccessibleName(QStringLiteral("Menu"));
    // Must keep the order of the enum Entry, because entry() uses the enumerator's value as the
    // index.
    const char* texts[] = {"Change Username", "Workspace", "Manage Space", "Exit"};
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i] = new MenuEntry(QString::fromLatin1(texts[i]), this);
    }
    connect(entry(Entry::ChangeUsername), &QAbstractButton::clicked, this,
            [this] { changeUsername(this); });
    connect(entry(Entry::Workspace), &QAbstractButton::clicked, this,
            [this] { goTo(routes_.workspace); });
    connect(entry(Entry::ManageSpace), &QAbstractButton::clicked, this,
            [this] { goTo(routes_.manageSpace); });
    connect(entry(Entry::Exit), &QAbstractButton::clicked, this, [] {
        // On any other kernel the click does nothing.
        if (exitEndsProgramOn(QSysInfo::kernelType())) exitProgram();
    });
}

void MenuScreen::goTo(const ScreenFactory& screen) {
    Navigator* navigator = Navigator::of(this);
    if (navigator && screen) navigator->replace(screen());
}

void MenuScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const MenuGeometry dial = MenuGeometry::forSize(size());
    // A resize within one factor only moves the dial: heights of 700 and 760 both give 4. The null
    // test is needed for the first resize, since geometry_ starts at factor 3 and a small window
    // would seem to have its dial already.
    if (dial_.isNull() || dial.factor != geometry_.factor) {
        dial_ = drawDial(dial, devicePixelRatioF());
    }
    // Set after the comparison with the old factor and before placeEntries(), which reads it.
    geometry_ = dial;
    background_ = coveringPicture(QStringLiteral(":/assets/bg_image.jpg"), size());
    placeEntries();
}

void MenuScreen::placeEntries() {
    // Tries 15 first and goes down by one until all entries fit together, so they share one size.
    // If even 9 does not fit, the entries stay placed at 9.
    for (int size = kEntrySize; size >= kSmallestEntrySize; --size) {
        placeEntries(size);
        // Tests the ink with its clearance, not the padded entry, whose corners may lie over a
        // wedge. The rectangle is moved by the entry's position because the green area is in the
        // screen's coordinates.
        const bool onGreen = std::all_of(entries_.begin(), entries_.end(), [this](MenuEntry* e) {
            return geometry_.isOnGreen(
                e->textRect()
                    .adjusted(-kInkClearance, -kInkClearance, kInkClearance, kInkClearance)
                    .translated(e->pos()));
        });
        if (onGreen) return;
    }
}

void MenuScreen::placeEntries(int textSize) {
    for (MenuEntry* entry : entries_) {
        entry->setFont(textFont(TextFamily::KronaOne, textSize));
    }
    const int spacing = 2 * geometry_.factor;
    // Starts one gap below zero, as the loop adds a gap for each entry but only those between
    // entries count. Four entries 28 high with gaps of 6 give -6 + 4 * 34 = 130.
    int total = -spacing;
    for (const MenuEntry* entry : entries_) total += entry->sizeHint().height() + spacing;
    const QPoint centre = geometry_.face.center().toPoint();
    int top = centre.y() - total / 2;
    for (MenuEntry* entry : entries_) {
        QRect place(QPoint(), entry->sizeHint());
        place.moveTo(centre.x() - place.width() / 2, top);
        entry->setGeometry(place);
        top += place.height() + spacing;
    }
}

void MenuScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, background_);
    painter.drawImage(geometry_.bezel.topLeft(), dial_);
}

}  // namespace zephron
