#pragma once
// One quote of the user's own, stored in the box "quotes".

#include <zorv/zorv_object.h>

#include <string>

#include "records/record_identity.h"

namespace zephron {

class QuotesModel : public zorv::ZorvObject {
  public:
    QuotesModel(std::string quoteText, std::string image, std::string editedAt);

    std::string typeName() const override { return "QuotesModel"; }

    // The quote, trimmed, never empty.
    std::string quoteText;
    // "assets/alien{n}.png" with n from 0 to 30; chosen anew whenever the text changes.
    std::string image;
    // Local date-time text of the creation, renewed whenever the text changes.
    std::string editedAt;
    // The quote's identifier (records/record_identity.h); empty only in a file written before
    // quotes had one, until it is given one.
    std::string uid;
    // When the quote last changed; the epoch when the file did not say.
    ChangeTime modifiedAt{};
};

}  // namespace zephron
