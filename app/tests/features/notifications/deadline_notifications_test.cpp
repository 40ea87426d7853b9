// The deadline notifications against a notification service of the test's own on a D-Bus bus of
// its own, with "now" fixed and the clock driven: what is announced, when, once, and what a
// click on a notification does.

#include "features/notifications/deadline_notifications.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QWidget>
#include <chrono>

#include "fake_notification_service.h"
#include "features/notifications/announced_deadlines.h"
#include "features/notifications/freedesktop_notifier.h"
#include "features/notifications/notification_texts.h"
#include "features/notifications/tray_notifier.h"
#include "plain_text.h"
#include "private_bus.h"
#include "store_fixture.h"
#include "uikit/manual_clock.h"

namespace zephron {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using dbustest::FakeNotificationService;
using dbustest::PrivateBus;
using storetest::makeTag;

// Gives a local time on the one day the tests live in, 13 May 2024, so that a clock reading can be
// set against deadline strings such as "2024-05-13 10:00". For example, 9h, 59min, 59s, 999ms is
// one millisecond short of that deadline.
LocalDateTime onTheThirteenth(hours hour, minutes minute, seconds second,
                              milliseconds millisecond = 0ms) {
    return LocalDateTime{local_days{2024y / May / 13}} + hour + minute + second + millisecond;
}

// Lets events run until `holds`; false if it never did. The limit only stops a broken test from
// hanging: nothing here is timed.
bool pumpUntil(const std::function<bool()>& holds) {
    const QDeadlineTimer patience(30s);
    // The condition is tested before any event runs and again before the time limit, so one that
    // already holds returns true at once.
    while (!holds()) {
        if (patience.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Makes a pending task with no description. Where a test puts two such tasks in one tag it gives
// the second another createdAt, because the id of a task without a uid is the tag's key followed
// by createdAt.
std::shared_ptr<TaskModel> task(std::string title, std::string deadline,
                                std::string createdAt = "2024-05-01 09:00:00.000") {
    return std::make_shared<TaskModel>(std::move(title), std::move(deadline), "none",
                                       std::move(createdAt), false);
}

// The task edited to a new deadline: a new object in its place, as the editor makes.
std::shared_ptr<TaskModel> withDeadline(const TaskModel& task, std::string deadline) {
    // createdAt is kept, so the edited task still has the same id and differs in its deadline
    // alone. That pair is what decides whether it counts as announced.
    return std::make_shared<TaskModel>(task.title, std::move(deadline), task.description,
                                       task.createdAt, task.isDone);
}

// Fixture that joins the store, a private bus, a fake service and a driven clock. Members are
// destroyed in reverse order, so the notifications go before the window they were given, and the
// service before its bus.
class DeadlineNotificationsTest : public storetest::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A fatal failure here leaves SetUp before a service is started, and the test body is then
        // skipped. TearDown still runs and copes, since resetting empty pointers does nothing.
        ASSERT_FALSE(bus_.address().isEmpty()) << "dbus-daemon did not start";
        startService();
    }

    void TearDown() override {
        // The notifications end first, while the service they talk to and the store they read are
        // still there.
        stop();
        service_.reset();
        StoreTest::TearDown();
    }

    // Replaces the running service. The new object has received nothing, so shown() starts again
    // from zero after this call.
    void startService(QStringList capabilities = {QStringLiteral("body"),
                                                  QStringLiteral("body-markup"),
                                                  QStringLiteral("actions")}) {
        // The name is free only once the one before has gone.
        service_.reset();
        // The counter is shared with start(), which gives every connection of a test a name of its
        // own: the first service is "service1" and the first program "app2".
        service_ = std::make_unique<FakeNotificationService>(
            bus_.connect(QStringLiteral("service%1").arg(++connections_)), std::move(capabilities));
        ASSERT_TRUE(service_->isRegistered());
    }

    // Starts the notifications as the program does after its first frame.
    void start() {
        auto notifier = std::make_unique<FreedesktopNotifier>(
            bus_.connect(QStringLiteral("app%1").arg(++connections_)));
        // The raw pointer is taken before the move because DeadlineNotifications then owns the
        // notifier, and settleBus() needs the concrete type to ask whether calls are still open.
        notifier_ = notifier.get();
        notifications_ = std::make_unique<DeadlineNotifications>(window_, std::move(notifier));
        // Starting finishes on the event loop, not in the constructor. The settling after it lets
        // a summary sent at the start arrive, so a test can check shown() straight after start().
        ASSERT_TRUE(pumpUntil([&] { return notifications_->isRunning(); }));
        settleBus();
    }

    // Ends them as the end of the process does.
    void stop() {
        notifications_.reset();
        // The notifier died with its owner. Clearing the pointer lets advance() be called while
        // the notifications are stopped, as settleBus() tests it before use.
        notifier_ = nullptr;
    }

    // Ends them, and starts them again on what the box file of announced deadlines holds.
    void restart() {
        // The order matters: the notifications must be gone before the box is closed under them,
        // and the close must have finished before start() opens it again. Calling this when
        // already stopped is harmless.
        stop();
        storetest::settle();
        waitOnEventLoop(zorv::Zorv().box<zorv::Value>("announceddeadlines").close());
        start();
    }

    void advance(milliseconds step) {
        clock_.advance(step);
        settleBus();
    }

    // Until every call to the service has been answered and what followed has run.
    void settleBus() {
        // Due checks must run first and send their calls. Otherwise the wait below could end at
        // once because nothing had been asked yet.
        storetest::settle();
        ASSERT_TRUE(pumpUntil([&] { return !notifier_ || !notifier_->isWaitingForTheService(); }));
        storetest::settle();
    }

    // Counts what the present service has received, not what earlier services of the same test
    // did.
    std::size_t shown() const { return service_->received().size(); }
    // Needs at least one notification, so tests assert the count before they read it.
    const FakeNotificationService::Received& last() const { return service_->received().back(); }

    // Half a minute before 10:00 and off the whole second. One advance(1min) gives 10:00:30.300,
    // just past the deadline most tests use.
    ManualClock clock_{onTheThirteenth(9h, 59min, 30s, 300ms)};
    // Declared after the clock it refers to, so it is destroyed before that clock.
    ScopedAppClock clockInPlace_{clock_};
    PrivateBus bus_;
    int connections_ = 0;
    std::unique_ptr<FakeNotificationService> service_;
    QWidget window_;
    // Not owned: it points into notifications_ and is null whenever those are stopped.
    FreedesktopNotifier* notifier_ = nullptr;
    std::unique_ptr<DeadlineNotifications> notifications_;
};

TEST_F(DeadlineNotificationsTest, ADeadlineIsAnnouncedWithinASecondOfItsMinuteStartingAndOnce) {
    // Whatever the phase of the checks against the minute.
    for (const milliseconds phase : {0ms, 300ms, 999ms}) {
        SCOPED_TRACE(phase.count());
        // Puts the clock back from about 10:10 to 09:59:30 for the next round. The notifications
        // are stopped at that point.
        clock_.setNow(onTheThirteenth(9h, 59min, 30s, phase));
        // A different createdAt for each phase, ending in .0, .300 or .999, gives each round's
        // task its own id, so the record of an earlier round cannot silence it.
        const std::string createdAt = "2024-05-01 09:00:00." + std::to_string(phase.count());
        addTag(makeTag("Work",
                       {task("Send the report\nwith the figures", "2024-05-13 10:00", createdAt)}));
        // The service lives through all three rounds, so the counts are compared with what it had
        // at the start of the round.
        const std::size_t before = shown();
        start();
        EXPECT_EQ(shown(), before) << "nothing had passed at the start";

        // Moves to one millisecond before 10:00 whatever the phase: with 300ms the step is
        // 29,699ms. The next second ends at 10:00:00.999, so the announcement has less than a
        // second to come.
        advance(duration_cast<milliseconds>(onTheThirteenth(9h, 59min, 59s, 999ms) - clock_.now()));
        EXPECT_EQ(shown(), before) << "announced before the deadline";
        advance(1000ms);
        ASSERT_EQ(shown(), before + 1) << "not announced within a second";
        // The title has two lines and the summary carries the first alone.
        EXPECT_EQ(plain(last().summary), "Deadline: Send the report");
        EXPECT_TRUE(plain(last().body).contains("Work")) << plain(last().body).toStdString();
        EXPECT_TRUE(last().body.contains("2024-05-13 10:00")) << last().body.toStdString();
        EXPECT_TRUE(last().actions.contains("default"));
        EXPECT_EQ(last().appName, "Zephron");
        EXPECT_EQ(last().hints.value("desktop-entry").toString(), "org.zephron.Zephron");

        advance(10min);
        EXPECT_EQ(shown(), before + 1) << "announced twice";
        stop();
        // Leaves the store empty, so the next round's tag is again the one at position 0.
        Boxes::getTags().getAt(0)->deleteFromBox();
        storetest::settle();
    }
}

TEST_F(DeadlineNotificationsTest, EachDeadlineOfSeveralTagsComesInItsOwnMinute) {
    addTag(makeTag("Work", {task("Report", "2024-05-13 10:00"),
                            task("Call", "2024-05-13 10:02", "2024-05-01 09:00:01.000")}));
    addTag(makeTag("Home", {task("Plants", "2024-05-13 10:01")}));
    start();
    QStringList order;
    // The checks fall at 10:00:30, 10:01:30, 10:02:30 and 10:03:30. The running totals show one
    // arrival in each of the first three minutes and none in the fourth.
    for (int minute = 0; minute < 4; ++minute) {
        advance(1min);
        order << QString::number(shown());
    }
    EXPECT_EQ(order.join(' '), "1 2 3 3");
    // Second by deadline, although its tag was stored after both tasks of the other one.
    EXPECT_EQ(plain(service_->received()[1].summary), "Deadline: Plants");
    EXPECT_TRUE(service_->received()[1].body.contains("Home"));
}

TEST_F(DeadlineNotificationsTest, ATaskAddedWhileRunningIsAnnouncedAtItsOwnDeadline) {
    addTag(makeTag("Work", {task("Report", "2024-05-13 10:30")}));
    start();
    // Earlier than every deadline known so far.
    addTag(makeTag("Home", {task("Plants", "2024-05-13 10:00", "2024-05-13 09:59:30.300")}));
    // Reaches 10:00:30.300. Waiting just for the 10:30 deadline known at the start would miss this
    // task.
    advance(1min);
    ASSERT_EQ(shown(), 1u);
    EXPECT_EQ(plain(last().summary), "Deadline: Plants");
}

TEST_F(DeadlineNotificationsTest, ADoneTaskIsNeverAnnounced) {
    // Done before the start, in contrast to the second task, which is marked done while the
    // notifications run.
    auto done = std::make_shared<TaskModel>("Done already", "none", "none",
                                            "2024-05-01 09:00:00.000", true);
    addTag(makeTag(
        "Work", {done, task("Finished in time", "2024-05-13 10:00", "2024-05-01 09:00:01.000")}));
    start();
    // Marked done before its deadline, while the checks run.
    auto tag = Boxes::getTags().getAt(0);
    const auto pending = tag->tasks[1];
    // A new object takes the old one's place, with its deadline set to "none" as well as the done
    // mark. The tag's pendingCount is brought to zero to agree with its tasks.
    tag->tasks[1] = std::make_shared<TaskModel>(pending->title, "none", pending->description,
                                                pending->createdAt, true);
    tag->pendingCount = 0;
    tag->save();
    storetest::settle();
    advance(5min);
    EXPECT_EQ(shown(), 0u);
}

TEST_F(DeadlineNotificationsTest, DeadlinesMissedWhileClosedComeInOneSummaryAndNotAgain) {
    addTag(makeTag("Work", {task("Report", "2024-05-12 17:00"),
                            task("Later", "2024-05-13 10:00", "2024-05-01 09:00:01.000")}));
    addTag(makeTag("Home", {task("Plants", "2024-05-13 08:30")}));
    // At 09:59:30 two of the three deadlines have passed. They share one notification, while the
    // one at 10:00 is left to arrive by itself.
    start();
    ASSERT_EQ(shown(), 1u);
    EXPECT_EQ(last().summary, "2 deadlines passed without a notification");
    EXPECT_EQ(plain(last().body),
              "Report (Work), due 2024-05-12 17:00\nPlants (Home), due 2024-05-13 08:30");
    EXPECT_TRUE(last().actions.contains("default"));

    // The clock has not moved, so the same two deadlines are still in the past and just the stored
    // record keeps them quiet.
    restart();
    EXPECT_EQ(shown(), 1u) << "announced again after a restart";
    advance(1min);
    ASSERT_EQ(shown(), 2u);
    EXPECT_EQ(plain(last().summary), "Deadline: Later");
    restart();
    advance(1min);
    EXPECT_EQ(shown(), 2u) << "announced again after a restart";
}

// The task `title` with a reminder `before` minutes before its deadline, as the form makes it.
std::shared_ptr<TaskModel> remindedTask(std::string title, std::string deadline, int before) {
    // Starts from the fields of an ordinary task, so whatever is not set below keeps the value the
    // plain constructor gives.
    TaskModel::Fields fields = task(std::move(title), std::move(deadline))->fields();
    // Read from fields.title because the parameter has been moved from. The uid follows the title,
    // so tasks in one test need different titles; they share one createdAt.
    fields.uid = "uid-" + fields.title;
    fields.remindBefore = before;
    return std::make_shared<TaskModel>(std::move(fields));
}

TEST_F(DeadlineNotificationsTest, AReminderComesItsMinutesBeforeTheDeadlineAndOnlyOnce) {
    // With 60 minutes each, Rent is reminded at 10:00 and Gas at 09:15. Gas's time is already past
    // at the start but its deadline is not, so it comes as a reminder and not in a summary of
    // missed deadlines.
    addTag(makeTag("Home", {remindedTask("Rent", "2024-05-13 11:00", 60),
                            remindedTask("Gas", "2024-05-13 10:15", 60)}));
    start();
    ASSERT_EQ(shown(), 1u) << "a reminder whose time passed comes at once";
    EXPECT_EQ(plain(last().summary), "Reminder: Gas");
    EXPECT_TRUE(last().body.contains("Due 2024-05-13 10:15")) << last().body.toStdString();

    advance(duration_cast<milliseconds>(onTheThirteenth(9h, 59min, 59s, 999ms) - clock_.now()));
    EXPECT_EQ(shown(), 1u) << "reminded before its time";
    advance(1000ms);
    ASSERT_EQ(shown(), 2u);
    EXPECT_EQ(plain(last().summary), "Reminder: Rent");
    EXPECT_TRUE(last().body.contains("Due 2024-05-13 11:00")) << last().body.toStdString();

    // Goes to 11:30, beyond both deadlines. A task that was reminded gets no second notification
    // when its deadline comes, nor a place in the summary after a restart.
    advance(90min);
    restart();
    advance(1min);
    EXPECT_EQ(shown(), 2u) << "announced again at the deadline or after a restart";
}

TEST_F(DeadlineNotificationsTest, WhatWasAnnouncedBeforeTasksHadIdentifiersIsNotAnnouncedAgain) {
    auto report = task("Report", "2024-05-12 17:00", "2024-05-01 09:00:00.000");
    addTag(makeTag("Work", {report}));
    // The older form of the id: the tag's key, a space and createdAt. The record stored under it
    // holds the id and the deadline that was announced.
    const std::string legacyId =
        Boxes::getTags().getAt(0)->key()->toString() + " 2024-05-01 09:00:00.000";
    auto announced = waitOnEventLoop(AnnouncedDeadlines::open());
    waitOnEventLoop(announced.put(legacyId, zorv::StringList{legacyId, "2024-05-12 17:00"}));
    // The identifier the first start gives it.
    auto tag = Boxes::getTags().getAt(0);
    // The task gains a uid after the record was made, so the start has to find the record by the
    // older id. Otherwise this deadline of the day before would come in a summary.
    TaskModel::Fields identified = tag->tasks[0]->fields();
    identified.uid = "uid-report";
    tag->tasks[0] = std::make_shared<TaskModel>(std::move(identified));
    tag->save();
    storetest::settle();

    start();
    advance(1min);
    EXPECT_EQ(shown(), 0u);
}

TEST_F(DeadlineNotificationsTest,
       ManyDeadlinesComingTogetherAreOneNotificationAndAFewEachTheirOwn) {
    std::vector<std::shared_ptr<TaskModel>> tasks;
    for (int i = 0; i < 5000; ++i) {
        // Adding 100000 keeps the fraction at six digits, from 100000 to 104999, so the creation
        // times are distinct and sort as text in the order of the tasks.
        tasks.push_back(task("Task " + std::to_string(i), "2024-05-13 10:00",
                             "2024-05-01 09:00:00." + std::to_string(100000 + i)));
    }
    for (int i = 0; i < 3; ++i) {
        tasks.push_back(task("Call " + std::to_string(i), "2024-05-13 10:01",
                             "2024-05-02 09:00:00." + std::to_string(100 + i)));
    }
    addTag(makeTag("Work", std::move(tasks)));
    start();
    advance(1min);
    ASSERT_EQ(shown(), 1u);
    EXPECT_EQ(last().summary, "5000 deadlines have come");
    EXPECT_TRUE(plain(last().body).startsWith("Task 0 (Work), due 2024-05-13 10:00\n"))
        << plain(last().body).toStdString();
    // Five tasks are named and the rest counted: 5000 - 5 = 4995.
    EXPECT_TRUE(last().body.endsWith("\nand 4995 more")) << last().body.toStdString();
    EXPECT_TRUE(last().actions.contains("default"));

    advance(1min);
    // One notification for the 5000 and three for the calls make four.
    ASSERT_EQ(shown(), 4u) << "a few together come one by one";
    EXPECT_EQ(plain(last().summary), "Deadline: Call 2");
    restart();
    advance(1min);
    EXPECT_EQ(shown(), 4u) << "announced again after a restart";
}

TEST_F(DeadlineNotificationsTest, ATaskEditedToANewDeadlineIsAnnouncedAgain) {
    addTag(makeTag("Work", {task("Report", "2024-05-13 10:00")}));
    start();
    advance(1min);
    ASSERT_EQ(shown(), 1u);

    auto tag = Boxes::getTags().getAt(0);
    // The old deadline stays recorded as announced; the new one does not match it, so the task
    // becomes due again at 10:30.
    tag->tasks[0] = withDeadline(*tag->tasks[0], "2024-05-13 10:30");
    tag->save();
    storetest::settle();
    // To 10:20:30, and with the next step to 10:30:30, on either side of the new deadline.
    advance(20min);
    EXPECT_EQ(shown(), 1u) << "announced before the new deadline";
    advance(10min);
    ASSERT_EQ(shown(), 2u);
    EXPECT_TRUE(last().body.contains("2024-05-13 10:30"));

    // Edited again while closed: in the summary at the next start.
    stop();
    tag->tasks[0] = withDeadline(*tag->tasks[0], "2024-05-13 10:35");
    tag->save();
    // Nothing is running while the clock passes 10:35, so the deadline is found at the next start
    // and comes as a summary of one, worded in the singular.
    advance(10min);
    restart();
    ASSERT_EQ(shown(), 3u);
    EXPECT_EQ(last().summary, "A deadline passed without a notification");
}

TEST_F(DeadlineNotificationsTest, WithoutAServiceNothingFailsAndNothingIsLost) {
    // Nobody owns the service's name on the bus now, yet start() must still reach its running
    // state.
    service_.reset();
    addTag(makeTag("Work", {task("Report", "2024-05-12 17:00"),
                            task("Later", "2024-05-13 10:00", "2024-05-01 09:00:01.000")}));
    start();
    advance(5min);
    EXPECT_TRUE(Boxes::getTags().isOpen());
    // A deadline is recorded once its notification has been taken, not when it is tried. An empty
    // box is what lets the next start tell both.
    EXPECT_EQ(zorv::Zorv().box<zorv::Value>("announceddeadlines").length(), 0u);

    // The service is back at the next start: both are told, once.
    startService();
    restart();
    // It is now 10:04:30, so the deadline that came while there was no service counts as missed
    // too.
    ASSERT_EQ(shown(), 1u);
    EXPECT_EQ(last().summary, "2 deadlines passed without a notification");
    advance(5min);
    EXPECT_EQ(shown(), 1u);
}

TEST_F(DeadlineNotificationsTest, AServiceThatRefusesIsNotAskedAgainInTheSameRun) {
    service_->refuse();
    addTag(makeTag("Work", {task("Report", "2024-05-12 17:00"),
                            task("Later", "2024-05-13 10:00", "2024-05-01 09:00:01.000")}));
    start();
    advance(5min);
    // Report is tried at the start and Later at 10:00. The checks in the minutes after that do not
    // try either again.
    EXPECT_EQ(service_->asked(), 2) << "the summary and the arrival, once each";

    // A fresh service takes the refusing one's place. The refusals left no record, so both
    // deadlines are still to be told.
    startService();
    restart();
    ASSERT_EQ(shown(), 1u) << "both are told at the next start";
    EXPECT_EQ(last().summary, "2 deadlines passed without a notification");
}

TEST_F(DeadlineNotificationsTest, ClickingANotificationBringsTheWindowForward) {
    addTag(makeTag("Work", {task("Report", "2024-05-13 10:00")}));
    // Maximized before it is minimized, so that the test can tell restoring the former state from
    // showing the window at its normal size.
    window_.showMaximized();
    start();
    advance(1min);
    ASSERT_EQ(shown(), 1u);
    window_.showMinimized();
    ASSERT_TRUE(window_.isMinimized());

    service_->click(last().id);
    // The click travels over the bus as a signal, so the window changes some events later.
    EXPECT_TRUE(pumpUntil([&] { return !window_.isMinimized() && window_.isActiveWindow(); }));
    EXPECT_TRUE(window_.windowState() & Qt::WindowMaximized) << "it comes back as it was";
}

TEST_F(DeadlineNotificationsTest, OnlyAClickOnThisProgramsNotificationCounts) {
    // A notifier used directly, without start(), so the clicks can be counted apart from any
    // window.
    FreedesktopNotifier notifier(bus_.connect(QStringLiteral("clicks")));
    int clicks = 0;
    notifier.onClicked([&] { ++clicks; });
    // Empty until the answer comes, which keeps "not answered yet" apart from "refused".
    std::optional<bool> delivered;
    notifier.show({QStringLiteral("Deadline: Report"), QString()},
                  [&](bool taken) { delivered = taken; });
    ASSERT_TRUE(pumpUntil([&] { return delivered.has_value(); }));
    ASSERT_TRUE(*delivered);
    const uint ours = last().id;

    service_->click(ours + 100);  // another program's
    // The right notification but another action, which must not count as a click on it.
    service_->click(ours, QStringLiteral("snooze"));
    service_->click(ours);
    ASSERT_TRUE(pumpUntil([&] { return clicks > 0; }));
    // Signals arrive in the order sent: the two before were seen and ignored.
    EXPECT_EQ(clicks, 1);
}

// Whether the service announces the body-markup capability, and the body it should then receive
// for the same text.
struct MarkupCase {
    bool serviceReadsMarkup;
    const char* body;
};

TEST_F(DeadlineNotificationsTest, TextShowsAsTypedWhetherOrNotTheServiceReadsMarkup) {
    // The tag name "R&D <b>" is escaped for a service that reads markup and sent as typed to one
    // that does not. plain() leaves the entities as they are, so the comparison sees the escaping.
    for (const MarkupCase& markup :
         {MarkupCase{true, "Tag: R&amp;D &lt;b&gt;\nDue 2024-05-13 10:00"},
          MarkupCase{false, "Tag: R&D <b>\nDue 2024-05-13 10:00"}}) {
        SCOPED_TRACE(markup.serviceReadsMarkup);
        startService(markup.serviceReadsMarkup ? QStringList{QStringLiteral("body-markup")}
                                               : QStringList{QStringLiteral("body")});
        FreedesktopNotifier notifier(bus_.connect(QStringLiteral("markup%1").arg(++connections_)));
        notifier.show(arrivedNotification({.taskId = "0 x",
                                           .deadline = "2024-05-13 10:00",
                                           .title = "A <i>",
                                           .tagName = "R&D <b>"}),
                      [](bool) {});
        ASSERT_TRUE(pumpUntil([&] { return !notifier.isWaitingForTheService(); }));
        // Each round has a new service, so the count is one both times.
        ASSERT_EQ(shown(), 1u);
        // The summary is not escaped in either case; the capability concerns the body alone.
        EXPECT_EQ(plain(last().summary), "Deadline: A <i>");
        EXPECT_EQ(plain(last().body), markup.body);
    }
}

TEST(NotificationTexts, ASummaryOfManyNamesTheFirstFiveAndCountsTheRest) {
    std::vector<PendingDeadline> missed;
    for (int i = 1; i <= 7; ++i) {
        // The single digit i completes the day, giving 2024-05-11 to 2024-05-17, so it must stay
        // below 10.
        missed.push_back({.taskId = std::to_string(i),
                          .deadline = "2024-05-1" + std::to_string(i) + " 08:00",
                          .title = "Task " + std::to_string(i),
                          .tagName = "Tag"});
    }
    const DesktopNotification summary = missedNotification(missed);
    EXPECT_EQ(summary.summary, "7 deadlines passed without a notification");
    const QStringList lines = summary.body.split('\n');
    // Five named deadlines and one line for the other two make six.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(plain(lines[0]), "Task 1 (Tag), due 2024-05-11 08:00");
    EXPECT_EQ(lines[5], "and 2 more");
}

TEST(NotificationTexts, ALongTitleIsCutToOneLine) {
    const std::string title(200, 'x');
    const DesktopNotification arrived = arrivedNotification({.taskId = "0 x",
                                                             .deadline = "2024-05-13 10:00",
                                                             .title = title + "\nmore",
                                                             .tagName = "Tag"});
    // The 80 characters after the prefix include the ellipsis, so 79 of the 200 letters remain.
    // The second line of the title is dropped.
    EXPECT_EQ(plain(arrived.summary).size(), QStringLiteral("Deadline: ").size() + 80);
    EXPECT_TRUE(plain(arrived.summary).endsWith(QChar(0x2026)));
}

TEST(TrayNotifier, WithoutATrayNothingIsShownAndNothingFails) {
    // The headless platform has no system tray.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    TrayNotifier notifier;
    std::optional<bool> delivered;
    notifier.show({QStringLiteral("Deadline: Report"), QString()},
                  [&](bool taken) { delivered = taken; });
    // The answer comes from the event loop after show() has returned, so a caller can finish its
    // own work before the callback runs.
    EXPECT_FALSE(delivered.has_value()) << "told from inside show()";
    ASSERT_TRUE(pumpUntil([&] { return delivered.has_value(); }));
    EXPECT_FALSE(*delivered);
}

}  // namespace
}  // namespace zephron
