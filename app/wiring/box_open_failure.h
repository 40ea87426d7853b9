#pragma once
// A box the start could not open, told to the user by the box's file name with what to do.

#include <zorv/future.h>
#include <zorv/zorv.h>

#include <QString>
#include <exception>
#include <stdexcept>
#include <string>

namespace zephron {

class BoxOpenFailure : public std::runtime_error {
  public:
    BoxOpenFailure(std::string box, std::exception_ptr cause);

    // The box's name: its file is `box`.zorv.
    const std::string& box() const { return box_; }
    // The store's or the file system's error.
    const std::exception_ptr& cause() const { return cause_; }

    // What the user reads: which file, what is wrong with it, and what to do.
    QString userText() const;

  private:
    std::string box_;
    std::exception_ptr cause_;
};

// Opens the box `name` of `E` in `store`, failing with a BoxOpenFailure that names it.
template <class E>
zorv::Future<void> openNamingFailure(zorv::ZorvImpl& store, const std::string& name,
                                     zorv::Executor& executor) {
    zorv::Promise<void> opened(executor);
    store.openBox<E>(name).onComplete(
        [opened, name](const zorv::Future<zorv::Box<E>>& box) mutable {
            if (box.hasError()) {
                opened.setError(std::make_exception_ptr(BoxOpenFailure(name, box.error())));
            } else {
                opened.setValue();
            }
        });
    return opened.future();
}

// Opens every box the list opens at start (records/box_list.h), in its order, and gives
// the records that have no identifier one (features/boxes/record_identities.h); fails with a
// BoxOpenFailure that names the first box that could not be opened.
zorv::Future<void> openEveryBox(zorv::ZorvImpl& store, zorv::Executor& executor);

}  // namespace zephron
