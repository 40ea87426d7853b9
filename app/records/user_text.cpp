/*
 * Long input is cut twice: first in bytes, so that little of it is converted, then in UTF-16
 * units, to the exact limit.
 */
#include "records/user_text.h"

namespace zephron {
namespace {

// A UTF-8 character takes at most four bytes.
constexpr std::size_t kMaxBytesPerCharacter = 4;

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

QString shownText(std::string_view stored) {
    const std::size_t enough = static_cast<std::size_t>(kShownTextLimit) * kMaxBytesPerCharacter;
    if (stored.size() > enough) {
        // Byte 16384 for the limit of 4096; stepping back over continuation bytes ends the cut
        // before a whole character.
        std::size_t end = enough;
        while (end > 0 && isContinuationByte(stored[end])) --end;
        stored = stored.substr(0, end);
    }
    QString text = QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
    if (text.size() <= kShownTextLimit) return text;
    qsizetype end = kShownTextLimit;
    // A low surrogate here has its high half just before the cut, so that half goes too, leaving
    // 4095 units.
    if (text.at(end).isLowSurrogate()) --end;
    text.truncate(end);
    return text;
}

QString isolated(const QString& text) { return QChar(0x2068) + text + QChar(0x2069); }

}  // namespace zephron
