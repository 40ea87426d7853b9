#pragma once
// Putting text into an input as a user does: a whole character typed at once (an emoji comes from
// the keyboard or an emoji picker in one piece, unlike QTest::keyClicks, which sends the halves of
// a surrogate pair one by one), and a paste through the clipboard.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace zephron::textentry {

inline void typeCharacter(QWidget* input, const QString& character) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(input, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(input, &release);
}

inline void paste(QWidget* input, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
}

// The line breaks a paste may bring, each with its name.
struct LineBreak {
    const char* name;
    QString text;
};
inline const LineBreak kLineBreaks[] = {
    {"LF", QStringLiteral("\n")},
    {"CRLF", QStringLiteral("\r\n")},
    {"CR", QStringLiteral("\r")},
    {"line separator", QString(QChar::LineSeparator)},
    {"paragraph separator", QString(QChar::ParagraphSeparator)},
};

}  // namespace zephron::textentry
