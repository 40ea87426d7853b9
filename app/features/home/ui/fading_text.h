#pragma once
// One line of text that fades out at its end when it is wider than its box, instead of being
// cut with an ellipsis: the greeting and the headings of the home page. Assistive technology
// reads it as a label.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include "shell/accessibility.h"

namespace zephron {

class FadingText final : public QWidget, public AccessibleRole {
    Q_OBJECT
  public:
    // `alignment` places the text horizontally while it fits; an overflowing text starts at the
    // left edge. The text is always centred vertically.
    FadingText(const QFont& font, const QColor& colour, Qt::Alignment alignment,
               QWidget* parent = nullptr);

    // Repaints only when the text changes.
    void setText(const QString& text);
    const QString& text() const { return text_; }
    bool overflows() const;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString text_;
    QColor colour_;
    Qt::Alignment alignment_;
};

}  // namespace zephron
