#pragma once
// One line of text that fades out at its end when it is wider than its room, instead of being
// cut with an ellipsis: the greeting and the headings of the home page. Its room ends at the
// widget's right edge, or earlier where something stands beside it (the window buttons beside the
// greeting). Line breaks in its text show as spaces. Assistive technology reads it as a label.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <limits>

#include "uikit/accessibility.h"

namespace zephron {

class FadingText final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    // `alignment` places the text horizontally in the widget; a text wider than the widget
    // starts at its left edge. The text is always centred vertically.
    FadingText(const QFont& font, const QColor& colour, Qt::Alignment alignment,
               QWidget* parent = nullptr);

    // Repaints only when the text changes.
    void setText(const QString& text);
    const QString& text() const { return text_; }

    // Ends the text's room at `right`, in this widget's coordinates, without moving the text:
    // a text reaching past it fades out before it, and nothing is drawn beyond it.
    void setRoomEnd(int right);
    // The text, where it is placed, reaches past the end of its room.
    bool overflows() const;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Where the text starts and how wide it is.
    qreal textLeft() const;
    qreal textWidth() const;
    qreal roomEnd() const;

    QString text_;
    QColor colour_;
    Qt::Alignment alignment_;
    int roomEnd_ = std::numeric_limits<int>::max();
};

}  // namespace zephron
