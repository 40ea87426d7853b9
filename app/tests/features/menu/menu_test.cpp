/*
 * Checks the menu, a round dial with four entries, from its size arithmetic up to what each entry
 * leads to. Plain tests cover the size factor and the rule for ending the program; a real exit is
 * tried in a helper process, whose data file a second program then inspects. The fixture's tests
 * put a new menu on the navigator with showMenu(), compare painted pixels with the geometry the
 * menu reports, and follow clicks and keys to the next screen. Transitions are finished by
 * advancing the fixture's clock rather than by waiting.
 */
#include "features/menu/ui/menu.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "constants.h"
#include "editor_fixture.h"
#include "features/home/ui/home.h"
#include "features/home/ui/tags_panel.h"
#include "features/managespace/ui/back_icon.h"
#include "features/managespace/ui/managespace.h"
#include "features/menu/ui/exit_program.h"
#include "uikit/field_dialog.h"
#include "uikit/text_link.h"
#include "widget_image.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;
using Entry = MenuScreen::Entry;

// The factor scales every diameter: the face is 120 times the factor wide, the ring 130 times and
// the bezel 150 times. At height 644 the factor is 4, which gives 480, 520 and 600.
TEST(MenuSizeFactor, ChangesAtHeights644And770) {
    struct Case {
        int height;
        int factor;
        qreal faceDiameter;
    };
    // The heights come in pairs around each limit, 643 and 644, 769 and 770, so a limit moved by
    // one pixel fails.
    for (const Case& c : {Case{500, 3, 360}, Case{643, 3, 360}, Case{644, 4, 480},
                          Case{769, 4, 480}, Case{770, 5, 600}, Case{1080, 5, 600}}) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(menuSizeFactor(c.height), c.factor);
        const MenuGeometry dial = MenuGeometry::forSize({1500, c.height});
        EXPECT_EQ(dial.face.width(), c.faceDiameter);
        EXPECT_EQ(dial.bezel.width(), 150 * c.factor);
        EXPECT_EQ(dial.ring.width(), 130 * c.factor);
        // Dividing by 2.0 keeps the half pixel of an odd height: 643 puts the centre at 321.5.
        EXPECT_EQ(dial.face.center(), QPointF(750, c.height / 2.0));
    }
}

// The system's name is passed in as text, so the answer for each platform can be checked on
// whichever one runs the tests.
TEST(MenuExit, EndsTheProgramOnWindowsAndLinuxOnly) {
    EXPECT_TRUE(exitEndsProgramOn(QStringLiteral("winnt")));
    EXPECT_TRUE(exitEndsProgramOn(QStringLiteral("linux")));
    EXPECT_FALSE(exitEndsProgramOn(QStringLiteral("darwin")));
    EXPECT_FALSE(exitEndsProgramOn(QStringLiteral("freebsd")));
}

// A program that adds records and leaves at once through the menu's "Exit" loses none of them.
TEST(MenuExit, EndsWithStatusZeroAfterTheQueuedWritesReachedTheFile) {
    // Removed with its contents when the test ends, so it has to outlive both processes that use
    // it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Exit ends the whole process, so it is pressed in a separate one; here it would take the test
    // program down with it.
    QProcess helper;
    // Lets the helper's output appear among that of the test, which helps when it fails.
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.start(QStringLiteral(ZEPHRON_EXIT_HELPER_BINARY), {folder.path()});
    // False on a timeout and also when the helper could not be started, so the exit values below
    // are read only after a real run.
    ASSERT_TRUE(helper.waitForFinished(120000));
    // Tells a crash from a regular end; the exit code means something only for the latter.
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0) << "3 means Exit did not end the program";

    // Another process reads the folder, so only what really reached the file counts, not what the
    // helper still had in memory.
    QProcess stats;
    stats.start(QStringLiteral(ZEPHRON_DATA_BINARY), {"stats", "quotes", "--dir", folder.path()});
    ASSERT_TRUE(stats.waitForFinished(60000));
    const QString report = QString::fromUtf8(stats.readAllStandardOutput());
    // As many live keys as frames, 100 each, means that each record was written once and none is
    // missing.
    EXPECT_TRUE(report.contains("\"frames\": 100, \"liveKeys\": 100")) << report.toStdString();
    EXPECT_TRUE(report.contains("\"firstInvalidFrame\": \"none\"")) << report.toStdString();
}

// Adds only ways to put the menu up and to ask for the current screen by type; window size and
// clock come from the base fixture.
class MenuTest : public EditorTest {
  protected:
    // Each call makes a new menu, so entries fetched from an earlier one must not be used
    // afterwards. It is current at once because the transition lasts 0ms.
    MenuScreen* showMenu() {
        navigator_.replace(menuScreen(), 0ms);
        return qobject_cast<MenuScreen*>(navigator_.currentScreen());
    }
    // Null if the current screen is of another type, which lets a test check where an entry led
    // and get the screen in one step.
    template <class Screen>
    Screen* current() const {
        return qobject_cast<Screen*>(navigator_.currentScreen());
    }
};

