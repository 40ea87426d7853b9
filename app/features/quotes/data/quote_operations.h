#pragma once
// The changes of the user's quotes, with their rules, in one place: the quote editor calls them.
// Each call is one change on the change stream (records/record_changes.h), recorded for the
// user's undo when it is the user's. The moment, the new identifier and the picture a changed
// text gets are given, never read from a clock or a random source here.

#include <functional>
#include <memory>
#include <string>

#include "features/quotes/data/models/quotes_model.h"
#include "records/change_context.h"

namespace zephron {

// "save" with the trimmed `text`: adds a quote when `quote` is null or no longer stored (an undo
// took it away), else gives `quote` the text when it changed, with the moment as its new time.
// A new text takes a new picture, which `newPicture` chooses. An empty text deletes a stored
// quote.
void saveQuote(const std::shared_ptr<QuotesModel>& quote, std::string text,
               const std::function<std::string()>& newPicture, const ChangeContext& context);

// "delete": removes a stored quote, leaving its trace (records/deletion_traces.h).
void deleteQuote(QuotesModel& quote, const ChangeContext& context);

}  // namespace zephron
