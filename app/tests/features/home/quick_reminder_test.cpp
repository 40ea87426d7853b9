/*
 * Drives a QuickReminder through a hand-wound clock and checks what it shows at exact moments. The
 * reminder shuffles its tasks, types the title and description of the current one within a second,
 * and moves to the next every five seconds, starting over after the last. The fixture installs the
 * clock and seeds the random source before a test body builds its reminder; from then on the
 * display changes because a test advances the clock. Expected texts are therefore exact, with no
 * real waiting.
 */
#include "features/home/ui/quick_reminder.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <memory>

#include "plain_text.h"
#include "uikit/manual_clock.h"
#include "uikit/random_source.h"

namespace zephron {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<TaskModel> task(std::string title, std::string description = "none",
                                std::string deadline = "none",
                                std::string createdAt = "2024-05-01 09:00:00.000") {
    return std::make_shared<TaskModel>(std::move(title), std::move(deadline),
                                       std::move(description), std::move(createdAt), false);
}

std::shared_ptr<TagModel> tag(std::string name) {
    return std::make_shared<TagModel>(std::vector<std::shared_ptr<TaskModel>>{},
                                      "assets/rath_glow.png", "assets/rath_border.png",
                                      "2024-05-01 09:00:00.000", std::move(name), 0);
}

class QuickReminderTest : public ::testing::Test {
  protected:
    // Runs before each test body, so a reminder built there shuffles from a known seed whatever
    // ran earlier in the process.
    QuickReminderTest() { seedRandomSource(12); }

