/*
 * Opens the boxes needed at the start as one chain of futures, each with the record type its list
 * entry calls for, then hands the tags and quotes on. It also words the failure to open a box in
 * two ways: a short text for what(), and a longer one telling the user what to do, chosen by the
 * kind of the stored cause.
 */
#include "wiring/box_open_failure.h"

#include <zorv/zorv_error.h>

#include <system_error>

#include "features/boxes/boxes.h"
#include "features/boxes/record_identities.h"
#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"
#include "records/box_list.h"

namespace zephron {

// The base class is built before the members, so the message reads `box` and `cause` before they
// are moved from.
BoxOpenFailure::BoxOpenFailure(std::string box, std::exception_ptr cause)
    : std::runtime_error(box + ".zorv: " + zorv::failureReason(cause)),
      box_(std::move(box)),
      cause_(std::move(cause)) {}

// `cause_` must hold an exception, since rethrowing a null exception_ptr is undefined.
QString BoxOpenFailure::userText() const {
    const QString file = QString::fromStdString(box_) + QStringLiteral(".zorv");
    const QString reason = QString::fromStdString(zorv::failureReason(cause_));
    // Rethrown only to learn its type. The empty handlers keep other exceptions from leaving this
    // method and lead, like the default case, to the general text at the end.
    try {
        std::rethrow_exception(cause_);
    } catch (const zorv::ZorvError& error) {
        switch (error.kind()) {
            case zorv::ZorvErrorKind::BoxInUse:
                return QStringLiteral(
                           "Zephron is already running in this folder: its box files are locked "
                           "by another process (%1 could not be opened). Close the other Zephron, "
                           "then start this one again.")
                    .arg(file);
            case zorv::ZorvErrorKind::NotARegularFile:
                return QStringLiteral(
                           "%1 in this folder is not a file Zephron can open (a folder, a pipe or "
                           "a device). Move it out of the folder, then start Zephron again.")
                    .arg(file);
            case zorv::ZorvErrorKind::DamagedFile:
                return QStringLiteral(
                           "%1 is damaged in a way Zephron cannot repair (%2); the file is kept "
                           "as it is. Restore a snapshot with zephron-data, or move the file out "
                           "of the folder to start with an empty box.")
                    .arg(file, reason);
            default:
                break;
        }
    } catch (const std::system_error&) {
    } catch (...) {
    }
    // One arg() call fills both places, so a "%2" inside the file name is not taken for a place to
    // fill.
    return QStringLiteral(
               "Zephron could not open %1 (%2); the file is kept as it is. Check that the folder "
               "and the file can be read and written and that the disk has room, then start "
               "Zephron again.")
        .arg(file, reason);
}

namespace {

zorv::Future<void> openListed(zorv::ZorvImpl& store, const ListedBox& listed,
                              zorv::Executor& executor) {
    const std::string name(listed.name);
    switch (listed.records) {
        case BoxRecords::Tags:
            return openNamingFailure<TagModel>(store, name, executor);
        case BoxRecords::Quotes:
            return openNamingFailure<QuotesModel>(store, name, executor);
        case BoxRecords::Values:
            break;
    }
    // Boxes of plain values end up here, as would a record kind without a case above.
    return openNamingFailure<zorv::Value>(store, name, executor);
}

}  // namespace

zorv::Future<void> openEveryBox(zorv::ZorvImpl& store, zorv::Executor& executor) {
    // A future that is already done, so the first box is chained like the others.
    zorv::Future<void> opened = zorv::Future<void>::ready(executor);
    // One after the other, in the list's order: the first frame needs the quotes first.
    for (const ListedBox& listed : kBoxList) {
        if (listed.opening != BoxOpening::AtStart) continue;
        // `listed` is copied, but the store and the executor are held by reference: both must
        // outlive the chain.
        opened = opened.then(
            [&store, &executor, listed] { return openListed(store, listed, executor); });
    }
    // The two boxes are asked for inside the callback, when the chain gets there, not while it is
    // being built.
    return opened.then([] { missingIdentities().give(Boxes::getTags(), Boxes::getQuotes()); });
}

}  // namespace zephron
