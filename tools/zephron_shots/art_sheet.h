#pragma once
// The artwork review sheet, drawn by artgen's sheet mode from the pictures exactly as the
// application ships them in its resources.

#include <QString>

namespace zephron::shots {

// Copies the resource pictures under `workDir`/assets and has the artgen next to this program
// lay them out into `outFile`. Returns an empty text, or what went wrong.
QString writeArtSheet(const QString& workDir, const QString& outFile);

}  // namespace zephron::shots
