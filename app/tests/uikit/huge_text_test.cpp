// A text far longer than anything typed (a box file written by something else): every screen
// that shows it opens and paints, showing a part cut before it is laid out, and the record keeps
// it whole.

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "editor_fixture.h"
#include "features/home/ui/home.h"
#include "features/home/ui/quote_card.h"
#include "features/managespace/ui/managespace.h"
#include "features/quotes/ui/add_quote.h"
#include "features/tags/ui/task_list.h"
#include "uikit/dialog_frame.h"
#include "wiring/screens.h"

namespace zephron {
namespace {

using namespace editortest;

// 50 MB of words, with a character written as two UTF-16 code units every so often.
std::string hugeText(char letter) {
    std::string word = std::string(9, letter) + "\xF0\x9F\x91\xBD ";
    std::string text;
    text.reserve(50'000'000);
    while (text.size() < 50'000'000 - word.size()) text += word;
    return text;
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget* watched) : QObject(watched) {
        watched->installEventFilter(this);
    }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

class HugeTextTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        quoteText_ = hugeText('q');
        title_ = hugeText('t');
        waitOnEventLoop(Boxes::getQuotes().add(
            std::make_shared<QuotesModel>(quoteText_, "assets/alien3.png", "2024-05-01 09:00")));
        auto task =
            std::make_shared<TaskModel>(title_, "none", title_, "2024-05-01 09:00:00.000", false);
        addTag(storetest::makeTag(title_, {task}));
    }
    // Paints what is on top, as the window shows it.
    void paintTop() {
        storetest::settle();
        QWidget* top = navigator_.topDialog() ? navigator_.topDialog() : navigator_.currentScreen();
        ASSERT_FALSE(top->grab().isNull());
    }
    void expectStoredWhole() {
        storetest::settle();
        EXPECT_EQ(Boxes::getQuotes().getAt(0)->quoteText.size(), quoteText_.size());
        const std::vector<std::shared_ptr<TagModel>> tags = reopenedTags();
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_TRUE(tags[0]->tagName == title_) << "the tag's name is stored whole";
        EXPECT_TRUE(tags[0]->tasks.at(0)->title == title_) << "the task's title is stored whole";
    }

    std::string quoteText_;
    std::string title_;
};

TEST_F(HugeTextTest, TheHomePageShowsACutOfTheQuoteAndTheTaskAndStopsPainting) {
    navigator_.replace(homePage(), 0ms);
    paintTop();
    auto* home = qobject_cast<HomePage*>(navigator_.currentScreen());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([home] { return home->quoteCard()->text() != QuoteCard::kNoQuotes; }));
    EXPECT_LT(home->quoteCard()->text().size(), 10'000) << "cut before it was laid out";
    EXPECT_TRUE(home->quoteCard()->text().startsWith("qqqqqqqqq"));

    paintTop();
    PaintCounter paints(home->quoteCard());
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0) << "an idle card paints nothing";
    expectStoredWhole();
}

TEST_F(HugeTextTest, ManageSpaceAndBothEditorsOpenAndPaint) {
    navigator_.replace(manageSpaceScreen(), 0ms);
    paintTop();
    TagEditor* editor = open(Boxes::getTags().getAt(0));
    ASSERT_NE(editor, nullptr);
    paintTop();
    EXPECT_LT(editor->taskList()->look(0).title.size(), 10'000);
    ASSERT_TRUE(navigator_.dismissTopDialog());
    addQuote(navigator_.currentScreen(), Boxes::getQuotes().getAt(0));
    lookAtIt();
    ASSERT_NE(navigator_.topDialog(), nullptr);
    paintTop();
    ASSERT_TRUE(navigator_.dismissTopDialog());
    expectStoredWhole();
}

}  // namespace
}  // namespace zephron
