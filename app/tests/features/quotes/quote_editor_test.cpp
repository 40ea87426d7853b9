/*
 * Drives the quote editor as a user would, with key presses and clicks, and then checks what
 * reached the box "quotes". The fixture opens the dialog through `addQuote` and finds it again as
 * the navigator's top dialog, so every helper that reaches into the dialog needs a successful
 * `open()` first. Most tests store a quote, edit or leave it, and compare the result after
 * `reopenedQuotes()` has closed the box and read it back from its file. The random seed and the
 * test clock are set by hand wherever a picture or a time is expected.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "editor_fixture.h"
#include "features/quotes/ui/add_quote.h"
#include "records/user_text.h"
#include "text_entry.h"
#include "uikit/dialog_button.h"
#include "uikit/dialog_frame.h"
#include "uikit/dialog_text_field.h"
#include "uikit/field_dialog.h"
#include "uikit/random_source.h"

namespace zephron {
namespace {

using namespace editortest;

// The event goes straight to `widget`, at its centre, even if another widget lies over it. A test
// of what the pointer really hits has to click through the window instead.
void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Types `text`, pressing Enter for each line break.
void typeInto(QWidget* field, const QString& text) {
    // There is one more piece than there are line breaks, so Enter is pressed before every piece
    // but the first. "a\n" gives "a" and an empty piece: one key, then Enter, then nothing.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClicks(field, lines[i]);
    }
}

// Adds a quote without the editor and waits until it is stored. Its time lies before the test
// clock's, so a renewed time can be told from a kept one. The object returned is the one handed to
// the box, ready to be passed to `open()`.
std::shared_ptr<QuotesModel> storedQuote(const char* text,
                                         const char* image = "assets/alien7.png") {
    auto quote = std::make_shared<QuotesModel>(text, image, "2024-05-01 08:00:00.000");
    waitOnEventLoop(Boxes::getQuotes().add(quote));
    storetest::settle();
    return quote;
}

// Keeps the order in which the box yields its values; tests rely on it when they take index 1 or
// `back()` for the quote added last.
std::vector<std::shared_ptr<QuotesModel>> storedQuotes() {
    std::vector<std::shared_ptr<QuotesModel>> quotes;
    for (auto quote : Boxes::getQuotes().values()) quotes.push_back(quote);
    return quotes;
}

// How many frames the box file of "quotes" holds, as zephron-data counts them.
int framesInQuotesFile(const QString& folder) {
    // The count comes from a separate process reading the file, so the caller closes the boxes
    // first. Output without a frame count gives -1, which no expected count equals. A wait that
    // runs out after a minute is reported by EXPECT, since ASSERT cannot be used in a function
    // that returns a value.
    QProcess tool;
    tool.start(QStringLiteral(ZEPHRON_DATA_BINARY), {"stats", "quotes", "--dir", folder});
    EXPECT_TRUE(tool.waitForFinished(60000));
    const auto match = QRegularExpression(QStringLiteral("\"frames\": (\\d+)"))
                           .match(QString::fromUtf8(tool.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Holds the dialog under test and the ways to reach its parts. The helpers look the parts up at
// each call and keep no pointers to them, so one test can open several dialogs in turn.
class QuoteEditorTest : public EditorTest {
  protected:
    // Without a quote the editor opens for a new one. The result is null when the top dialog is
    // not a `DialogFrame` or its content is not a `FieldDialog`, which is why callers assert on it
    // before using the other helpers.
    FieldDialog* open(std::shared_ptr<QuotesModel> quote = nullptr) {
        addQuote(navigator_.currentScreen(), std::move(quote));
        lookAtIt();
        auto* frame = qobject_cast<DialogFrame*>(navigator_.topDialog());
        dialog_ = frame ? qobject_cast<FieldDialog*>(frame->content()) : nullptr;
        return dialog_;
    }
    QPlainTextEdit* field() const {
        return qobject_cast<QPlainTextEdit*>(dialog_->field()->editor());
    }
    // The picture is no part of the dialog: it is a sibling of the frame, in the layer that holds
    // both. Only direct children are searched, and null means that the quote is shown without a
    // picture.
    QuotePicture* picture() const {
        QWidget* layer = DialogFrame::of(dialog_)->parentWidget();
        return layer->findChild<QuotePicture*>(QString(), Qt::FindDirectChildrenOnly);
    }
    bool dialogOpen() const { return navigator_.topDialog() != nullptr; }
    // Settles after the click, so that the checks that follow see the outcome of the save or
    // delete and not a state halfway.
    void press(DialogButton* button) {
        click(button);
        storetest::settle();
    }
    // Closes the box "quotes" after every dialog and opens it again from its file.
    std::vector<std::shared_ptr<QuotesModel>> reopenedQuotes() {
        // The order matters: dialogs are dismissed and their deferred deletes run before the box
        // closes, so that no editor outlives the box it works on. `dialog_` can be null
        // afterwards.
        while (navigator_.dismissTopDialog()) {
        }
        runDeferredDeletes();
        waitOnEventLoop(Boxes::getQuotes().close());
        // Reading the box anew makes the checks look at what was written, not at the objects the
        // test still holds in memory.
        waitOnEventLoop(zorv::Zorv().openBox<QuotesModel>("quotes"));
        return storedQuotes();
    }

    // Turns null by itself when the dialog is destroyed, so a closed dialog leaves no dangling
    // pointer here.
    QPointer<FieldDialog> dialog_;
};

// Follows a new quote from the empty dialog to the file. One quote is stored beforehand, so the
// new one must be added beside it and take a key of its own.
TEST_F(QuoteEditorTest, ANewQuoteIsWrittenTrimmedWithAPictureAndTheTimeOfNow) {
    storedQuote("first");
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(dialog_->title()->text(), "Write Your Quote");
    EXPECT_EQ(dialog_->deleteButton(), nullptr);
    // A new quote has nothing to delete, and the place kept for that button must then take up no
    // room.
    EXPECT_EQ(dialog_->deleteSlot()->size(), QSize(0, 0));
    EXPECT_EQ(field()->placeholderText(), "write your quote here");
    EXPECT_EQ(picture(), nullptr);

    field()->setFocus();
    // Blanks stand at the start, and a line break with blanks at the end, so trimming has work to
    // do on both sides while the spaces between the words stay.
    typeInto(field(), "  It's hero time.\n  ");
    press(dialog_->saveButton());
    EXPECT_FALSE(dialogOpen());

    const auto quotes = storedQuotes();
    ASSERT_EQ(quotes.size(), 2u);
    EXPECT_EQ(quotes[1]->key(), std::optional<zorv::Key>(zorv::Key(std::int64_t{1})))
        << "the next automatic key";
    EXPECT_EQ(quotes[1]->quoteText, "It's hero time.");
    // The three alternatives cover 0 to 9, 10 to 29 and 30, which makes 31 names. The anchors turn
    // down anything longer, such as alien31 or a path in front.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^assets/alien([0-9]|[12][0-9]|30)\\.png$"))
                    .match(QString::fromStdString(quotes[1]->image))
                    .hasMatch())
        << quotes[1]->image;
    EXPECT_EQ(quotes[1]->editedAt, "2024-05-13 14:30:00.000");

    // Added, then saved once more: two frames for it besides the first quote's one.
    storetest::closeAllBoxes();
    EXPECT_EQ(framesInQuotesFile(folder_.path()), 3);
    // Opens the boxes from the same folder once more, the way the program does at its start, so
    // the text checked next has gone through the file.
    waitOnEventLoop(openStartupBoxes(folder_.path(), storetest::testExecutor()));
    EXPECT_EQ(storedQuotes().at(1)->quoteText, "It's hero time.");
}

TEST_F(QuoteEditorTest, PicturesAreDrawnUniformlyFromAllThirtyOne) {
    // A fixed seed makes the draws the same in every run. With 31 pictures, 2000 draws give each
    // about 64 turns, so one that never comes up points to a wrong range and not to bad luck. The
    // set keeps each name once; 31 entries are 31 different pictures.
    seedRandomSource(7);
    std::set<std::string> drawn;
    for (int i = 0; i < 2000; ++i) drawn.insert(newQuotePicture());
    EXPECT_EQ(drawn.size(), 31u);
    EXPECT_TRUE(drawn.contains("assets/alien0.png"));
    EXPECT_TRUE(drawn.contains("assets/alien30.png"));
}

TEST_F(QuoteEditorTest, AChangedTextRenewsPictureAndTimeAnUnchangedOneKeepsThem) {
    struct Case {
        const char* name;
        QString typed;
        bool changes;
    };
    // The second case differs from the stored text only until it is trimmed: "   Keep going \n"
    // becomes "Keep going", so it counts as unchanged and must keep picture and time.
    const Case cases[] = {
        {"same text", "Keep going", false},
        {"blanks at the ends only", "   Keep going \n", false},
        {"new text", "Keep going on", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto quote = storedQuote("Keep going", "assets/alien7.png");
        // An hour later than the usual test time, so that a renewed time reads 15:30 and cannot be
        // mistaken for the stored one.
        clock_.setNow(kNow + 1h);
        // A seed whose first picture differs from the one stored.
        seedRandomSource(1);
        // Draws once to learn which picture this seed gives first. It has to differ from the
        // stored one, or a renewed picture would look like a kept one.
        const std::string nextPicture = newQuotePicture();
        ASSERT_NE(nextPicture, "assets/alien7.png");
        // Seeding again starts the sequence over, so the editor's first draw gives `nextPicture`.
        // Without this it would get the second picture of the sequence.
        seedRandomSource(1);

        ASSERT_NE(open(quote), nullptr);
        EXPECT_EQ(dialog_->title()->text(), "Edit Your Quote");
        EXPECT_EQ(field()->toPlainText(), "Keep going");
        // With everything selected, the first key typed replaces the old text instead of adding to
        // it.
        field()->selectAll();
        typeInto(field(), c.typed);
        press(dialog_->saveButton());
        EXPECT_FALSE(dialogOpen());

        const auto reread = reopenedQuotes();
        // This reference points into an object owned by `reread`, which therefore has to live
        // until the last check of the round.
        const auto& stored = *reread.back();
        EXPECT_EQ(stored.quoteText, c.changes ? "Keep going on" : "Keep going");
        EXPECT_EQ(stored.image, c.changes ? nextPicture : "assets/alien7.png");
        EXPECT_EQ(stored.editedAt,
                  c.changes ? "2024-05-13 15:30:00.000" : "2024-05-01 08:00:00.000");
        // Saved in every case, in its place.
        EXPECT_EQ(reread.size(), 1u);
        // Empties the box for the next case; otherwise the count of one would fail in the second
        // round. The clock goes back for the same reason.
        waitOnEventLoop(Boxes::getQuotes().deleteAll({*reread.back()->key()}));
        clock_.setNow(kNow);
    }
}

TEST_F(QuoteEditorTest, AQuoteLongerThanIsShownIsKeptWholeWhenSavedUnchanged) {
    // Written by something else: longer than any screen shows of one text.
    const std::string whole(2 * kShownTextLimit, 'q');
    ASSERT_NE(open(storedQuote(whole.c_str())), nullptr);
    // Saved without a key being pressed. The editor has to keep the stored text here, since
    // writing back a field that shows only part of it would cut the quote short.
    press(dialog_->saveButton());
    EXPECT_FALSE(dialogOpen());
    const auto quotes = reopenedQuotes();
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0]->quoteText.size(), whole.size());
}

// Three quotes are stored and two ways of deleting are tried, one by emptying and one by the
// button; a new quote of blanks follows. Only "kept" may remain, so a path that fails leaves a
// second quote and one that goes too far leaves none.
TEST_F(QuoteEditorTest, AnEmptiedQuoteIsDeletedLikeDeleteAndANewEmptyOneStoresNothing) {
    const auto kept = storedQuote("kept");
    const auto emptied = storedQuote("to be emptied");
    const auto deleted = storedQuote("to be deleted");

    ASSERT_NE(open(emptied), nullptr);
    field()->selectAll();
    // Blanks and a line break trim to nothing, so this counts as emptied although the field is not
    // empty.
    typeInto(field(), "  \n ");
    press(dialog_->saveButton());
    EXPECT_FALSE(dialogOpen());

    ASSERT_NE(open(deleted), nullptr);
    ASSERT_NE(dialog_->deleteButton(), nullptr);
    press(dialog_->deleteButton());
    EXPECT_FALSE(dialogOpen());

    ASSERT_NE(open(), nullptr);
    QTest::keyClicks(field(), "   ");
    press(dialog_->saveButton());
    EXPECT_FALSE(dialogOpen());

    const auto quotes = reopenedQuotes();
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0]->quoteText, "kept");
}

TEST_F(QuoteEditorTest, CloseABarrierTapAndEscapeLeaveTheQuoteAsItWas) {
    const auto quote = storedQuote("As it was");
    // Each way looks up `dialog_` when it is called, not when it is written down here, so it acts
    // on the dialog opened in its own round.
    const std::function<void()> ways[] = {
        [this] { click(dialog_->closeButton()); },
        [this] {
            // The frame's parent is the layer around the panel, and a point 5 pixels from its
            // corner lies outside the panel.
            QTest::mouseClick(DialogFrame::of(dialog_)->parentWidget(), Qt::LeftButton, {},
                              QPoint(5, 5));
        },
        [this] { QTest::keyClick(field(), Qt::Key_Escape); },
    };
    for (const auto& leave : ways) {
        ASSERT_NE(open(quote), nullptr);
        field()->setFocus();
        // Leaves an unsaved change behind, so that there is something to throw away. The stored
        // text is checked once after all rounds, and a change kept by any of them would show
        // there.
        QTest::keyClicks(field(), " changed");
        leave();
        storetest::settle();
        EXPECT_FALSE(dialogOpen());
        runDeferredDeletes();
    }
    const auto quotes = reopenedQuotes();
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0]->quoteText, "As it was");
}

TEST_F(QuoteEditorTest, TheFieldTakesLineBreaksGrowsByLinesAndStopsAt236Characters) {
    ASSERT_NE(open(), nullptr);
    field()->setFocus();
    DialogTextField* shown = dialog_->field();
    // Measured while the field is still empty, as the base for the growth by one line further
    // down.
    const int oneLine = shown->box().height();
    QTest::keyClick(field(), Qt::Key_A);
    QTest::keyClick(field(), Qt::Key_Return);
    QTest::keyClick(field(), Qt::Key_B);
    EXPECT_EQ(field()->toPlainText(), "a\nb") << "Enter breaks the line";
    EXPECT_TRUE(dialogOpen());
    // Lets pending layout work run before the height is read.
    QCoreApplication::processEvents();
    const QFontMetrics metrics = field()->fontMetrics();
    // Two lines are one line taller than one. The larger of the two metrics counts, because a font
    // with negative leading has a line spacing smaller than its height.
    EXPECT_EQ(shown->box().height(), oneLine + std::max(metrics.height(), metrics.lineSpacing()));
    EXPECT_FALSE(field()->verticalScrollBar()->isVisible()) << "every line shows";

    // Typing stops at 236 characters.
    field()->clear();
    // Four keys more than fit; the last four must leave no trace in the text or the counter.
    QTest::keyClicks(field(), QString(240, QLatin1Char('x')));
    EXPECT_EQ(field()->toPlainText().size(), 236);
    EXPECT_EQ(shown->counterText(), "236/236");

    // A paste in the middle is cut to what fits; the text around it stays.
    field()->setPlainText(QString(230, QLatin1Char('y')) + "END");
    QTextCursor cursor = field()->textCursor();
    cursor.setPosition(10);
    field()->setTextCursor(cursor);
    QApplication::clipboard()->setText("0123456789");
    QTest::keyClick(field(), Qt::Key_V, Qt::ControlModifier);
    const QString text = field()->toPlainText();
    EXPECT_EQ(text.size(), 236);
    EXPECT_EQ(text.mid(10, 3), "012");
    EXPECT_TRUE(text.endsWith("yyyEND"));

    press(dialog_->saveButton());
    const auto quotes = reopenedQuotes();
    ASSERT_EQ(quotes.size(), 1u);
    // Every character here is ASCII, one byte each, so the byte count of the stored text equals
    // the character count.
    EXPECT_EQ(quotes[0]->quoteText.size(), 236u);
}

TEST_F(QuoteEditorTest, TheLimitCountsCharactersAsSeenAndNeverSplitsOne) {
    ASSERT_NE(open(), nullptr);
    field()->setFocus();
    // One character to the reader, but two QChars in Qt's text and four bytes in UTF-8. Three of
    // them must count as 3, not as 6.
    const QString alien = QString::fromUtf8("\U0001F47D");
    for (int i = 0; i < 3; ++i) textentry::typeCharacter(field(), alien);
    EXPECT_EQ(dialog_->field()->counterText(), "3/236");

    field()->clear();
    QTest::keyClicks(field(), QString(235, QLatin1Char('x')));
    // After 235 letters there is room for one character. The first alien goes in whole although it
    // takes two QChars, giving a text of 237 QChars, and the second is dropped whole.
    textentry::paste(field(), alien + alien);
    EXPECT_EQ(field()->toPlainText(), QString(235, QLatin1Char('x')) + alien);
    EXPECT_EQ(dialog_->field()->counterText(), "236/236");
    textentry::typeCharacter(field(), alien);
    EXPECT_EQ(dialog_->field()->counterText(), "236/236");

    press(dialog_->saveButton());
    const auto quotes = reopenedQuotes();
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0]->quoteText, (QString(235, QLatin1Char('x')) + alien).toStdString());
}

TEST_F(QuoteEditorTest, TextIsKeptExactlyAsStoredAndAsTyped) {
    struct Case {
        const char* name;
        QString text;
    };
    // These are characters that a Qt text field changes on the way through: `toPlainText` gives a
    // plain space for a no-break space and a line feed for U+2028, and a CRLF becomes a single
    // block break. An editor that simply wrote the field back would alter such quotes without a
    // key being pressed.
    const Case cases[] = {
        {"no-break space", QString::fromUtf8("hero\u00A0time")},
        {"line separator", QString::fromUtf8("hero\u2028time")},
        {"CRLF", QStringLiteral("hero\r\ntime")},
        {"line break", QStringLiteral("hero\ntime")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved unchanged: the same text, picture and time.
        const auto quote = storedQuote(c.text.toStdString().c_str(), "assets/alien7.png");
        clock_.setNow(kNow + 1h);
        ASSERT_NE(open(quote), nullptr);
        press(dialog_->saveButton());
        auto reread = reopenedQuotes();
        ASSERT_EQ(reread.size(), 1u);
        EXPECT_EQ(reread[0]->quoteText, c.text.toStdString());
        EXPECT_EQ(reread[0]->image, "assets/alien7.png");
        EXPECT_EQ(reread[0]->editedAt, "2024-05-01 08:00:00.000");
        waitOnEventLoop(Boxes::getQuotes().deleteAll({*reread[0]->key()}));
        clock_.setNow(kNow);
    }

    // Typed, character by character: stored as typed.
    ASSERT_NE(open(), nullptr);
    field()->setFocus();
    // Both special characters fit in one QChar, so going through the text QChar by QChar splits
    // none of them.
    for (const QChar typed : QString::fromUtf8("hero\u00A0time\u2028now")) {
        textentry::typeCharacter(field(), QString(typed));
    }
    press(dialog_->saveButton());
    const auto quotes = reopenedQuotes();
    ASSERT_EQ(quotes.size(), 1u);
    EXPECT_EQ(quotes[0]->quoteText, "hero\u00A0time\u2028now");
}

TEST_F(QuoteEditorTest, AStoredQuotesPictureStandsBesideThePanelPlacedByTheWindow) {
    const auto quote = storedQuote("With a picture", "assets/alien12.png");
    ASSERT_NE(open(quote), nullptr);
    QuotePicture* shown = picture();
    ASSERT_NE(shown, nullptr);
    // The picture stands 100 pixels from the right edge with its top at half the window's height:
    // x is 1920 - 100 - 250 = 1570 and y is 1080 / 2 = 540. At 1280 by 700 the same rule gives 930
    // and 350.
    EXPECT_EQ(shown->geometry(), QRect(1920 - 100 - 250, 540, 250, 250));
    EXPECT_EQ(shown->picture().size(), QSize(250, 250)) << "scaled down to fit, once";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shown)->role(), QAccessible::Graphic);

    // It follows the window, and stands over the panel where they meet.
    navigator_.resize(1280, 700);
    EXPECT_EQ(shown->geometry(), QRect(1280 - 100 - 250, 350, 250, 250));
    EXPECT_TRUE(shown->geometry().intersects(DialogFrame::of(dialog_)->geometry()));
    // `childAt` answers with the topmost child at a point, so this shows that the picture is
    // stacked above the panel.
    EXPECT_EQ(shown->parentWidget()->childAt(shown->geometry().center()), shown);

    // A click on it does nothing.
    click(shown);
    storetest::settle();
    EXPECT_TRUE(dialogOpen());
    navigator_.resize(1920, 1080);
}

// Checks the stacking in two ways at each window size: by asking the window which widget lies at a
// point, and by comparing pixels of a grab with those of the picture.
TEST_F(QuoteEditorTest, ThePictureLiesOverThePanelButBeneathItsControlsAtEverySize) {
    const auto quote = storedQuote("With a picture", "assets/alien12.png");
    for (const QSize size :
         {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 760), QSize(1024, 640)}) {
        SCOPED_TRACE(size.width());
        navigator_.resize(size);
        ASSERT_NE(open(quote), nullptr);
        QWidget* counter = dialog_->field()->findChild<QLabel*>();
        ASSERT_NE(counter, nullptr);
        // Where the pointer finds each control, it finds the control itself.
        for (QWidget* control : {static_cast<QWidget*>(dialog_->saveButton()),
                                 static_cast<QWidget*>(dialog_->deleteButton()),
                                 static_cast<QWidget*>(dialog_->closeButton()), counter}) {
            // The corners are pixels inside the control, so a picture covering only one corner of
            // it is noticed too.
            const QRect place(control->mapTo(&navigator_, QPoint()), control->size());
            for (const QPoint at : {place.topLeft(), place.topRight(), place.center(),
                                    place.bottomLeft(), place.bottomRight()}) {
                EXPECT_EQ(navigator_.childAt(at), control)
                    << control->objectName().toStdString() << " at " << at.x() << "," << at.y();
            }
        }
        // Where the picture meets the panel away from the controls, it is drawn over the
        // panel's fill: an opaque pixel of it shows in its own colour.
        QuotePicture* shown = picture();
        const QImage window = navigator_.grab().toImage();
        const QImage& art = shown->picture();
        // The art may hold more pixels than it covers on screen, so its size is divided by the
        // pixel ratio and the result centred in the widget, which may be larger than the art.
        QRect artPlace(QPoint(), art.size() / art.devicePixelRatio());
        artPlace.moveCenter(shown->geometry().center());
        const QRect panel(DialogFrame::of(dialog_)->mapTo(
                              &navigator_, DialogFrame::of(dialog_)->panelRect().topLeft()),
                          DialogFrame::of(dialog_)->panelRect().size());
        int compared = 0;
        for (int y = artPlace.top(); y <= artPlace.bottom(); y += 7) {
            for (int x = artPlace.left(); x <= artPlace.right(); x += 7) {
                const QPoint at(x, y);
                // Two pixels along the panel's edge are left out, so that only places well inside
                // it are compared. Sampling every seventh pixel keeps the number of checks down.
                if (!panel.adjusted(2, 2, -2, -2).contains(at)) continue;
                QWidget* under = navigator_.childAt(at);
                // Skips places where a control or some other widget is on top, because the picture
                // is meant to lie beneath those.
                if (under != dialog_ && under != DialogFrame::of(dialog_) &&
                    qobject_cast<QuotePicture*>(under) == nullptr) {
                    continue;
                }
                const QColor own = art.pixelColor(at - artPlace.topLeft());
                // A translucent pixel mixes with the fill below it and has no single expected
                // colour.
                if (own.alpha() != 255) continue;
                ++compared;
                EXPECT_EQ(window.pixelColor(at), own) << "at " << x << "," << y;
            }
        }
        // At the wider sizes there may be nothing to compare. Here the picture is known to reach
        // into the panel, so a count of zero would mean that the loop checked nothing.
        if (size.width() == 1024) {
            EXPECT_GT(compared, 0) << "the picture meets the panel at this size";
        }

        // A click on "close" reaches it through the window.
        const QPoint onClose =
            dialog_->closeButton()->mapTo(&navigator_, dialog_->closeButton()->rect().center());
        // Sent to the window and not to the button, so Qt itself picks the receiver; a picture
        // lying over the button would catch the click.
        QTest::mouseClick(navigator_.windowHandle(), Qt::LeftButton, {}, onClose);
        storetest::settle();
        EXPECT_FALSE(dialogOpen());
        runDeferredDeletes();
    }
    navigator_.resize(1920, 1080);
}

TEST_F(QuoteEditorTest, TheKeyboardReachesTheFieldAndTheButtonsAndTabLeavesTheField) {
    const auto quote = storedQuote("Tab me");
    ASSERT_NE(open(quote), nullptr);
    std::vector<QWidget*> reached;
    // Each Tab goes to whichever widget has the focus by then, as on a real keyboard. The first
    // one lands in the field, the second has to leave it.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {field(), dialog_->saveButton(), dialog_->deleteButton(),
                                            dialog_->closeButton()};
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(field()->toPlainText(), "Tab me") << "Tab moves on instead of typing";

    QTest::keyClick(dialog_->closeButton(), Qt::Key_Return);
    storetest::settle();
    EXPECT_FALSE(dialogOpen());
}

}  // namespace
}  // namespace zephron
