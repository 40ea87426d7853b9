/*
 * Tests the dialog for the user's name, from its layout and keyboard handling to what ends up
 * stored under "name" in the box "user". open() starts it the way the menu does, waits for the box
 * and keeps the dialog in dialog_, which field() and most checks go through. Tests then type,
 * paste or click and look at the result on two levels: storedName() asks the open box,
 * reopenedUser() closes it and reads it back. Store work must settle in between, which press()
 * does and a bare click() does not.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include "constants.h"
#include "editor_fixture.h"
#include "features/boxes/store_notices.h"
#include "features/menu/ui/change_username.h"
#include "text_entry.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"
#include "uikit/field_dialog.h"
#include "values_of_every_kind.h"
#include "widget_image.h"

namespace zephron {
namespace {

using editortest::EditorTest;

// Sends the click alone, so the state right after it can be checked before further events run;
// press() also waits for the store.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Each test works on one dialog at a time; a further open() replaces the one remembered.
class UsernameDialogTest : public EditorTest {
  protected:
    // Opens the dialog as the menu does and waits for the box "user" to be read.
    FieldDialog* open() {
        changeUsername(navigator_.currentScreen());
        // The dialog shows once the box "user" is open.
        waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
        storetest::settle();
        lookAtIt();
        auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
        // Null if no dialog came up or it holds something else, which is why the tests assert on
        // the result of open() first.
        dialog_ = frame ? qobject_cast<FieldDialog*>(frame->content()) : nullptr;
        return dialog_;
    }
    // Dereferences dialog_, so it is valid only while a dialog opened by open() exists.
    QLineEdit* field() const { return qobject_cast<QLineEdit*>(dialog_->field()->editor()); }
    bool dialogOpen() const { return navigator_.topDialog() != nullptr; }

    // Needs the box to be open already, which open() and setUsername() callers have seen to by the
    // time they ask.
    static zorv::Value storedName() { return zorv::Zorv().box<zorv::Value>("user").get("name"); }
    // The box "user" as its file holds it, read after closing and opening it again.
    static zorv::Box<zorv::Value> reopenedUser() {
        // Pending writes are given the chance to finish before the box is closed. A box fetched
        // earlier should be replaced by the one returned here.
        storetest::settle();
        waitOnEventLoop(zorv::Zorv().box<zorv::Value>("user").close());
        return waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    }

    // For buttons whose effect on the store is checked next; without the wait the value might be
    // read too early.
    void press(DialogButton* button) {
        click(button);
        storetest::settle();
    }

    // Becomes null once the dialog is deleted, so a closed dialog leaves no dangling pointer
    // between two openings.
    QPointer<FieldDialog> dialog_;
};

TEST_F(UsernameDialogTest, TheFirstOpeningShowsAnEmptyFieldWithItsHintAndOnlySaveAndClose) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(dialog_->title()->text(), "Enter Username");
    EXPECT_EQ(dialog_->title()->font().family(), "Krona One");
    EXPECT_EQ(dialog_->title()->font().pixelSize(), 25);
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(field()->placeholderText(), "write your username here");
    EXPECT_EQ(dialog_->field()->counterText(), "0/15");
    EXPECT_EQ(dialog_->deleteButton(), nullptr);
    // Without a name to delete, an empty widget of size zero takes the button's place, which keeps
    // the number of gaps in the row the same.
    EXPECT_EQ(dialog_->deleteSlot()->size(), QSize(0, 0));
    EXPECT_EQ(DialogFrame::of(dialog_)->panelRect().size(), QSize(700, 500));
    // The field does not take the focus by itself.
    EXPECT_FALSE(field()->hasFocus());

    // Three members share the free space across the panel's full width in four equal gaps, with
    // or without "delete".
    const QRect row = dialog_->rect();
    const QRect save = dialog_->saveButton()->geometry();
    const QRect slot = dialog_->deleteSlot()->geometry();
    const QRect close = dialog_->closeButton()->geometry();
    // QRect::right() is the last pixel inside, hence the − 1 between neighbours: a right edge at
    // 149 and a left edge at 200 leave 50 free pixels. It holds for the empty slot too, whose
    // right() is one less than its left(). The outer gaps compare like edges and need no
    // correction.
    const int gaps[] = {save.left() - row.left(), slot.left() - save.right() - 1,
                        close.left() - slot.right() - 1, row.right() - close.right()};
    for (const int gap : gaps) EXPECT_NEAR(gap, gaps[0], 1);
    // Four gaps of zero would be equal as well, so one of them must be shown to be real.
    EXPECT_GT(gaps[0], 0);
}

TEST_F(UsernameDialogTest, AStoredValueOfAnotherKindCountsAsNoNameAndIsToldOnce) {
    auto user = waitOnEventLoop(zorv::Zorv().openBox<zorv::Value>("user"));
    for (const storetest::KindOfValue& other : storetest::valuesOfEveryKind()) {
        // A string is a proper name; each other kind has to be treated as if none were stored.
        if (other.value.kind() == zorv::ValueKind::String) continue;
        SCOPED_TRACE(other.kind);
        // Starts each kind with no notices, so the count below belongs to this value alone.
        storeNotices().clear();
        waitOnEventLoop(user.put("name", other.value));
        // Opens the dialog twice on the same value: both times the field is empty, but the notice
        // may come only once.
        for (int opening = 0; opening < 2; ++opening) {
            ASSERT_NE(open(), nullptr);
            EXPECT_EQ(field()->text(), "") << "opens empty";
            EXPECT_EQ(dialog_->deleteButton(), nullptr);
            ASSERT_TRUE(navigator_.dismissTopDialog());
            editortest::runDeferredDeletes();
        }
        const QStringList told = storeNotices().take();
        ASSERT_EQ(told.size(), 1) << "told once";
        // The character 0x2068 starts a Unicode directional isolate, which keeps the direction of
        // the key's name from affecting the text around it.
        EXPECT_TRUE(
            told[0].startsWith("user.zorv holds a value this version cannot read under "
                               "key \"" +
                               QString(QChar(0x2068)) + "name"))
            << told[0].toStdString();
        EXPECT_EQ(storedName(), other.value) << "kept until a name is saved";
    }
}

TEST_F(UsernameDialogTest, SaveStoresTheTrimmedNameAndABlankFieldStoresNothing) {
    ASSERT_NE(open(), nullptr);
    // With its outer spaces the text has 11 characters, below the limit of 15, so whatever is
    // missing afterwards was trimmed. The space inside the name must stay.
    QTest::keyClicks(field(), "  Ben Ten  ");
    press(dialog_->saveButton());
    EXPECT_FALSE(dialogOpen());
    EXPECT_EQ(storedName().asString(), "Ben Ten");

    // A blank field keeps the name stored before, and still closes the dialog.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(field()->text(), "Ben Ten");
    ASSERT_NE(dialog_->deleteButton(), nullptr);
    field()->clear();
    QTest::keyClicks(field(), "   ");
    // A bare click, because the dialog has to be closed at once, before the store has settled.
    click(dialog_->saveButton());
    EXPECT_FALSE(dialogOpen());
    storetest::settle();
    EXPECT_EQ(storedName().asString(), "Ben Ten");
    // Read back from the reopened box, to show that the blank text did not reach the file either.
    EXPECT_EQ(reopenedUser().get("name").asString(), "Ben Ten");
}

TEST_F(UsernameDialogTest, SavePutsTheTrimmedTextBackIntoTheField) {
    ASSERT_NE(open(), nullptr);
    QTest::keyClicks(field(), " Gwen ");
    // The field outlives the click that closes the dialog until events run.
    QLineEdit* edit = field();
    click(dialog_->saveButton());
    EXPECT_EQ(edit->text(), "Gwen");
}

TEST_F(UsernameDialogTest, DeleteStoresNullAndTheNextOpeningOffersNoDelete) {
    setUsername("Kevin");
    ASSERT_NE(open(), nullptr);
    ASSERT_NE(dialog_->deleteButton(), nullptr);
    // With a name stored the slot is the button itself, not a wrapper around it.
    EXPECT_EQ(dialog_->deleteSlot(), dialog_->deleteButton());
    press(dialog_->deleteButton());
    EXPECT_FALSE(dialogOpen());
    // Looks for the key as well as the value: delete puts null under "name" and does not remove
    // the entry.
    EXPECT_TRUE(zorv::Zorv().box<zorv::Value>("user").containsKey("name"));
    EXPECT_TRUE(storedName().isNull());

    auto user = reopenedUser();
    EXPECT_TRUE(user.containsKey("name")) << "the key stays, with null";
    EXPECT_TRUE(user.get("name").isNull());

    // A stored null must look the same as no name at all: an empty field and nothing to delete.
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(field()->text(), "");
    EXPECT_EQ(dialog_->deleteButton(), nullptr);
}

TEST_F(UsernameDialogTest, CloseABarrierTapEscapeAndEnterInTheFieldStoreNothing) {
    setUsername("Max");
    // One way of leaving the dialog without saving; the actions read dialog_ only when called, so
    // they act on the dialog opened in that round.
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"close", [this] { click(dialog_->closeButton()); }},
        {"barrier",
         [this] {
             // The barrier is the parent of the dialog's frame. The point (5, 5) is in its corner,
             // well away from the 700 × 500 panel in the middle.
             QWidget* barrier = DialogFrame::of(dialog_)->parentWidget();
             QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
         }},
        {"escape", [this] { QTest::keyClick(field(), Qt::Key_Escape); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NE(open(), nullptr);
        field()->setFocus();
        // Leaves a change in the field, so an unwanted save would show as a name other than "Max".
        QTest::keyClicks(field(), "Changed");
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_TRUE(dialogOpen()) << "Enter does not save";
        way.leave();
        storetest::settle();
        EXPECT_FALSE(dialogOpen());
        EXPECT_EQ(storedName().asString(), "Max");
        // Deletes the closed dialog before the next round opens another.
        editortest::runDeferredDeletes();
    }
}

TEST_F(UsernameDialogTest, TheFieldHoldsFifteenCharactersTypedOrPasted) {
    ASSERT_NE(open(), nullptr);
    field()->setFocus();
    // Sixteen letters, a to p; the p is the one that must be refused.
    QTest::keyClicks(field(), "abcdefghijklmnop");
    EXPECT_EQ(field()->text(), "abcdefghijklmno") << "a 16th character cannot be typed";
    EXPECT_EQ(dialog_->field()->counterText(), "15/15");

    field()->clear();
    // Twenty letters are pasted into the emptied field, and the first fifteen, A to O, are kept;
    // the paste is cut, not rejected.
    QApplication::clipboard()->setText("ABCDEFGHIJKLMNOPQRST");
    QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field()->text(), "ABCDEFGHIJKLMNO");

    press(dialog_->saveButton());
    EXPECT_EQ(reopenedUser().get("name").asString(), "ABCDEFGHIJKLMNO");
}

TEST_F(UsernameDialogTest, TheLimitCountsCharactersAsSeenAndNeverSplitsOne) {
    ASSERT_NE(open(), nullptr);
    field()->setFocus();
    // One visible character but two UTF-16 units in a QString, so three of them have length 6 and
    // must still count as 3.
    const QString alien = QString::fromUtf8("\U0001F47D");
    for (int i = 0; i < 3; ++i) textentry::typeCharacter(field(), alien);
    EXPECT_EQ(field()->text(), alien + alien + alien);
    EXPECT_EQ(dialog_->field()->counterText(), "3/15");

    // Pasted after the text already there, cut at the last whole character that fits.
    struct Case {
        const char* name;
        // With 14 letters there is room for one more character, with 15 for none.
        int before;  // plain letters already in the field
        QString pasted;
        QString kept;
    };
    // Two flags, each made of two code points and four UTF-16 units, so left(4) is exactly the
    // first flag. Cutting after one code point would leave half a flag.
    const QString flags = QString::fromUtf8("\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA");
    // Three emoji linked by zero width joiners: eight UTF-16 units that count as one character and
    // have to be kept or dropped together.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    const Case cases[] = {
        {"emoji", 14, alien + alien, alien},
        {"flags", 14, flags, flags.left(4)},
        {"joined emoji", 14, family + "x", family},
        {"accented letter", 14, QString::fromUtf8("e\u0301x"), QString::fromUtf8("e\u0301")},
        {"nothing fits", 15, alien, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field()->clear();
        QTest::keyClicks(field(), QString(c.before, QLatin1Char('a')));
        textentry::paste(field(), c.pasted);
        EXPECT_EQ(field()->text(), QString(c.before, QLatin1Char('a')) + c.kept);
        // In every case the field ends up full: 14 letters and one whole character, or 15 letters
        // and nothing of the paste.
        EXPECT_EQ(dialog_->field()->counterText(), "15/15");
    }

    // Typed up to the limit, then no more; stored whole, with no half character in the file.
    field()->clear();
    // The sixteenth is refused even though the field is counted in visible characters; the fifteen
    // kept take up 30 UTF-16 units.
    for (int i = 0; i < 16; ++i) textentry::typeCharacter(field(), alien);
    EXPECT_EQ(field()->text(), alien.repeated(15));
    press(dialog_->saveButton());
    EXPECT_EQ(reopenedUser().get("name").asString(), alien.repeated(15).toStdString());
}

TEST_F(UsernameDialogTest, APastedLineBreakBecomesASpace) {
    for (const textentry::LineBreak& lineBreak : textentry::kLineBreaks) {
        SCOPED_TRACE(lineBreak.name);
        ASSERT_NE(open(), nullptr);
        field()->setFocus();
        // From the second round on, the field opens with the name saved in the round before, which
        // has to go first.
        field()->clear();
        textentry::paste(field(), "line1" + lineBreak.text + "line2");
        // The whole break turns into one space, whichever form it has; the result is 11 characters
        // long, so the limit plays no part.
        EXPECT_EQ(field()->text(), "line1 line2");
        press(dialog_->saveButton());
        EXPECT_EQ(reopenedUser().get("name").asString(), "line1 line2");
        editortest::runDeferredDeletes();
    }
}

TEST_F(UsernameDialogTest, AStoredNameOverTheLimitIsShownAndSavedWhole) {
    // This name has 8 + 1 + 8 = 17 characters and is stored without going through the field, whose
    // limit is 15.
    setUsername("Benjamin Tennyson");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(field()->text(), "Benjamin Tennyson");
    EXPECT_EQ(dialog_->field()->counterText(), "17/15");
    // Saving without an edit must not shorten the name to 15.
    press(dialog_->saveButton());
    EXPECT_EQ(reopenedUser().get("name").asString(), "Benjamin Tennyson");

    // Only what is put in is limited: nothing can be added, but a letter can be taken away.
    ASSERT_NE(open(), nullptr);
    field()->setFocus();
    QTest::keyClick(field(), Qt::Key_End);
    QTest::keyClicks(field(), "x");
    textentry::paste(field(), "yz");
    EXPECT_EQ(field()->text(), "Benjamin Tennyson");
    // Removes the last n, which leaves 16 characters. That is still above the limit, yet the
    // deletion is accepted and saved.
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_EQ(dialog_->field()->counterText(), "16/15");
    press(dialog_->saveButton());
    EXPECT_EQ(reopenedUser().get("name").asString(), "Benjamin Tennyso");
}

TEST_F(UsernameDialogTest, TheFieldBrightensUnderThePointer) {
    ASSERT_NE(open(), nullptr);
    DialogTextField* shown = dialog_->field();
    // A point near the right edge but inside the outline, so that the fill's colour is read there.
    const QPoint inside(shown->box().right() - 4, shown->box().center().y());
    EXPECT_EQ(paintedAlone(shown).pixelColor(inside), QColor(0x42, 0x42, 0x42, 128));
    QEvent enter(QEvent::Enter);
    // The event is sent straight to the widget, so the result does not depend on where the real
    // pointer is. Only the opacity changes, from 128 to 204, while the grey stays the same.
    QApplication::sendEvent(shown, &enter);
    EXPECT_EQ(paintedAlone(shown).pixelColor(inside), QColor(0x42, 0x42, 0x42, 204));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shown, &leave);
    EXPECT_EQ(shown->fill(), DialogTextField::kFillAtRest);
    // The outline is bright green all round.
    EXPECT_EQ(paintedAlone(shown).pixelColor(shown->box().center().x(), 0), bright_green);

    // The cursor is a bright green bar 2 wide.
    field()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field(), "Ben");
    // Qt reports the cursor's rectangle in the line edit's coordinates; it is mapped to the
    // surrounding field below because that is the widget painted.
    const QRect cursor = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QImage focused = paintedAlone(shown);
    const QPoint bar = field()->mapTo(shown, QPoint(cursor.center().x(), cursor.center().y()));
    EXPECT_EQ(focused.pixelColor(bar), bright_green);
    // Two neighbouring pixels are green and the one three to the right is not, so the bar is seen
    // to be thicker than one pixel but no wide block. The exact width, 2, is asked of the style
    // below.
    EXPECT_EQ(focused.pixelColor(bar + QPoint(1, 0)), bright_green);
    EXPECT_NE(focused.pixelColor(bar + QPoint(3, 0)), bright_green);

    EXPECT_EQ(field()->font().family(), "Amiko");
    EXPECT_EQ(field()->font().pixelSize(), 20);
    EXPECT_EQ(field()->palette().color(QPalette::Text), bright_green);
    EXPECT_EQ(field()->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, field()), 2);
}

TEST_F(UsernameDialogTest, TheKeyboardReachesTheFieldAndEveryButtonInOrder) {
    // A stored name is needed for the delete button to exist and take its place in the order.
    setUsername("Ben");
    ASSERT_NE(open(), nullptr);
    std::vector<QWidget*> reached;
    // Four stops and a fifth press, which must wrap round to the field and not leave the dialog.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {field(), dialog_->saveButton(), dialog_->deleteButton(),
                                            dialog_->closeButton(), field()};
    EXPECT_EQ(reached, expected);

    QAccessibleInterface* save = QAccessible::queryAccessibleInterface(dialog_->saveButton());
    EXPECT_EQ(save->role(), QAccessible::Button);
    EXPECT_EQ(save->text(QAccessible::Name), "save");
    // The field has no visible label with this text in the checks above, so its accessible name is
    // what tells a screen reader what to enter.
    QAccessibleInterface* input = QAccessible::queryAccessibleInterface(field());
    EXPECT_EQ(input->role(), QAccessible::EditableText);
    EXPECT_EQ(input->text(QAccessible::Name), "Username");

    // Space on "delete" presses it.
    dialog_->deleteButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog_->deleteButton(), Qt::Key_Space);
    // The null is read only after the store has settled, as with a delete by mouse.
    storetest::settle();
    EXPECT_FALSE(dialogOpen());
    EXPECT_TRUE(storedName().isNull());
}

}  // namespace
}  // namespace zephron
