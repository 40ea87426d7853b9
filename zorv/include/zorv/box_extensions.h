#pragma once
// A box as a listenable value for the screens: listeners are called, in registration order, once
// for every change of the box, after the call that made the change has returned. The listenable
// listens to the box's stream only while it has listeners.

#include <functional>
#include <memory>
#include <vector>

#include "zorv/box.h"
#include "zorv/event_stream.h"

namespace zorv {

// The part of a listenable that does not depend on the value type.
class BoxListeners {
  public:
    // Callbacks are told apart by identity: the same pointer added twice runs twice.
    using Listener = std::shared_ptr<const std::function<void()>>;

    explicit BoxListeners(std::shared_ptr<BoxBase> box);

    // Subscribes to the box when this is the first listener.
    void addListener(Listener listener);
    // Removes the first registration of `listener`; unsubscribes when none is left.
    void removeListener(const Listener& listener);
    bool isSubscribed() const { return subscription_.isActive(); }

  protected:
    const std::shared_ptr<BoxBase>& box() const { return box_; }

  private:
    std::shared_ptr<BoxBase> box_;
    // Shared with the stream handler, so that the listenable may be moved while subscribed.
    std::shared_ptr<std::vector<Listener>> listeners_;
    Subscription subscription_;
};

template <class E>
class BoxListenable : public BoxListeners {
  public:
    explicit BoxListenable(const Box<E>& box) : BoxListeners(box.base()) {}
    // The box itself.
    Box<E> value() const { return Box<E>(box()); }
};

// A new listenable over `box`, with no listeners.
template <class E>
BoxListenable<E> listenable(const Box<E>& box) {
    return BoxListenable<E>(box);
}

}  // namespace zorv
