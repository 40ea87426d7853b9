#pragma once
// The home page's sizes and places, worked out from the window size alone: the values that
// shrink on small windows, what the greeting says, and where every region of the page lies.

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <string>

namespace zephron {

struct HomeMetrics {
    static constexpr int kGreetingNamesUserAbove = 1084;  // window width, exclusive
    static constexpr int kDeadlineTextFrom = 1167;        // window width, inclusive
    static constexpr int kSmallerNotificationsBelow = 1304;
    static constexpr int kSmallerListsBelow = 715;  // window height

    static HomeMetrics forSize(QSize window);

    int notificationIconSize = 20;
    int notificationTextSize = 15;
    int notificationListHeight = 165;
    int tagListHeight = 384;
    int reminderHeight = 175;
    int reminderHeadingSize = 25;
    // The greeting goes on past "ZEPHRON " with the welcome and the username.
    bool greetingNamesUser = true;
    // Notification entries show their deadline text.
    bool showsDeadlineText = true;

    friend bool operator==(const HomeMetrics&, const HomeMetrics&) = default;
};

// "ZEPHRON ", followed on wide windows by "- WELCOME " and the username, or "USERNAME" when none
// is stored.
QString greetingText(bool namesUser, const std::optional<std::string>& username);

// Where each region of the page lies, in page coordinates. From top to bottom: the top area (the
// title strip, and over it the greeting, centred in an area as wide as the window plus 20 so that
// its centre lies 10 right of the window's, ending above the strip's line and fading out before
// the window buttons), a flexible gap, the middle row (the dial 100 from the left, the quick
// reminder filling the rest), a gap of the same size, and the bottom row (progress indicator,
// gap, tags panel, gap, right column, sharing the width left by the indicator 1 : 3 : 1 : 2).
struct HomeGeometry {
    static constexpr int kTopAreaHeight = 70;
    static constexpr int kDialLeft = 100;
    static constexpr QSize kDialSize{150, 150};
    static constexpr QSize kProgressIndicatorSize{350, 420};
    static constexpr int kNotificationsWidth = 350;
    static constexpr int kQuoteCardHeight = 190;
    static constexpr int kRightColumnSpacing = 10;
    // The room the greeting keeps clear before the window buttons.
    static constexpr int kGreetingGap = 12;

    static HomeGeometry forSize(QSize window, const HomeMetrics& metrics);

    QRect topArea;
    QRect greeting;
    // Where the greeting's room ends, in page coordinates: short of the window buttons.
    int greetingRoomEnd = 0;
    QRect dial;
    QRect reminder;
    QRect progressIndicator;
    QRect tagsPanel;
    QRect notifications;
    QRect quoteCard;
};

}  // namespace zephron
