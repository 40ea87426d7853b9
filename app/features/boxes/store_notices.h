#pragma once
// What the program found in its box files and could not use, told to the user once: entries of
// typed boxes holding a value of another type (which the boxes leave out and keep), and values
// of the untyped boxes that are not what the program keeps there (which it treats as absent).
// The wiring shows them after the first frame, beside the repair notices, and again whenever
// something new is noted later. UI thread only.

#include <zorv/foreign_entry.h>

#include <QObject>
#include <QStringList>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zephron {

class StoreNotices final : public QObject {
    Q_OBJECT
  public:
    // Notes that the value under `key` of the untyped box `box` could not be read; `outcome`
    // says what the program does instead. Noted once per box and key in a run.
    void noteUnreadable(const std::string& box, const std::string& key, const QString& outcome);

    // The notices noted since the last call, with those of the foreign entries the store
    // reported since then. Empties the list.
    QStringList take();
    // Forgets what was noted and told (the store was opened afresh).
    void clear();

  signals:
    // Something was noted that take() has not handed out yet.
    void noted();

  private:
    QStringList pending_;
    std::set<std::pair<std::string, std::string>> told_;
};

// The notices of this run.
StoreNotices& storeNotices();

// One message per box holding foreign entries, naming the box and the keys, in order.
QStringList foreignEntryNotices(const std::vector<zorv::ForeignEntry>& entries);

}  // namespace zephron
