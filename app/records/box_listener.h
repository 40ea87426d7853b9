#pragma once
// Follows a box for as long as it lives: `onChange` is called after every change of the box, on
// the owner thread, once the call that made the change has returned; it is never called again
// once the listener is gone. A member of whatever it calls back into, declared after what the
// callback uses, so that it goes first.

#include <zorv/box.h>
#include <zorv/box_extensions.h>

#include <functional>
#include <memory>
#include <utility>

namespace zephron {

template <class E>
class BoxListener {
  public:
    BoxListener(const zorv::Box<E>& box, std::function<void()> onChange)
        : listenable_(box),
          callback_(std::make_shared<const std::function<void()>>(std::move(onChange))) {
        listenable_.addListener(callback_);
    }
    ~BoxListener() { listenable_.removeListener(callback_); }
    BoxListener(const BoxListener&) = delete;
    BoxListener& operator=(const BoxListener&) = delete;

    zorv::Box<E> box() const { return listenable_.value(); }

  private:
    zorv::BoxListenable<E> listenable_;
    zorv::BoxListeners::Listener callback_;
};

}  // namespace zephron
