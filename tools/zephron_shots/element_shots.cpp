/*
 * Makes sheets of labelled cut-outs of the home page. Each panel function builds its own page,
 * brings it into a series of states by hovering rows, changing the quote or moving the manual
 * clock, and crops the same rectangle each time. The crops are then laid out by sheetOf and saved
 * by writeSheet. The clock is shared and only moves forward, so the times in the captions count
 * from the start of a page or a turn, not from the clock's own start.
 */
#include "element_shots.h"

#include <QDir>
#include <QPainter>
#include <cstdio>
#include <functional>
#include <vector>

#include "constants.h"
#include "features/boxes/boxes.h"
#include "features/home/ui/home.h"
#include "features/home/ui/home_page_state.h"
#include "features/home/ui/quick_reminder.h"
#include "features/home/ui/quote_card.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "features/home/ui/task_progress_indicator.h"
#include "features/home/ui/zephron.h"
#include "screen_shots.h"
#include "text_styles.h"
#include "uikit/manual_clock.h"

namespace zephron::shots {
namespace {

using namespace std::chrono_literals;

constexpr int kSheetMargin = 16;
constexpr int kCaptionHeight = 28;
constexpr int kCropMargin = 8;

struct Panel {
    QString caption;
    QImage picture;
};

// The panels side by side (or one under the other), each under its caption, on black.
QImage sheetOf(const std::vector<Panel>& panels, Qt::Orientation orientation) {
    // Begins with one margin, and each panel adds its length and a margin after it. Two pictures
    // of 100 by 50 side by side need 16 + 116 + 116 = 248 in width and 50 + 28 + 32 = 110 in
    // height.
    QSize size(kSheetMargin, kSheetMargin);
    for (const Panel& panel : panels) {
        const QSize cell = panel.picture.size() + QSize(0, kCaptionHeight);
        if (orientation == Qt::Horizontal) {
            size.rwidth() += cell.width() + kSheetMargin;
            size.rheight() = std::max(size.height(), cell.height() + 2 * kSheetMargin);
        } else {
            size.rheight() += cell.height() + kSheetMargin;
            size.rwidth() = std::max(size.width(), cell.width() + 2 * kSheetMargin);
        }
    }
    QImage sheet(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the gaps between panels need this fill.
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    painter.setFont(textFont(TextFamily::Default, 14, 600));
    painter.setPen(bright_green);
    QPoint at(kSheetMargin, kSheetMargin);
    for (const Panel& panel : panels) {
        // The caption gets the width of its picture and is clipped there, so a narrow crop needs a
        // short caption.
        painter.drawText(QRect(at, QSize(panel.picture.width(), kCaptionHeight)),
                         Qt::AlignLeft | Qt::AlignVCenter, panel.caption);
        painter.drawImage(at + QPoint(0, kCaptionHeight), panel.picture);
        if (orientation == Qt::Horizontal) {
            at.rx() += panel.picture.width() + kSheetMargin;
        } else {
            // Moves past the caption as well as the picture, since both lie along this direction.
            at.ry() += panel.picture.height() + kCaptionHeight + kSheetMargin;
        }
    }
    return sheet;
}

// The page as painted now, cut to `area` and a margin around it.
QImage crop(HomePage& page, QSize size, const QRect& area) {
    const QImage painted = paintScreen(page, size);
    // The margin may reach over the page's edge, and copy() would add blank pixels there. Cutting
    // to the painted area avoids that: an area starting at x = 3 is widened to -5 and cut back to
    // 0.
    return painted.copy(area.adjusted(-kCropMargin, -kCropMargin, kCropMargin, kCropMargin)
                            .intersected(painted.rect()));
}

bool writeSheet(const QString& outDir, const char* name, const std::vector<Panel>& panels,
                Qt::Orientation orientation) {
    const QString path = QDir(outDir).filePath(QString::fromLatin1(name));
    if (!sheetOf(panels, orientation).save(path)) return false;
    std::printf("%s\n", qPrintable(path));
    return true;
}

std::vector<Panel> quotePanels(QSize size) {
    const auto page = showHomePage(size);
    // Taken once, so all the panels show the same part of the page, whatever the length of the
    // quote.
    const QRect card = page->quoteCard()->geometry();
    std::vector<Panel> panels;
    panels.push_back({QStringLiteral("quote of the day"), crop(*page, size, card)});
    // Every quote of the box, and none, shown in the same card.
    int number = 0;
    for (const auto& quote : Boxes::getQuotes().values()) {
        // The three demo quotes give three panels here, five in all with the one before and the
        // one after.
        page->quoteCard()->showQuote(quote);
        panels.push_back({QStringLiteral("quote %1").arg(++number), crop(*page, size, card)});
    }
    page->quoteCard()->showQuote(nullptr);
    panels.push_back({QStringLiteral("no quotes"), crop(*page, size, card)});
    return panels;
}

std::vector<Panel> reminderPanels(QSize size, ManualClock& clock) {
    const auto page = showHomePage(size);
    const QRect row = page->dial()->geometry().united(page->quickReminder()->geometry());
    std::vector<Panel> panels;
    // The advances add up: 400, then 1000, then 5300 ms since the page was made, as the captions
    // say.
    clock.advance(400ms);
    panels.push_back({QStringLiteral("typing, 400 ms"), crop(*page, size, row)});
    clock.advance(600ms);
    panels.push_back({QStringLiteral("typed, 1 s"), crop(*page, size, row)});
    clock.advance(4300ms);
    panels.push_back({QStringLiteral("the next task, 5.3 s"), crop(*page, size, row)});
    return panels;
}

// The first tag whose share of finished tasks is `progress`, or -1.
int tagAt(double progress) {
    int index = 0;
    for (const auto& tag : Boxes::getTags().values()) {
        // An exact comparison of doubles, so the share asked for has to be computed the same way
        // as progressOf does; a rounded 0.67 would not match 2.0 / 3.
        if (progressOf(*tag) == progress) return index;
        ++index;
    }
    return -1;
}

std::vector<Panel> progressPanels(QSize size) {
    const auto page = showHomePage(size);
    const QRect indicator = page->progressIndicator()->geometry();
    TagList& rows = *page->tagsPanel()->list();
    std::vector<Panel> panels;
    panels.push_back({QStringLiteral("no tag hovered"), crop(*page, size, indicator)});
    // With the demo data, "Groceries" has none of its tasks done and "Spring cleaning" two of
    // three.
    for (const double progress : {0.0, 2.0 / 3, 1.0}) {
        const int row = tagAt(progress);
        // A share that no tag has is left out, and the sheet gets one panel fewer.
        if (row < 0) continue;
        // The position in the box is used as the row in the list, so both must have the same
        // order.
        pointAt(rows, row);
        panels.push_back(
            {QStringLiteral("%1 % done").arg(percentOf(progress)), crop(*page, size, indicator)});
    }
    return panels;
}

std::vector<Panel> dialPanels(QSize size, ManualClock& clock) {
    const auto page = showHomePage(size);
    const QRect dial = page->dial()->geometry();
    TagList& rows = *page->tagsPanel()->list();
    std::vector<Panel> panels;
    // Hovering the first row starts the turn; the clock stands still until it is advanced, so the
    // first picture shows 0 ms.
    pointAt(rows, 0);
    for (int step = 0; step <= 4; ++step) {
        panels.push_back(
            {QStringLiteral("clockwise %1 ms").arg(step * 125), crop(*page, size, dial)});
        // Advanced after each picture, which gives 0, 125, 250, 375 and 500 ms and leaves the
        // clock 625 ms past the start.
        clock.advance(125ms);
    }
    pointAt(rows, 2);
    // Lets the turn to the third row run its full time, so that the way back starts from a dial at
    // rest.
    clock.advance(ZephronWidget::kTurnDuration);
    pointAt(rows, 0);
    clock.advance(250ms);
    panels.push_back({QStringLiteral("anticlockwise 250 ms"), crop(*page, size, dial)});
    return panels;
}

}  // namespace

bool writeHomeElementShots(const QString& outDir, QSize size, ManualClock& clock) {
    // The sheets are made in this order and the first failure stops the rest, as && does not
    // evaluate what follows a false.
    return writeSheet(outDir, "home-quote.png", quotePanels(size), Qt::Horizontal) &&
           writeSheet(outDir, "home-reminder.png", reminderPanels(size, clock), Qt::Vertical) &&
           writeSheet(outDir, "home-progress.png", progressPanels(size), Qt::Horizontal) &&
           writeSheet(outDir, "dial-turn.png", dialPanels(size, clock), Qt::Horizontal);
}

}  // namespace zephron::shots
