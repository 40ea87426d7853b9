/*
 * Gathers notices from two sources: unreadable values, queued here until take(), and foreign
 * entries, which take() fetches from the store itself. Only the first kind emits noted(). What was
 * told is remembered beyond take(), so the same key stays quiet until clear().
 */
#include "features/boxes/store_notices.h"

#include <zorv/zorv.h>

#include "records/user_text.h"

namespace zephron {
namespace {

// A box with more foreign entries names this many keys and counts the rest.
constexpr std::size_t kKeysNamed = 5;

QString fileOf(const std::string& box) {
    return QString::fromStdString(box) + QStringLiteral(".zorv");
}

QString keyText(const zorv::Key& key) {
    if (key.isInt()) return QString::number(key.asInt());
    return QLatin1Char('"') + isolated(shownText(key.asString())) + QLatin1Char('"');
}

QString noticeFor(const std::string& box, const std::vector<zorv::Key>& keys) {
    if (keys.size() == 1) {
        // The two-argument arg() fills both places in one pass, so a "%1" inside a key is left as
        // it is.
        return QStringLiteral(
                   "%1 holds an entry this version cannot read under key %2; the file keeps it as "
                   "it is.")
            .arg(fileOf(box), keyText(keys.front()));
    }
    QStringList named;
    for (std::size_t i = 0; i < keys.size() && i < kKeysNamed; ++i) named << keyText(keys[i]);
    QString list = named.join(QStringLiteral(", "));
    // Seven keys give five names and " and 2 more"; five keys give no remainder.
    if (keys.size() > kKeysNamed)
        list += QStringLiteral(" and %1 more").arg(keys.size() - kKeysNamed);
    return QStringLiteral(
               "%1 holds %2 entries this version cannot read under keys %3; the file keeps them "
               "as they are.")
        .arg(fileOf(box))
        .arg(keys.size())
        .arg(list);
}

}  // namespace

void StoreNotices::noteUnreadable(const std::string& box, const std::string& key,
                                  const QString& outcome) {
    // The set refuses a pair it already holds, which ends the call before anything is queued or
    // emitted.
    if (!told_.emplace(box, key).second) return;
    pending_ << QStringLiteral("%1 holds a value this version cannot read under key %2; %3")
                    .arg(fileOf(box), keyText(zorv::Key(key)), outcome);
    emit noted();
}

QStringList StoreNotices::take() {
    QStringList notices = foreignEntryNotices(zorv::Zorv().takeForeignEntries());
    notices << pending_;
    pending_.clear();
    return notices;
}

void StoreNotices::clear() {
    pending_.clear();
    told_.clear();
}

StoreNotices& storeNotices() {
    static StoreNotices notices;
    return notices;
}

QStringList foreignEntryNotices(const std::vector<zorv::ForeignEntry>& entries) {
    QStringList notices;
    // Each pass takes one run of neighbouring entries of the same box. Boxes a, a, b give two
    // messages, but a, b, a would give three, so the entries of a box need to stand together.
    for (std::size_t first = 0; first < entries.size();) {
        std::vector<zorv::Key> keys;
        std::size_t next = first;
        for (; next < entries.size() && entries[next].box == entries[first].box; ++next) {
            keys.push_back(entries[next].key);
        }
        notices << noticeFor(entries[first].box, keys);
        first = next;
    }
    return notices;
}

}  // namespace zephron