    // The starting date does not matter here: the tests measure elapsed time, and the dates on
    // show come from the tasks.
    ManualClock clock_{LocalDateTime{}};
    // Declared after clock_, so it is built when the clock exists and is destroyed before the
    // clock is.
    ScopedAppClock inPlace_{clock_};
};

TEST_F(QuickReminderTest, TypesTitleAndDescriptionTogetherInOneSecond) {
    // The two lengths differ, eight and four characters, so a shared typing speed per character
    // would show up as a wrong description line.
    const QuickReminder reminder(ReminderTasks{{task("12345678", "abcd"), tag("t")}});
    const struct {
        std::chrono::milliseconds at;  // since the start
        const char* taskLine;
        const char* descriptionLine;
    } moments[] = {
        {0ms, "_", "_"},
        {100ms, "1_", "_"},   // 8 × 0.1 = 0.8 → 1; 4 × 0.1 = 0.4 → 0
        {125ms, "1_", "a_"},  // 4 × 0.125 = 0.5 rounds up
        {500ms, "1234_", "ab_"},
        {990ms, "12345678_", "abcd_"},
        {1000ms, "12345678_", "abcd_"},
        {4999ms, "12345678_", "abcd_"},
    };
    std::chrono::milliseconds now{0};
    for (const auto& moment : moments) {
        // The table holds times since the start while advance() takes a step, so the difference is
        // passed: from 125 ms to 500 ms the clock moves by 375 ms.
        clock_.advance(moment.at - now);
        now = moment.at;
        SCOPED_TRACE(::testing::Message() << now.count() << " ms");
        EXPECT_EQ(reminder.taskLine(), moment.taskLine);
        EXPECT_EQ(reminder.descriptionLine(), moment.descriptionLine);
        // The text can be whole before the typing ends: at 990 ms, 8 × 0.99 = 7.92 already rounds
        // to 8, yet isTyping() turns false at 1000 ms.
        EXPECT_EQ(reminder.isTyping(), now < 1000ms);
    }
}

TEST_F(QuickReminderTest, MovesOnEveryFiveSecondsAndStartsOverAfterTheLast) {
    const auto work = tag("Work");
    const QuickReminder reminder(
        ReminderTasks{{task("one"), work}, {task("two"), work}, {task("three"), work}});
    // The expectations follow the reminder's own order, since the shuffle decides which of the
    // three tasks comes first.
    const ReminderTasks& order = reminder.tasks();
    ASSERT_EQ(order.size(), 3u);
    const auto titleAt = [&](std::size_t i) {
        return QString::fromStdString(order[i].first->title);
    };
    const std::size_t expected[] = {0, 1, 2, 0, 1};
    for (std::size_t tick = 0; tick < std::size(expected); ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_EQ(reminder.position(), expected[tick]);
        EXPECT_EQ(reminder.taskLine(), "_") << "each task is typed from the start";
        clock_.advance(1000ms);
        EXPECT_EQ(reminder.taskLine(), titleAt(expected[tick]) + "_");
        // With the 1000 ms above this makes one full period of five seconds, so the next pass
        // starts exactly when the next task does.
        clock_.advance(4000ms);
    }
}

TEST_F(QuickReminderTest, TheShuffleComesFromTheProgramsRandomSource) {
    ReminderTasks tasks;
    for (int i = 0; i < 8; ++i) tasks.emplace_back(task("task " + std::to_string(i)), tag("t"));
    // The same seed is set before each reminder, because the first shuffle has already moved the
    // random source on.
    seedRandomSource(3);
    const QuickReminder first(tasks);
    seedRandomSource(3);
    const QuickReminder again(tasks);
    EXPECT_EQ(first.tasks(), again.tasks());
    // Eight tasks have 40320 orders, so with a fair shuffle finding the original one by chance is
    // very unlikely.
    EXPECT_NE(first.tasks(), tasks) << "shuffled (8 tasks rarely keep their order)";
}

TEST_F(QuickReminderTest, TheStripNamesTheTagTheCreationToTheSecondAndTheDeadline) {
    const struct {
        std::string deadline;
        const char* strip;
    } cases[] = {
        {"2024-03-06 10:00",
         "Tag-Work and\nplay  /  Edited-2024-03-05 14:07:09  /  Deadline-2024-03-06 10:00"},
        {"none", "Tag-Work and\nplay  /  Edited-2024-03-05 14:07:09  /  Deadline-none"},
    };
    for (const auto& c : cases) {
        // The creation time carries microseconds, which the strip drops: 14:07:09.123456 shows as
        // 14:07:09. The deadline appears as it was stored, "none" included.
        const QuickReminder reminder(ReminderTasks{
            {task("t", "none", c.deadline, "2024-03-05 14:07:09.123456"), tag("Work and\nplay")}});
        // The strip is one line: the tag's line break shows as a space.
        EXPECT_EQ(plain(reminder.infoText()), QString::fromLatin1(c.strip).replace('\n', ' '));
    }
}

TEST_F(QuickReminderTest, ATaskWithoutDescriptionShowsAnEmptyDescriptionLine) {
    const QuickReminder reminder(ReminderTasks{{task("Call\nhome"), tag("t")}});
    // These are steps, not moments: the checks fall at 0, 500 and 1500 ms, so the line stays empty
    // before, during and after the typing, without even a cursor.
    for (auto step : {0ms, 500ms, 1000ms}) {
        clock_.advance(step);
        EXPECT_EQ(reminder.descriptionLine(), "");
    }
    EXPECT_EQ(reminder.taskLine(), "Call home_") << "one line";
}

TEST_F(QuickReminderTest, WithoutCandidatesItTypesNoTasksAgainEveryFiveSeconds) {
    const QuickReminder reminder(std::nullopt);
    EXPECT_EQ(reminder.taskLine(), "");
    clock_.advance(500ms);
    // "No Tasks" is typed at the same pace, half of its eight characters after half a second, but
    // without the cursor.
    EXPECT_EQ(reminder.taskLine(), "No T");
    clock_.advance(500ms);
    EXPECT_EQ(reminder.taskLine(), "No Tasks");
    EXPECT_EQ(reminder.descriptionLine(), "");
    EXPECT_EQ(reminder.infoText(), "");
    clock_.advance(4000ms);
    EXPECT_EQ(reminder.taskLine(), "") << "retyped";
    EXPECT_EQ(reminder.position(), 0u);
    clock_.advance(1000ms);
    EXPECT_EQ(reminder.taskLine(), "No Tasks");
}

TEST_F(QuickReminderTest, AssistiveTechnologyReadsTheWholeTaskWhileItIsTyped) {
    const QuickReminder reminder(
        ReminderTasks{{task("Water the plants", "The big ones", "2024-05-13 18:00"), tag("Home")}});
    // queryAccessibleInterface() takes a pointer to a non-const object, hence the cast; the
    // reminder is only read through it.
    QAccessibleInterface* shown =
        QAccessible::queryAccessibleInterface(const_cast<QuickReminder*>(&reminder));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::StaticText);
    // The clock has not moved yet, so the visible line is still a bare cursor while the accessible
    // name is complete.
    EXPECT_EQ(shown->text(QAccessible::Name), "Water the plants");
    EXPECT_EQ(
        plain(shown->text(QAccessible::Description)),
        "The big ones. Tag-Home  /  Edited-2024-05-01 09:00:00  /  Deadline-2024-05-13 18:00");

    const QuickReminder none(std::nullopt);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QuickReminder*>(&none))
                  ->text(QAccessible::Name),
              "No Tasks");
}

TEST_F(QuickReminderTest, ItsTimerAndTypingEndWithIt) {
    auto reminder = std::make_unique<QuickReminder>(ReminderTasks{{task("t"), tag("t")}});
    EXPECT_EQ(clock_.runningTimers(), 2u) << "the five-second timer and the typing";
    clock_.advance(1000ms);
    EXPECT_EQ(clock_.runningTimers(), 1u) << "typed: only the timer runs";
    // The reminder is destroyed while its five-second timer is still pending, as just one second
    // has passed; a timer left behind would be counted here.
    reminder.reset();
    EXPECT_EQ(clock_.runningTimers(), 0u);
}

}  // namespace
}  // namespace zephron
