/*
 * Builds one chain of futures that first opens the on-demand boxes and then closes the listed
 * boxes one after another, in list order.
 */
#include "records/box_list.h"

#include <zorv/value.h>
#include <zorv/zorv.h>

#include <string>

namespace zephron {

zorv::Future<void> closeListedBoxes() {
    zorv::ZorvImpl& store = zorv::Zorv();
    zorv::Future<void> done = zorv::Future<void>::ready(store.executor());
    // Opening waits for an opening under way, so that no box opens behind the closing.
    for (const ListedBox& listed : kBoxList) {
        if (listed.opening != BoxOpening::OnDemand) continue;
        done = done.then([&store, name = std::string(listed.name)] {
            return store.openBox<zorv::Value>(name).then([](const zorv::Box<zorv::Value>&) {});
        });
    }
    for (const ListedBox& listed : kBoxList) {
        done = done.then([&store, name = std::string(listed.name)] {
            // Looked up when the step runs, after the openings have been gone through; a box not
            // found gives a ready future, so the chain goes on.
            const auto box = store.getBoxWithoutCheckInternal(name);
            return box ? box->close() : zorv::Future<void>::ready(store.executor());
        });
    }
    return done;
}

}  // namespace zephron
