#pragma once
// The menu: the face of the alien watch in the middle of the window, over the background picture
// covering the window, with the four entries "Change Username", "Workspace", "Manage Space" and
// "Exit" in a column at its centre. "Change Username" opens the username dialog over the menu;
// "Workspace" and "Manage Space" replace the menu with a new home page or manage-space screen;
// "Exit" ends the program (on Windows and Linux). The menu has no title strip and no window
// buttons.
//
// Every size of the dial is a multiple of the size factor, chosen from the window's height (5
// from 770 up, 4 from 644 up, else 3); the large wedges keep their fixed offsets at every factor.
// The entries' text stays on the face's green: where the wedges come too close, it is smaller.

#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <array>

#include "uikit/accessibility.h"
#include "uikit/navigator.h"
#include "uikit/splash_button.h"

namespace zephron {

// The size factor for a window `windowHeight` high.
int menuSizeFactor(int windowHeight);

// The dial's circles for a window of `window`'s size, all centred in it, and the face's wedges.
struct MenuGeometry {
    static MenuGeometry forSize(QSize window);

    int factor = 3;
    QRectF bezel;              // diameter 150·a, gradient with four bright green dots
    QRectF ring;               // diameter 130·a, black
    QRectF face;               // diameter 120·a, bright green, carrying the wedges and the entries
    QPainterPath largeWedges;  // black, cut to the face
    QPainterPath innerWedges;  // bright green, cut to the face
    QPainterPath greenArea;    // what stays bright green of the face

    // Whether all of `area` lies on the face's green.
    bool isOnGreen(const QRectF& area) const;
};

// One entry: its text in Krona One (15, or smaller where the face has less room), black, the
// whole text clickable with an ink splash.
class MenuEntry final : public SplashButton {
    Q_OBJECT
  public:
    explicit MenuEntry(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // Where the ink of its text lies, in its own coordinates.
    QRectF textRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Where the menu leads; the wiring makes them. A route left empty leads nowhere.
struct MenuRoutes {
    ScreenFactory workspace;
    ScreenFactory manageSpace;
};

class MenuScreen final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    enum class Entry { ChangeUsername, Workspace, ManageSpace, Exit };

    explicit MenuScreen(MenuRoutes routes);

    QAccessible::Role accessibleRole() const override { return QAccessible::Pane; }
    const MenuGeometry& dialGeometry() const { return geometry_; }
    MenuEntry* entry(Entry which) const { return entries_[static_cast<std::size_t>(which)]; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Places the entries in a column centred on the face, with their text as large as fits.
    void placeEntries();
    void placeEntries(int textSize);
    void goTo(const ScreenFactory& screen);

    MenuRoutes routes_;
    MenuGeometry geometry_;
    QImage background_;  // the picture covering the window, at its size
    QImage dial_;        // bezel, ring, face and wedges, drawn once per size factor
    std::array<MenuEntry*, 4> entries_{};
};

}  // namespace zephron
