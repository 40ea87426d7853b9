#include "features/boxes/boxes.h"

#include <zorv/zorv.h>

namespace zephron {

zorv::Box<TagModel> Boxes::getTags() { return zorv::Zorv().box<TagModel>("tags"); }

zorv::Box<QuotesModel> Boxes::getQuotes() { return zorv::Zorv().box<QuotesModel>("quotes"); }

}  // namespace zephron
