#pragma once
// The quick reminder: the wide panel of the home page's middle row. It shows one unfinished task
// at a time, typing out its title and description letter by letter over one second, with a strip
// naming its tag, when it was made and its deadline; every five seconds it moves on to the next
// task of its candidates (shuffled once, then in turn, starting over after the last). Without
// candidates it types "No Tasks". The candidates are fixed when the panel is made; the title and
// description are read from the task at every paint.

#include <QFont>
#include <QPainterPath>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "features/home/ui/home_page_state.h"
#include "uikit/accessibility.h"
#include "uikit/animation.h"
#include "uikit/app_clock.h"
#include "uikit/clip_shape.h"

namespace zephron {

// The right 99 % of the box with its right corners rounded (radius 70).
class RightClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

// The box with its left end slanted: (0, h), (w, h), (w, 0), (0.1·w, 0).
class CornerClipper final : public ClipShape {
  public:
    QPainterPath clip(const QSizeF& size) const override;
};

class QuickReminder final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    static constexpr std::chrono::milliseconds kTypingDuration{1000};
    static constexpr std::chrono::milliseconds kPeriod{5000};

    // Shuffles the candidates with the program's random source, shows the first and starts
    // typing it; the five-second timer runs from now.
    explicit QuickReminder(std::optional<ReminderTasks> reminderTasks, QWidget* parent = nullptr);

    // The heading's size: 25, or 20 on low windows.
    void setHeadingSize(int pixelSize);

    // The task line as shown now: the typed part of the title followed by "_", or the typed part
    // of "No Tasks".
    QString taskLine() const;
    // The description line as shown now: the typed part followed by "_"; empty for a task
    // without description and without candidates.
    QString descriptionLine() const;
    // The information strip's text; empty without candidates.
    QString infoText() const;

    // The candidates in the order they are shown, and the one shown now.
    const ReminderTasks& tasks() const { return _tasks; }
    std::size_t position() const { return _position; }
    bool isTyping() const { return _animationController.isRunning(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // A whole number run from 0 to `end` over the typing, rounded to the nearest at each moment.
    struct IntegerRun {
        int end = 0;
        int at(double progress) const;
    };

    // Moves on to the next candidate and types it.
    void tick();
    // Sets the typing runs and the strip for the task at _position.
    void refresh();
    // Works out the places of the lines and the strip for the current size and strip text.
    void layOut();
    void nameForAssistiveTechnology();

    ReminderTasks _tasks;
    std::size_t _position = 0;
    Animation _animationController;
    IntegerRun _aniimationTask;
    IntegerRun _aniimationTaskDes;
    std::optional<QString> _infoTag;
    std::optional<QString> _infoEdited;
    std::optional<QString> _infoDeadline;
    std::unique_ptr<RunningTimer> _timer;

    QFont headingFont_;
    QPainterPath border_;
    QRectF headingRect_;
    QRectF taskRect_;
    QRectF descriptionRect_;
    QPainterPath stripPath_;
    QRectF stripRect_;
    QString stripText_;  // the information text as it fits the strip
};

}  // namespace zephron
