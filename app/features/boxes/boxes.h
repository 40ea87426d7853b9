#pragma once
// The two record boxes every screen reads. Both are opened at start-up, before the first screen
// is built, so the accessors only look them up and never open anything.

#include <zorv/box.h>
#include <zorv/future.h>

#include "features/quotes/data/models/quotes_model.h"
#include "features/tags/data/models/tags_model.h"

namespace zephron {

class Boxes {
  public:
    // Opens "quotes" and, once it is open, "tags", on the store as it was initialised.
    static zorv::Future<void> open();
    // The box "tags" of TagModel. Throws zorv::ZorvError when it is not open.
    static zorv::Box<TagModel> getTags();
    // The box "quotes" of QuotesModel. Throws zorv::ZorvError when it is not open.
    static zorv::Box<QuotesModel> getQuotes();
};

}  // namespace zephron