TEST_F(MenuTest, ShowsItsFourEntriesInKronaOneBlackAsButtons) {
    MenuScreen* menu = showMenu();
    const char* texts[] = {"Change Username", "Workspace", "Manage Space", "Exit"};
    int lastBottom = 0;
    for (int i = 0; i < 4; ++i) {
        MenuEntry* entry = menu->entry(static_cast<Entry>(i));
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(entry->text(), texts[i]);
        EXPECT_EQ(entry->font().family(), "Krona One");
        EXPECT_EQ(entry->font().pixelSize(), 15);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(entry);
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), texts[i]);
        // A column centred on the face, top to bottom.
        EXPECT_NEAR(entry->geometry().center().x(), menu->dialGeometry().face.center().x(), 1);
        // Each entry must start below the end of the one before it, so the entries can neither
        // overlap nor change places.
        EXPECT_GT(entry->geometry().top(), lastBottom);
        lastBottom = entry->geometry().bottom();
        // This compares with the square around the round face; whether the text lies within the
        // green part is checked separately, at several heights.
        EXPECT_TRUE(menu->dialGeometry().face.contains(entry->geometry()));
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu)->role(), QAccessible::Pane);
}

TEST_F(MenuTest, TheEntriesTextLiesOnTheFacesGreenAtEverySize) {
    // Takes in both sides of each change of the size factor, where the face is largest or smallest
    // for its window.
    for (const int height : {600, 643, 644, 700, 768, 769, 770, 1080}) {
        SCOPED_TRACE(height);
        navigator_.resize(1366, height);
        MenuScreen* menu = showMenu();
        const QImage image = paintedAlone(menu);
        for (int i = 0; i < 4; ++i) {
            MenuEntry* entry = menu->entry(static_cast<Entry>(i));
            SCOPED_TRACE(entry->text().toStdString());
            // The text's rectangle is relative to its entry, so it is moved by the entry's
            // position to match the dial's coordinates and the painted image.
            const QRectF text = entry->textRect().translated(entry->pos());
            EXPECT_TRUE(menu->dialGeometry().isOnGreen(text));
            // What is painted around the text agrees: green, no black wedge.
            const QRect around = text.adjusted(-2, -2, 2, 2).toAlignedRect();
            // Samples the four corners and the middles of the left and right sides, two pixels
            // outside the text. The colour must match exactly, so even a softened wedge edge at
            // one of these points fails.
            for (const QPoint at :
                 {around.topLeft(), around.bottomLeft(), around.topRight(), around.bottomRight(),
                  QPoint(around.left(), around.center().y()),
                  QPoint(around.right(), around.center().y())}) {
                EXPECT_EQ(image.pixelColor(at), bright_green) << at.x() << "," << at.y();
            }
        }
        if (height >= 770) {
            EXPECT_EQ(menu->entry(Entry::ChangeUsername)->font().pixelSize(), 15);
        }
    }
    // This fixture does not reset the window, so a test that resizes it puts the usual size back
    // at its end.
    navigator_.resize(1920, 1080);
}

