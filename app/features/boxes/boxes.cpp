#include "features/boxes/boxes.h"

#include <zorv/zorv.h>

namespace zephron {

zorv::Future<void> Boxes::open() {
    zorv::ZorvImpl& store = zorv::Zorv();
    return store.openBox<QuotesModel>("quotes")
        .then([&store](const zorv::Box<QuotesModel>&) { return store.openBox<TagModel>("tags"); })
        .then([](const zorv::Box<TagModel>&) {});
}

zorv::Box<TagModel> Boxes::getTags() { return zorv::Zorv().box<TagModel>("tags"); }

zorv::Box<QuotesModel> Boxes::getQuotes() { return zorv::Zorv().box<QuotesModel>("quotes"); }

}  // namespace zephron
