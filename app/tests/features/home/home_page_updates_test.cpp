// What the home page updates, and when: the notification entries as time passes, the hover
// without touching the boxes, and a page kept up to date through changes and hovers showing
// exactly what a page built afresh shows.

#include <gtest/gtest.h>
#include <zorv/zorv.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "features/boxes/boxes.h"
#include "features/home/ui/notifications.h"
#include "features/home/ui/notifications_box.h"
#include "features/home/ui/tag_list.h"
#include "features/home/ui/tags_panel.h"
#include "features/home/ui/task_progress_indicator.h"
#include "home_page_fixture.h"
#include "records/recorded_change.h"
#include "uikit/random_source.h"
#include "uikit/text_link.h"

namespace zephron {
namespace {

using namespace std::chrono;
using hometest::HomePageTest;
using storetest::makeTag;
using storetest::makeTask;

// The labels of the entries shown, in order, with their deadlines.
std::vector<std::string> shownEntries(const HomePage& page) {
    const NotificationList& list = page.notificationsBox()->list();
    std::vector<std::string> shown;
    for (int i = 0; i < list.rowCount(); ++i) {
        shown.push_back(list.look(i).label.toStdString() + " " +
                        std::string(list.entry(i).deadline()));
    }
    return shown;
}

// Lets queued work run until the page has judged every notification entry.
void judgedThrough(const HomePage& page) {
    const std::size_t expected = notificationsFor(
                                     [] {
                                         std::vector<std::shared_ptr<TagModel>> tags;
                                         for (auto tag : Boxes::getTags().values())
                                             tags.push_back(std::move(tag));
                                         return tags;
                                     }(),
                                     appClock().now())
                                     .size();
    // Thousands of entries under the sanitizers, on a machine running other tests: more than the
    // default five seconds of patience.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page.notificationsBox()->list().rowCount() == int(expected); }, 60'000));
    QCoreApplication::processEvents();
}

TEST_F(HomePageTest, TheEntriesAreJudgedAgainWhenADeadlinePassesAndWhenTheDateChanges) {
    // Now is 2024-05-13 14:30.
    addTag(makeTag("work", {makeTask("2024-05-13 14:31"), makeTask("2024-05-13 16:00"),
                            makeTask("2024-05-14 09:00")}));
    const auto page = showPage();
    using Entries = std::vector<std::string>;
    EXPECT_EQ(shownEntries(*page),
              (Entries{"dealine today 2024-05-13 14:31", "dealine today 2024-05-13 16:00"}));

    // At the deadline itself it has not passed yet; a moment later it has, with no pointer
    // anywhere near the page and no change of the box.
    clock_.advance(60s);
    EXPECT_EQ(shownEntries(*page),
              (Entries{"dealine today 2024-05-13 14:31", "dealine today 2024-05-13 16:00"}));
    clock_.advance(1ms);
    EXPECT_EQ(shownEntries(*page),
              (Entries{"task expired 2024-05-13 14:31", "dealine today 2024-05-13 16:00"}));

    // Past midnight the task due tomorrow is due today, and the rest have expired.
    clock_.advance(9h + 29min);
    EXPECT_EQ(shownEntries(*page),
              (Entries{"task expired 2024-05-13 14:31", "task expired 2024-05-13 16:00",
                       "dealine today 2024-05-14 09:00"}));
}

TEST_F(HomePageTest, MovingStraightFromOneTagRowToTheNextLooksAtTheQuoteOfTheDayAtMostOnce) {
    waitOnEventLoop(Boxes::getQuotes().add(
        std::make_shared<QuotesModel>("A quote", "assets/alien0.png", "2024-05-01 09:00:00.000")));
    addTag(makeTag("first", {makeTask("none")}));
    addTag(makeTag("second", {makeTask("none", true), makeTask("none")}));
    const auto page = showPage();
    TagList* rows = page->tagsPanel()->list();
    pointAt(rows, 0);
    // The page's own looks at the quote of the day are done and written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->state()._quote != nullptr; }));
    storetest::settle();
    storetest::settle();

    // Every look at the quote of the day writes the day of the month to the box "randomquote":
    // one frame of 22 bytes (length, the key "today", the text "13", checksum) on its file.
    constexpr std::uintmax_t kOneLook = 22;
    const std::filesystem::path file =
        QDir(folder_.path()).filePath("randomquote.zorv").toStdString();
    const auto before = std::filesystem::file_size(file);
    pointAt(rows, 1);
    // The look runs once the box is at hand, and writes after that.
    storetest::settle();
    storetest::settle();
    EXPECT_LE(std::filesystem::file_size(file) - before, kOneLook);
    EXPECT_EQ(page->state()._hoveredIndex, 1);
    EXPECT_TRUE(rows->look(1).hovered);
    EXPECT_FALSE(rows->look(0).hovered);
    ASSERT_TRUE(page->progressIndicator()->shown().has_value());
    EXPECT_EQ(page->progressIndicator()->shown()->progress, 0.5);
}

TEST_F(HomePageTest, ALargeBoxShowsTheEntriesInViewAtOnceAndTheRestWithoutBlocking) {
    // Far more tasks than one turn of the event loop judges.
    std::vector<std::shared_ptr<TaskModel>> tasks;
    for (int i = 0; i < 30000; ++i) {
        tasks.push_back(makeTask(i % 3 == 0 ? "2024-05-13 09:00" : "none"));
    }
    addTag(makeTag("big", std::move(tasks)));
    auto page = homePage();
    page->resize(1920, 1080);
    page->show();

    const NotificationList& list = page->notificationsBox()->list();
    EXPECT_GE(list.rowCount(), page->metrics().notificationListHeight /
                                   NotificationList::rowPitchFor(page->metrics()));
    EXPECT_LT(list.rowCount(), 10000) << "all judged before the first frame";
    judgedThrough(*page);
    EXPECT_EQ(list.rowCount(), 10000);
}

// Random changes of the box and random hovers, each followed by a comparison with a page built
// afresh on the same box and hovered on the same row.
TEST_F(HomePageTest, APageKeptUpToDateShowsWhatAFreshPageShows) {
    seedRandomSource(24);
    auto& random = randomSource();
    const char* deadlines[] = {"none", "2024-05-13 09:00", "2024-05-13 18:00", "2024-05-14 09:00",
                               "2024-05-10 12:00"};
    auto randomTask = [&] {
        return makeTask(deadlines[random() % std::size(deadlines)], random() % 4 == 0);
    };
    for (int t = 0; t < 6; ++t) {
        std::vector<std::shared_ptr<TaskModel>> tasks;
        for (int k = 0; k < 5; ++k) tasks.push_back(randomTask());
        addTag(makeTag("tag " + std::to_string(t), std::move(tasks)));
    }
    const auto page = showPage();
    TagList* rows = page->tagsPanel()->list();

    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        auto tags = Boxes::getTags();
        const auto count = static_cast<std::uint32_t>(tags.length());
        switch (random() % 6) {
            // Changes made as every change is made, so that the change stream tells of them.
            case 0: {
                RecordedChange change;
                change.add(tags,
                           makeTag("added " + std::to_string(step), {randomTask(), randomTask()}));
                change.commit(QStringLiteral("added"));
                break;
            }
            case 1:
                if (count > 1) {
                    RecordedChange change;
                    change.remove(*tags.getAt(random() % count));
                    change.commit(QStringLiteral("deleted"));
                }
                break;
            case 2: {
                auto tag = tags.getAt(random() % count);
                RecordedChange change;
                change.edit(*tag);
                tag->tasks.push_back(randomTask());
                tag->pendingCount += tag->tasks.back()->isDone ? 0 : 1;
                change.commit(QStringLiteral("task added"));
                break;
            }
            case 3: {
                auto tag = tags.getAt(random() % count);
                RecordedChange change;
                change.edit(*tag);
                tag->tagName = "renamed " + std::to_string(step);
                change.commit(QStringLiteral("renamed"));
                break;
            }
            case 4:
                pointAt(rows, static_cast<int>(random() % Boxes::getTags().length()));
                break;
            default:
                leave(rows);
                break;
        }
        storetest::settle();
        judgedThrough(*page);

        const auto fresh = showPage();
        if (page->state()._hoveredIndex) {
            pointAt(fresh->tagsPanel()->list(), *page->state()._hoveredIndex);
        }
        judgedThrough(*fresh);
        const TagList* freshRows = fresh->tagsPanel()->list();
        ASSERT_EQ(rows->rowCount(), freshRows->rowCount());
        for (int i = 0; i < rows->rowCount(); ++i) {
            EXPECT_EQ(rows->look(i).name, freshRows->look(i).name) << i;
            EXPECT_EQ(rows->look(i).hovered, freshRows->look(i).hovered) << i;
        }
        EXPECT_EQ(shownEntries(*page), shownEntries(*fresh));
        for (int i = 0; i < page->notificationsBox()->list().rowCount(); ++i) {
            EXPECT_EQ(page->notificationsBox()->list().entry(i),
                      fresh->notificationsBox()->list().entry(i));
        }
        EXPECT_EQ(page->progressIndicator()->shown(), fresh->progressIndicator()->shown());
        EXPECT_EQ(page->tagsPanel()->manageSpaceLink()->isVisibleTo(page.get()),
                  fresh->tagsPanel()->manageSpaceLink()->isVisibleTo(fresh.get()));
    }
}

}  // namespace
}  // namespace zephron
