/*
 * Turns a window size into the page's numbers in two steps that must run in order: the window is
 * first compared with fixed limits to pick text sizes and heights, and those heights then go into
 * the placing of the regions. Rows are stacked from the top down and the bottom row is divided
 * from left to right. No state is kept, so the same size gives the same result. The greeting's
 * wording is made separately from a width flag and the username.
 */
#include "features/home/ui/home_layout.h"

#include <algorithm>

#include "features/home/ui/notifications_box.h"
#include "features/home/ui/tags_panel.h"
#include "records/user_text.h"
#include "uikit/title_strip.h"

namespace zephron {
namespace {

// A box of `size` centred vertically on a band that starts at `top` and is `height` high.
QRect centredIn(int left, int top, int height, QSize size) {
    // The callers pass a band at least as high as the box, so the offset is not negative; an odd
    // spare pixel ends up below.
    return {left, top + (height - size.height()) / 2, size.width(), size.height()};
}

}  // namespace

HomeMetrics HomeMetrics::forSize(QSize window) {
    HomeMetrics metrics;
    // Width and height are judged independently, so a wide, low window keeps the large texts but
    // gets the short lists. The limit itself still counts as large: 1304 keeps 20 and 15, 1303
    // gives 18 and 13.
    if (window.width() < kSmallerNotificationsBelow) {
        metrics.notificationIconSize = 18;
        metrics.notificationTextSize = 13;
    }
    if (window.height() < kSmallerListsBelow) {
        metrics.notificationListHeight = 151;
        metrics.tagListHeight = 370;
        metrics.reminderHeight = 155;
        metrics.reminderHeadingSize = 20;
    }
    metrics.greetingNamesUser = window.width() > kGreetingNamesUserAbove;
    metrics.showsDeadlineText = window.width() >= kDeadlineTextFrom;
    return metrics;
}

QString greetingText(bool namesUser, const std::optional<std::string>& username) {
    QString text = QStringLiteral("ZEPHRON ");
    if (namesUser) {
        // Only an absent username falls back to the placeholder word; a stored one is shown even
        // when it is empty.
        text += QStringLiteral("- WELCOME ") +
                (username ? isolated(shownText(*username)) : QStringLiteral("USERNAME"));
    }
    return text;
}

HomeGeometry HomeGeometry::forSize(QSize window, const HomeMetrics& metrics) {
    const int width = window.width();
    HomeGeometry g;
    g.topArea = QRect(0, 0, width, kTopAreaHeight);
    g.greeting = QRect(0, 0, width + 20, TitleStrip::kLineTop);
    g.greetingRoomEnd = TitleStrip::windowButtonsRect(width).left() - kGreetingGap;

    const int middleHeight = std::max(kDialSize.height(), metrics.reminderHeight);
    const int tagsPanelHeight = TagsPanel::heightFor(metrics.tagListHeight);
    const int notificationsHeight = NotificationsBox::heightFor(metrics.notificationListHeight);
    const int rightColumnHeight = notificationsHeight + kRightColumnSpacing + kQuoteCardHeight;
    const int bottomHeight =
        std::max({kProgressIndicatorSize.height(), tagsPanelHeight, rightColumnHeight});
    // A window too low for both rows gets gaps of 0, and the bottom row then runs past its lower
    // edge rather than over the middle row.
    const int gap =
        std::max(0, (window.height() - kTopAreaHeight - middleHeight - bottomHeight) / 2);

    const int middleTop = kTopAreaHeight + gap;
    g.dial = centredIn(kDialLeft, middleTop, middleHeight, kDialSize);
    const int reminderLeft = kDialLeft + kDialSize.width();
    g.reminder = centredIn(reminderLeft, middleTop, middleHeight,
                           {std::max(0, width - reminderLeft), metrics.reminderHeight});

    const int bottomTop = middleTop + middleHeight + gap;
    g.progressIndicator = centredIn(0, bottomTop, bottomHeight, kProgressIndicatorSize);
    // One share is a seventh of the width beside the indicator. A width of 1750 gives 200, so the
    // tags panel spans 550 to 1150 and the right column starts at 1350, where its 400 leave the
    // 350 wide box 25 on either side.
    const double share = std::max(0, width - kProgressIndicatorSize.width()) / 7.0;
    const int panelLeft = kProgressIndicatorSize.width() + static_cast<int>(share);
    const int panelRight = kProgressIndicatorSize.width() + static_cast<int>(4 * share);
    g.tagsPanel =
        centredIn(panelLeft, bottomTop, bottomHeight, {panelRight - panelLeft, tagsPanelHeight});

    const int columnLeft = kProgressIndicatorSize.width() + static_cast<int>(5 * share);
    const int columnWidth = width - columnLeft;
    const int boxWidth = std::min(kNotificationsWidth, columnWidth);
    const int boxLeft = columnLeft + (columnWidth - boxWidth) / 2;
    const int columnTop = bottomTop + (bottomHeight - rightColumnHeight) / 2;
    g.notifications = QRect(boxLeft, columnTop, boxWidth, notificationsHeight);
    // QRect's bottom() is the last row inside the rectangle, hence the 1 before the spacing.
    g.quoteCard = QRect(boxLeft, g.notifications.bottom() + 1 + kRightColumnSpacing, boxWidth,
                        kQuoteCardHeight);
    return g;
}

}  // namespace zephron
