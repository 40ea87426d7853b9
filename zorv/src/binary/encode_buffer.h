#pragma once
// The byte buffer encoding writes into. Growing it leaves the new bytes uninitialised: every
// byte is written before it is read, and zeroing a buffer for a record of megabytes (a long
// list) cost as much as a fifth of encoding it.

#include <cstdint>
#include <memory>
#include <vector>

namespace zorv {

template <class T>
class UninitializedAllocator : public std::allocator<T> {
  public:
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    using std::allocator<T>::allocator;

    // Value-initialisation (as by resize) becomes default-initialisation: no zeroing.
    template <class U>
    void construct(U* at) noexcept {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

using EncodeBuffer = std::vector<std::uint8_t, UninitializedAllocator<std::uint8_t>>;

}  // namespace zorv
