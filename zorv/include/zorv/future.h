#pragma once
// Single-owner futures. A Future is created, observed and settled on the owner thread only;
// other threads hand results over by posting to the Executor first. Continuations always run
// through the executor, never inside the call that settled or observed the future.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "zorv/executor.h"

namespace zorv {

template <class T>
class Future;
template <class T>
class Promise;

namespace detail {

struct Unit {};
template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

template <class T>
struct FutureState {
    explicit FutureState(Executor& e) : executor(&e) {}

    bool ready() const { return value.has_value() || error != nullptr; }
    void settle() {
        auto pending = std::move(continuations);
        continuations.clear();
        for (auto& continuation : pending) executor->post(std::move(continuation));
    }

    Executor* executor;
    std::optional<Stored<T>> value;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;
};

template <class T>
struct FutureTraits {
    static constexpr bool isFuture = false;
    using Inner = T;
};
template <class T>
struct FutureTraits<Future<T>> {
    static constexpr bool isFuture = true;
    using Inner = T;
};

// What a continuation returns: f(value), or f() after a void future.
template <class F, class T>
struct ContinuationResult {
    using type = std::invoke_result_t<F, const T&>;
};
template <class F>
struct ContinuationResult<F, void> {
    using type = std::invoke_result_t<F>;
};

}  // namespace detail

template <class T>
class Future {
  public:
    using ValueType = T;

    Future() = default;

    static Future ready(Executor& executor) requires std::is_void_v<T> {
        Promise<T> promise(executor);
        promise.setValue();
        return promise.future();
    }
    template <class V>
    static Future ready(Executor& executor, V&& value) requires(!std::is_void_v<T>) {
        Promise<T> promise(executor);
        promise.setValue(std::forward<V>(value));
        return promise.future();
    }
    static Future failed(Executor& executor, std::exception_ptr error) {
        Promise<T> promise(executor);
        promise.setError(std::move(error));
        return promise.future();
    }

    bool valid() const { return state_ != nullptr; }
    bool isReady() const { return state_ && state_->ready(); }
    bool hasError() const { return state_ && state_->error != nullptr; }
    std::exception_ptr error() const { return state_ ? state_->error : nullptr; }
    Executor& executor() const { return *state_->executor; }

    // The result of a settled future; rethrows its error. Calling it early is a logic error.
    decltype(auto) get() const {
        if (!isReady()) throw std::logic_error("Future is not ready.");
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return static_cast<const T&>(*state_->value);
        }
    }

    // Runs `callback(*this)` on the owner thread once the future has settled.
    void onComplete(std::function<void(const Future&)> callback) const {
        auto self = *this;
        auto run = [self, callback = std::move(callback)] { callback(self); };
        if (state_->ready()) {
            state_->executor->post(std::move(run));
        } else {
            state_->continuations.push_back(std::move(run));
        }
    }

    // Chains `f` on success: f(value) (or f() for a void future) may return a plain value or
    // another Future, which is waited for. Errors skip `f` and pass through; so do errors f throws.
    template <class F>
    auto then(F&& f) const {
        using R = typename detail::ContinuationResult<F, T>::type;
        using U = typename detail::FutureTraits<R>::Inner;
        Promise<U> promise(executor());
        auto result = promise.future();
        onComplete([promise, fn = std::forward<F>(f)](const Future& self) mutable {
            if (self.hasError()) {
                promise.setError(self.error());
                return;
            }
            try {
                if constexpr (detail::FutureTraits<R>::isFuture) {
                    R inner = invokeWith(fn, self);
                    inner.onComplete(
                        [promise](const R& done) mutable { promise.completeFrom(done); });
                } else if constexpr (std::is_void_v<R>) {
                    invokeWith(fn, self);
                    promise.setValue();
                } else {
                    promise.setValue(invokeWith(fn, self));
                }
            } catch (...) {
                promise.setError(std::current_exception());
            }
        });
        return result;
    }

    // Runs `f()` after the future settles either way, then passes the original outcome on.
    template <class F>
    Future whenComplete(F&& f) const {
        Promise<T> promise(executor());
        auto result = promise.future();
        onComplete([promise, fn = std::forward<F>(f)](const Future& self) mutable {
            try {
                fn();
            } catch (...) {
                promise.setError(std::current_exception());
                return;
            }
            promise.completeFrom(self);
        });
        return result;
    }

  private:
    friend class Promise<T>;
    explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}

    template <class F>
    static decltype(auto) invokeWith(F& fn, const Future& self) {
        if constexpr (std::is_void_v<T>) {
            return fn();
        } else {
            return fn(static_cast<const T&>(*self.state_->value));
        }
    }

    std::shared_ptr<detail::FutureState<T>> state_;
};

template <class T>
class Promise {
  public:
    explicit Promise(Executor& executor)
        : state_(std::make_shared<detail::FutureState<T>>(executor)) {}

    Future<T> future() const { return Future<T>(state_); }
    bool isSettled() const { return state_->ready(); }

    void setValue() requires std::is_void_v<T> {
        checkUnsettled();
        state_->value.emplace();
        state_->settle();
    }
    template <class V>
    void setValue(V&& value) requires(!std::is_void_v<T>) {
        checkUnsettled();
        state_->value.emplace(std::forward<V>(value));
        state_->settle();
    }
    void setError(std::exception_ptr error) {
        checkUnsettled();
        state_->error = std::move(error);
        state_->settle();
    }
    // Settles with the outcome of a settled future of the same type.
    void completeFrom(const Future<T>& done) {
        if (done.hasError()) {
            setError(done.error());
        } else if constexpr (std::is_void_v<T>) {
            setValue();
        } else {
            setValue(done.get());
        }
    }

  private:
    void checkUnsettled() const {
        if (state_->ready()) throw std::logic_error("Promise already settled.");
    }

    std::shared_ptr<detail::FutureState<T>> state_;
};

// Pumps `loop` until `future` settles and returns its result (rethrowing its error).
template <class T>
decltype(auto) waitFor(RunLoop& loop, const Future<T>& future) {
    loop.runUntil([&] { return future.isReady(); });
    return future.get();
}

}  // namespace zorv
