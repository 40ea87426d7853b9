/*
 * Shares one subscription to the box among all listeners: the first one added starts it, and
 * removing the last cancels it.
 */
#include "zorv/box_extensions.h"

#include <algorithm>

namespace zorv {

BoxListeners::BoxListeners(std::shared_ptr<BoxBase> box)
    : box_(std::move(box)), listeners_(std::make_shared<std::vector<Listener>>()) {}

void BoxListeners::addListener(Listener listener) {
    if (listeners_->empty()) {
        // Captures the shared list, not `this`, so the handler does not depend on where this
        // object lives.
        subscription_ = box_->watch().listen([listeners = listeners_](const BoxEvent&) {
            // A copy, so that a callback may change the registrations without harm.
            const std::vector<Listener> current = *listeners;
            for (const Listener& callback : current) (*callback)();
        });
    }
    listeners_->push_back(std::move(listener));
}

void BoxListeners::removeListener(const Listener& listener) {
    const auto it = std::ranges::find(*listeners_, listener);
    if (it == listeners_->end()) return;
    // Removes one registration; a listener added twice stays registered once.
    listeners_->erase(it);
    if (listeners_->empty()) subscription_.cancel();
}

}  // namespace zorv
