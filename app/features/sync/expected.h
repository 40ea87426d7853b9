#pragma once
// A value or the error that stood in its way: what every call of the sync protocol returns, so
// that no exception crosses from the worker thread that makes the calls to the one that reads the
// results.

#include <cassert>
#include <utility>
#include <variant>

namespace zephron::sync {

// The value of a call that has nothing to give back but its success.
struct Done {};

// Either a T or an E. value() and error() may be asked only of the side that is there.
template <typename T, typename E>
class Expected {
  public:
    Expected(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    Expected(E error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return content_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        assert(ok());
        return std::get<0>(content_);
    }
    T& value() & {
        assert(ok());
        return std::get<0>(content_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(content_));
    }
    const E& error() const {
        assert(!ok());
        return std::get<1>(content_);
    }

  private:
    std::variant<T, E> content_;
};

}  // namespace zephron::sync
