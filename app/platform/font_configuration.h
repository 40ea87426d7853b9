#pragma once
// The platform's font configuration, read ahead of the toolkit's font database, which would
// otherwise read it on first use: on Linux that is fontconfig parsing its XML files, the longest
// step of the start after loading the libraries. Reading it needs no application object, so it
// can begin as the process starts.

namespace zephron::platform {

// Reads the font configuration once per process. Does nothing where the platform has nothing to
// read ahead.
void readFontConfiguration();

}  // namespace zephron::platform
