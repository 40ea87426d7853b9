#pragma once
// Follows a box for as long as it lives: `onChange` is called after every change of the box, on
// the owner thread, once the call that made the change has returned, and when the change history
// gave its records back their stored values after a failed write; it is never called again once
// the listener is gone. A member of whatever it calls back into, declared after what the
// callback uses, so that it goes first.

#include <zorv/box.h>
#include <zorv/box_extensions.h>

#include <QObject>
#include <functional>
#include <memory>
#include <utility>

#include "records/change_history.h"

namespace zephron {

template <class E>
class BoxListener {
  public:
    BoxListener(const zorv::Box<E>& box, std::function<void()> onChange)
        : listenable_(box),
          callback_(std::make_shared<const std::function<void()>>(std::move(onChange))) {
        listenable_.addListener(callback_);
        restored_ = QObject::connect(
            &changeHistory(), &ChangeHistory::shownAsStored,
            [name = box.name(), callback = callback_](const std::string& restored) {
                if (restored == name) (*callback)();
            });
    }
    ~BoxListener() {
        QObject::disconnect(restored_);
        listenable_.removeListener(callback_);
    }
    BoxListener(const BoxListener&) = delete;
    BoxListener& operator=(const BoxListener&) = delete;

    zorv::Box<E> box() const { return listenable_.value(); }

  private:
    zorv::BoxListenable<E> listenable_;
    zorv::BoxListeners::Listener callback_;
    QMetaObject::Connection restored_;
};

}  // namespace zephron
