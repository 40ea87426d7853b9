#pragma once
// The dimmed layer a modal dialog sits on, inside the window. It covers the screen beneath,
// keeps the dialog centred, and closes the dialog when clicked outside it. It goes away with
// its dialog, whichever way the dialog closes.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace zephron {

class DialogBarrier final : public QWidget {
    Q_OBJECT
  public:
    // 54 % black.
    static constexpr QColor kColour{0, 0, 0, 138};

    DialogBarrier(std::unique_ptr<QWidget> dialog, QWidget* parent);

    QWidget* dialog() const { return dialog_; }
    // Closes the dialog as its own close would; the barrier follows.
    void dismiss();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void centreDialog();
    bool isOutsideDialog(QPoint point) const;

    QPointer<QWidget> dialog_;
    bool pressedOutside_ = false;
};

}  // namespace zephron
