#pragma once
// Texts the home page shows on one line (tag names, the reminder's task and description, its
// information strip): their line breaks show as spaces.

#include <QString>

namespace zephron {

QString oneLine(QString text);

}  // namespace zephron
