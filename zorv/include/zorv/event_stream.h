#pragma once
// An asynchronous broadcast stream. Any number of listeners; an event added now reaches the
// listeners subscribed at that moment, later, through the executor, in the order added. A
// listener cancelled before delivery receives nothing more. Owner thread only.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "zorv/executor.h"

namespace zorv {

// A listener's handle; cancels the subscription when cancelled or destroyed.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { cancel(); }

    bool isActive() const { return static_cast<bool>(cancel_); }
    void cancel() {
        if (auto c = std::exchange(cancel_, {})) c();
    }

  private:
    std::function<void()> cancel_;
};

namespace detail {

template <class E>
struct StreamListener {
    std::function<void(const E&)> onEvent;
    std::function<void()> onDone;
    bool active = true;
};

// Shared between a controller and its streams; owner thread only.
template <class E>
struct StreamHub : std::enable_shared_from_this<StreamHub<E>> {
    explicit StreamHub(Executor& e) : executor(&e) {}

    Subscription listen(std::function<void(const E&)> onEvent, std::function<void()> onDone) {
        auto listener = std::make_shared<StreamListener<E>>(
            StreamListener<E>{std::move(onEvent), std::move(onDone)});
        if (closed) {
            // A closed stream ends at once for late listeners.
            if (listener->onDone) executor->post([listener] { listener->onDone(); });
            return Subscription();
        }
        listeners.push_back(listener);
        std::weak_ptr<StreamHub> weakHub = this->shared_from_this();
        return Subscription([weakHub, listener] {
            listener->active = false;
            if (auto hub = weakHub.lock()) std::erase(hub->listeners, listener);
        });
    }

    Executor* executor;
    std::vector<std::shared_ptr<StreamListener<E>>> listeners;
    bool closed = false;
};

}  // namespace detail

// The listening side of a BroadcastController.
template <class E>
class EventStream {
  public:
    explicit EventStream(std::shared_ptr<detail::StreamHub<E>> hub) : hub_(std::move(hub)) {}

    Subscription listen(std::function<void(const E&)> onEvent,
                        std::function<void()> onDone = {}) const {
        return hub_->listen(std::move(onEvent), std::move(onDone));
    }

  private:
    std::shared_ptr<detail::StreamHub<E>> hub_;
};

// The producing side: add events, close the stream.
template <class E>
class BroadcastController {
  public:
    explicit BroadcastController(Executor& executor)
        : hub_(std::make_shared<detail::StreamHub<E>>(executor)) {}

    EventStream<E> stream() const { return EventStream<E>(hub_); }
    bool isClosed() const { return hub_->closed; }
    bool hasListeners() const { return !hub_->listeners.empty(); }

    // Schedules delivery of `event` to the current listeners. Ignored once closed.
    void add(E event) {
        if (hub_->closed || hub_->listeners.empty()) return;
        hub_->executor->post([targets = hub_->listeners, event = std::move(event)] {
            for (const auto& listener : targets) {
                if (listener->active) listener->onEvent(event);
            }
        });
    }

    // Ends the stream: current listeners receive their done callback after pending events.
    void close() {
        if (hub_->closed) return;
        hub_->closed = true;
        hub_->executor->post([targets = std::move(hub_->listeners)] {
            for (const auto& listener : targets) {
                if (listener->active && listener->onDone) listener->onDone();
                listener->active = false;
            }
        });
        hub_->listeners.clear();
    }

  private:
    std::shared_ptr<detail::StreamHub<E>> hub_;
};

}  // namespace zorv
