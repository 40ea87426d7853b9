// The painted row list that the tag list, the notification entries, the manage-space lists and
// the task entries share: rows of their own heights, the pointer, the keyboard and presses of a
// row's parts.

#include "uikit/painted_row_list.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

namespace zephron {
namespace {

// Rows of the given heights, 200 wide. With `parts`, each row has two buttons: the left and
// the right 50 of its top 20.
class Rows final : public PaintedRowList {
  public:
    explicit Rows(std::vector<int> heights, bool parts = false, QWidget* parent = nullptr)
        : PaintedRowList(parent), parts_(parts) {
        setRowPitches(heights);
        resize(200, rowsHeight());
        if (parts) setCurrentRowFollowsPointer(false);
    }

    QString accessibleRowText(int row) const override { return QString::number(row); }
    bool accessibleRowHighlighted(int) const override { return false; }

    int keyPart = 0;
    std::vector<std::pair<int, int>> pressed;

  protected:
    void paintRow(QPainter&, int, const QRect&) override {}
    std::optional<int> partAt(int row, QPointF at) const override {
        if (!parts_) return 0;
        const QRect shown = rowRect(row);
        if (at.y() >= shown.top() + 20) return std::nullopt;
        if (at.x() < 50) return 0;
        if (at.x() >= 150) return 1;
        return std::nullopt;
    }
    int keyboardPart() const override { return keyPart; }
    void partPressed(int row, int part) override {
        pressed.emplace_back(row, part);
        PaintedRowList::partPressed(row, part);
    }

  private:
    bool parts_;
};

void press(QWidget& widget, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&widget, &event);
}

TEST(PaintedRowList, FindsRowsOfTheirOwnHeights) {
    Rows rows({30, 100, 10, 60});
    const struct {
        double y;
        std::optional<int> row;
    } cases[] = {{0, 0},
                 {29, 0},
                 {30, 1},
                 {129, 1},
                 {130, 2},
                 {139, 2},
                 {140, 3},
                 {199, 3},
                 {200, std::nullopt},
                 {-1, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(rows.rowAt(QPointF(10, c.y)), c.row) << c.y;
    EXPECT_EQ(rows.rowRect(1), QRect(0, 30, 200, 100));
    EXPECT_EQ(rows.rowsHeight(), 200);
}

TEST(PaintedRowList, PagesByTheHeightOfTheViewItIsShownIn) {
    // Twenty rows of 25 in a view 100 high: a page is four rows.
    QCursor::setPos(-10000, -10000);
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.resize(300, 100);
    auto* rows = new Rows(std::vector<int>(20, 25));
    area.setWidget(rows);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    ASSERT_EQ(area.viewport()->height(), 100);
    rows->setFocus();
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Down, 0},   {Qt::Key_PageDown, 4}, {Qt::Key_PageDown, 8},
                 {Qt::Key_PageUp, 4}, {Qt::Key_End, 19},     {Qt::Key_PageDown, 19},
                 {Qt::Key_Up, 18},    {Qt::Key_Home, 0},     {Qt::Key_PageUp, 0}};
    for (const auto& step : steps) {
        press(*rows, step.key);
        EXPECT_EQ(rows->currentRow(), step.row) << step.key;
    }
    press(*rows, Qt::Key_End);
    const QRect shown(rows->mapTo(area.viewport(), rows->rowRect(19).topLeft()),
                      rows->rowRect(19).size());
    EXPECT_TRUE(area.viewport()->rect().contains(shown))
        << "the row reached with the keyboard is scrolled into view: " << shown.y() << " in "
        << area.viewport()->height();
}

TEST(PaintedRowList, AHeldKeyPressesOnce) {
    Rows rows({20, 20});
    QSignalSpy pressedRows(&rows, &PaintedRowList::rowPressed);
    press(rows, Qt::Key_Down);
    press(rows, Qt::Key_Return);
    press(rows, Qt::Key_Return, true);
    press(rows, Qt::Key_Space, true);
    ASSERT_EQ(pressedRows.count(), 1);
    EXPECT_EQ(pressedRows.at(0).at(0).toInt(), 0);
}

TEST(PaintedRowList, AClickPressesThePartItWentDownAndCameUpOn) {
    Rows rows({40, 40}, true);
    rows.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows));
    QTest::mouseClick(&rows, Qt::LeftButton, {}, QPoint(10, 45));
    QTest::mouseClick(&rows, Qt::LeftButton, {}, QPoint(190, 5));
    // Between the buttons, and below them: nothing.
    QTest::mouseClick(&rows, Qt::LeftButton, {}, QPoint(100, 5));
    QTest::mouseClick(&rows, Qt::LeftButton, {}, QPoint(10, 30));
    // Down on one button and up on the other: nothing.
    QTest::mousePress(&rows, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseRelease(&rows, Qt::LeftButton, {}, QPoint(190, 5));
    EXPECT_EQ(rows.pressed, (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}}));

    // The keyboard presses the part it chose, on the row it chose; the pointer moves neither.
    rows.setFocus();
    press(rows, Qt::Key_Down);
    press(rows, Qt::Key_Down);
    QTest::mouseMove(&rows, QPoint(10, 5));
    rows.keyPart = 1;
    press(rows, Qt::Key_Space);
    EXPECT_EQ(rows.pressed.back(), std::make_pair(1, 1));
}

// A page that follows its list as the screens do, shown as a window of its own (as tests and
// tools show screens), with state of its own that goes before the widgets it holds.
class ListeningPage final : public QWidget {
  public:
    ListeningPage() : list(new Rows({30, 30, 30}, false, this)) {
        connect(list, &PaintedRowList::rowEntered, this, &ListeningPage::entered);
        connect(list, &PaintedRowList::rowLeft, this, &ListeningPage::left);
        resize(300, 200);
    }

    void entered(int row) { heard->push_back(row); }
    void left() { heard->push_back(-1); }

    Rows* list;
    std::unique_ptr<std::vector<int>> heard = std::make_unique<std::vector<int>>();
};

TEST(PaintedRowList, ReportsNothingWhileItsWindowCloses) {
    QCursor::setPos(-10000, -10000);
    auto page = std::make_unique<ListeningPage>();
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    page->list->setFocus();
    press(*page->list, Qt::Key_Down);
    ASSERT_EQ(*page->heard, std::vector<int>{0});
    // The window closes as the page goes, taking the keyboard off the row: a report then would
    // reach a page that is half gone (the sanitizers' builds stop on it).
    page.reset();
}

}  // namespace
}  // namespace zephron
