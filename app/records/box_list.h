#pragma once
// Every box of a data folder, in one list: its name, the records it holds and when the program
// opens it. Start-up, restore, the tests and the tools take the boxes from here, so adding a box
// is one line of the list. A restore replaces every box file of the folder, so it closes every
// box of the list.

#include <zorv/future.h>

#include <string_view>

namespace zephron {

enum class BoxRecords {
    Tags,    // TagModel
    Quotes,  // QuotesModel
    Values,  // plain values (zorv::Value)
};

enum class BoxOpening {
    AtStart,   // before the first window, kept open while the program runs
    OnDemand,  // by the screen or service that needs it, when it needs it
};

struct ListedBox {
    std::string_view name;
    BoxRecords records;
    BoxOpening opening;
};

inline constexpr std::string_view kTagsBox = "tags";
inline constexpr std::string_view kQuotesBox = "quotes";
inline constexpr std::string_view kDeletionsBox = "deletions";
inline constexpr std::string_view kUserBox = "user";
inline constexpr std::string_view kRandomQuoteBox = "randomquote";
inline constexpr std::string_view kAnnouncedDeadlinesBox = "announceddeadlines";
inline constexpr std::string_view kSyncStateBox = "syncstate";

// In the order the boxes open at start: the quotes before the tags, as the first frame needs.
inline constexpr ListedBox kBoxList[] = {
    {kQuotesBox, BoxRecords::Quotes, BoxOpening::AtStart},
    {kTagsBox, BoxRecords::Tags, BoxOpening::AtStart},
    {kDeletionsBox, BoxRecords::Values, BoxOpening::AtStart},
    {kUserBox, BoxRecords::Values, BoxOpening::OnDemand},
    {kRandomQuoteBox, BoxRecords::Values, BoxOpening::OnDemand},
    {kAnnouncedDeadlinesBox, BoxRecords::Values, BoxOpening::OnDemand},
    {kSyncStateBox, BoxRecords::Values, BoxOpening::OnDemand},
};

// Closes every listed box that is open or opening in the store (an opening under way is waited
// for, so that no box opens behind the closing); completes once all are closed.
zorv::Future<void> closeListedBoxes();

}  // namespace zephron
