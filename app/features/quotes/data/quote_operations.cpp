/*
 * Adds, edits and deletes quotes, each as one RecordedChange that is filled first and then
 * committed with a sentence for the user. saveQuote() picks the case from the text and from
 * whether the quote is still in its box, and hands an empty text to deleteQuote().
 */
#include "features/quotes/data/quote_operations.h"

#include <utility>

#include "features/boxes/boxes.h"
#include "records/deletion_traces.h"
#include "records/recorded_change.h"
#include "records/user_text.h"

namespace zephron {
namespace {

// What the user is told of a change of `text`: `Quote "…" deleted`.
QString quoteChange(const std::string& text, const char* change) {
    return QStringLiteral("Quote \"%1\" %2").arg(isolated(shownText(text)), QLatin1String(change));
}

}  // namespace

void deleteQuote(QuotesModel& quote, const ChangeContext& context) {
    // Deleting a quote that is already gone does nothing and records nothing.
    if (!quote.isInBox()) return;
    RecordedChange change(context.origin);
    change.remove(quote);
    traceDeletion(change, quote, context.changeTime());
    change.commit(quoteChange(quote.quoteText, "deleted"), ChangeImpact::Destructive);
}

void saveQuote(const std::shared_ptr<QuotesModel>& quote, std::string text,
               const std::function<std::string()>& newPicture, const ChangeContext& context) {
    if (text.empty()) {
        if (quote) deleteQuote(*quote, context);
        return;
    }
    const std::string now = localDateTimeText(context.now);
    RecordedChange change(context.origin);
    if (!quote || !quote->isInBox()) {
        auto made = std::make_shared<QuotesModel>(std::move(text), newPicture(), now);
        made->uid = context.newId();
        made->modifiedAt = context.changeTime();
        change.add(Boxes::getQuotes(), made);
        // The text was moved into the new quote, so the message reads it from there.
        change.commit(quoteChange(made->quoteText, "added"));
        return;
    }
    // The change is told of the quote before any of its members is altered.
    change.edit(*quote);
    if (quote->quoteText != text) {
        quote->quoteText = std::move(text);
        quote->image = newPicture();
        quote->editedAt = now;
        quote->modifiedAt = context.changeTime();
    }
    // Also reached when the text is the same: the edit is committed, but picture and times stay.
    change.commit(quoteChange(quote->quoteText, "edited"));
}

}  // namespace zephron
