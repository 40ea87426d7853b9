#pragma once
// The probe the screen benchmarks stop at: the moment a widget has been painted, that is, what
// the user sees is on screen.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <chrono>

namespace zephron::bench {

// Counts the paints of the widgets it is installed on.
class PaintCounter final : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Lets events run until `counter` has counted a paint after `before`.
inline void paintedAfter(const PaintCounter& counter, int before) {
    while (counter.paints <= before) QCoreApplication::processEvents();
}

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace zephron::bench
