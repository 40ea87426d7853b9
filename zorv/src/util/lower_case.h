#pragma once
// Lower case as box names need it: "Box names are lower-cased everywhere, file names included",
// for every script, so that "ÄPFEL" and "äpfel" name one box and one file.

#include <string>
#include <string_view>

namespace zorv {

// `text` with every character whose lower case is one other character replaced by it, and
// U+0130 (capital I with dot above) by its two-character lower case. Bytes of text that is not
// valid UTF-8 keep their value except ASCII capitals.
std::string lowerCased(std::string_view text);

}  // namespace zorv
