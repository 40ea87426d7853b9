/*
 * Looks each box up by name in the store on each call and keeps no handle of its own.
 */
#include "features/boxes/boxes.h"

#include <zorv/zorv.h>

#include "records/box_list.h"

namespace zephron {

zorv::Box<TagModel> Boxes::getTags() { return zorv::Zorv().box<TagModel>(std::string(kTagsBox)); }

zorv::Box<QuotesModel> Boxes::getQuotes() {
    return zorv::Zorv().box<QuotesModel>(std::string(kQuotesBox));
}

}  // namespace zephron
