/*
 * Builds a quote from its three texts; uid and modifiedAt keep their defaults until set.
 */
#include "features/quotes/data/models/quotes_model.h"

#include <utility>

namespace zephron {

QuotesModel::QuotesModel(std::string quoteText, std::string image, std::string editedAt)
    : quoteText(std::move(quoteText)), image(std::move(image)), editedAt(std::move(editedAt)) {}

}  // namespace zephron
