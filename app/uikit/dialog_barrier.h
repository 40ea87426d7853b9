#pragma once
// The dimmed layer a modal dialog sits on, inside the window. It covers everything beneath, keeps
// the dialog centred as either of them changes size, and holds the keyboard: Tab and Shift+Tab
// cycle through the dialog's controls only, and Escape or a click outside the dialog dismisses
// it. It goes away with its dialog, whichever way the dialog closes, and gives the focus back to
// where it was before the dialog opened.
//
// Input is taken once (uikit/input_guard.h): a click on the barrier within the double-click
// interval after it opened (the second click of the double-click that opened the dialog), or one
// the guard refuses, dismisses nothing; so does a held Escape, or an Escape right after the one
// that closed the dialog above.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "uikit/input_guard.h"
#include "uikit/navigator.h"

namespace zephron {

class DialogBarrier final : public QWidget {
    Q_OBJECT
  public:
    // 54 % black.
    static constexpr QColor kColour{0, 0, 0, 138};

    DialogBarrier(std::unique_ptr<QWidget> dialog, QWidget* parent);

    // Shows the barrier and its dialog on top and moves the keyboard focus into the dialog.
    void open();
    QWidget* dialog() const { return dialog_; }
    // The dialog is shown and has not closed yet.
    bool isOpen() const { return dialog_ && !closing_; }
    // Closes the dialog from outside it, as a click on the barrier does.
    void dismiss();
    // Gives the keyboard focus to the dialog: to its control that had it last, or to the dialog.
    void takeFocus();
    // Moves the focus to the next (or previous) of the dialog's controls, and of the navigator's
    // floating widget, as Tab (or Shift+Tab) does, round in a circle.
    bool moveFocus(bool next);

  signals:
    void finished(Navigator::DialogEnding ending);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Sizes the dialog to what it asks for (its size hint, else its size) and centres it.
    void fitDialog();
    void centreDialog();
    bool isOutsideDialog(QPoint point) const;
    void dialogClosed();

    QPointer<QWidget> dialog_;
    QPointer<QWidget> focusBefore_;
    InputMoment openedAt_;
    bool pressedOutside_ = false;
    bool dismissed_ = false;
    bool closing_ = false;
};

}  // namespace zephron