TEST_F(MenuTest, TheLargeWedgesKeepTheirFixedOffsetsAtEverySizeFactor) {
    struct Sample {
        // Measured from the top left corner of the square around the face, so a sample stays the
        // same wherever the dial sits in the window.
        QPoint inFace;
        QColor colour;
    };
    struct Case {
        QSize window;
        std::vector<Sample> samples;
    };
    // The samples mirror each other across the face's middle: in the 600 wide face 100 pairs with
    // 500, in the 360 wide one 30 pairs with 330. At half height the side points are black with
    // factor 5 but green with factor 3, since the wedges do not scale along.
    const Case cases[] = {
        // Factor 5: the wedges reach past the centre; the inner wedges make a green rhombus.
        {{1920, 1080},
         {{{100, 300}, Qt::black},
          {{500, 300}, Qt::black},
          {{300, 20}, bright_green},
          {{300, 100}, bright_green}}},
        // Factor 3: at the same offsets they only cut slivers off the upper corners.
        {{1280, 643},
         {{{30, 100}, Qt::black},
          {{330, 100}, Qt::black},
          {{20, 180}, bright_green},
          {{340, 180}, bright_green}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.height());
        navigator_.resize(c.window);
        MenuScreen* menu = showMenu();
        const QImage image = paintedAlone(menu);
        // Rounded to whole pixels for reading the image: at height 643 the face starts at 321.5 −
        // 180 = 141.5, which becomes 142.
        const QPoint face = menu->dialGeometry().face.topLeft().toPoint();
        for (const Sample& sample : c.samples) {
            // Packs both coordinates into one number for the failure message; (100, 300) reads
            // 100300.
            SCOPED_TRACE(sample.inFace.x() * 1000 + sample.inFace.y());
            EXPECT_EQ(image.pixelColor(face + sample.inFace), sample.colour);
        }
        // The ring is black, the bezel's dots bright green.
        const MenuGeometry& dial = menu->dialGeometry();
        const int a = dial.factor;
        // The ring is wider than the face by 5 factors on each side, so 2.5 factors left of the
        // face is the middle of its band. The bezel's band is 10 factors wide, and its dot is
        // sampled 5 factors below the top edge.
        EXPECT_EQ(
            image.pixelColor(QPointF(dial.face.left() - 2.5 * a, dial.face.center().y()).toPoint()),
            QColor(Qt::black));
        EXPECT_EQ(
            image.pixelColor(QPointF(dial.bezel.center().x(), dial.bezel.top() + 5 * a).toPoint()),
            bright_green);
    }
    navigator_.resize(1920, 1080);
}

TEST_F(MenuTest, WorkspaceAndManageSpaceReplaceTheMenuWithTheStandardTransition) {
    struct Case {
        Entry entry;
        // A predicate for each case, because the type to cast to is fixed at compile time and
        // differs between the entries.
        std::function<bool(QWidget*)> isExpected;
    };
    const Case cases[] = {
        {Entry::Workspace, [](QWidget* w) { return qobject_cast<HomePage*>(w) != nullptr; }},
        {Entry::ManageSpace, [](QWidget* w) { return qobject_cast<ManageSpacce*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        // Becomes null when the menu is deleted, which is how the test sees that it is not kept
        // behind the new screen.
        QPointer<MenuScreen> menu = showMenu();
        QTest::mouseClick(menu->entry(c.entry), Qt::LeftButton);
        EXPECT_TRUE(c.isExpected(navigator_.currentScreen()));
        EXPECT_TRUE(navigator_.isInTransition());
        // Ends the transition without waiting in real time. The deferred deletes have to run
        // afterwards, or the old menu would still exist when it is checked.
        clock_.advance(Navigator::kStandardTransition);
        runDeferredDeletes();
        EXPECT_TRUE(menu.isNull()) << "nothing leads back to the menu";
        EXPECT_FALSE(navigator_.isInTransition());
    }
}

TEST_F(MenuTest, ChangeUsernameOpensTheDialogOverTheMenuWhichStaysWhenItCloses) {
    MenuScreen* menu = showMenu();
    QTest::mouseClick(menu->entry(Entry::ChangeUsername), Qt::LeftButton);
    // The dialog shows once the box "user" is open.
    waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    storetest::settle();
    auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(qobject_cast<FieldDialog*>(frame->content()), nullptr);
    EXPECT_EQ(navigator_.currentScreen(), menu);
    navigator_.dismissTopDialog();
    // Lets the closing finish before the test looks for a dialog on top.
    storetest::settle();
    EXPECT_EQ(navigator_.topDialog(), nullptr);
    EXPECT_EQ(navigator_.currentScreen(), menu);
}

TEST_F(MenuTest, TheEntriesAreReachedWithTabAndPressedWithEnterInTheirFocusedLook) {
    MenuScreen* menu = showMenu();
    // Starts from the menu itself, so that the first Tab lands on the first entry and four presses
    // visit all of them.
    menu->setFocus();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {
        menu->entry(Entry::ChangeUsername), menu->entry(Entry::Workspace),
        menu->entry(Entry::ManageSpace), menu->entry(Entry::Exit)};
    EXPECT_EQ(reached, expected);

    // Focused from the keyboard, an entry turns bright green on black.
    MenuEntry* workspace = menu->entry(Entry::Workspace);
    workspace->setFocus(Qt::TabFocusReason);
    // Shift on its own activates nothing, so the entry gets a key event and can still be painted
    // in its focused look.
    QTest::keyClick(workspace, Qt::Key_Shift);
    const QImage focused = paintedAlone(workspace);
    EXPECT_EQ(focused.pixelColor(workspace->width() / 2, 0), bright_green) << "the outline";
    // Four pixels in from the left is background rather than outline or text. A low lightness is
    // enough, so the black need not be exact.
    EXPECT_LT(focused.pixelColor(4, workspace->height() / 2).lightness(), 20);

    QTest::keyClick(workspace, Qt::Key_Return);
    EXPECT_NE(current<HomePage>(), nullptr);
}

TEST_F(MenuTest, GoToManageSpaceLeadsThereAndTheBackIconToANewHomePage) {
    navigator_.replace(homePage(), 0ms);
    storetest::settle();
    QPointer<HomePage> home = current<HomePage>();
    ASSERT_NE(home, nullptr);
    TextLink* link = home->tagsPanel()->manageSpaceLink();
    ASSERT_TRUE(link->isVisible());
    QTest::mouseClick(link, Qt::LeftButton);
    ManageSpacce* manageSpace = current<ManageSpacce>();
    ASSERT_NE(manageSpace, nullptr);
    // The transition is completed before the keyboard is used on the new screen.
    clock_.advance(Navigator::kStandardTransition);

    // The back icon from the keyboard: it is the first stop of the screen.
    manageSpace->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), manageSpace->backIcon());
    QTest::keyClick(manageSpace->backIcon(), Qt::Key_Space);
    auto* newHome = current<HomePage>();
    ASSERT_NE(newHome, nullptr);
    // The old page's pointer is either still valid or null, so a new page that reuses the old
    // address cannot be mistaken for it.
    EXPECT_NE(newHome, home.data());
}

}  // namespace
}  // namespace zephron
