#pragma once
// Texts shown on one line (tag names, the reminder's task and description and its information
// strip, the entries of the manage-space lists): their line breaks show as spaces.

#include <QString>

namespace zephron {

QString oneLine(QString text);

}  // namespace zephron
