#pragma once
// Bounds the nesting of lists, maps and adapter values, so that neither a hostile file nor a
// runaway value can exhaust the stack. Writer and reader share the limit: what is written can be
// read back.

#include <string>

namespace zorv {

inline constexpr int kMaxNestingDepth = 256;

// Counts one level for its lifetime; throws Error when that would pass kMaxNestingDepth.
template <class Error>
class NestingGuard {
  public:
    explicit NestingGuard(int& depth) : depth_(depth) {
        if (depth_ >= kMaxNestingDepth) {
            throw Error("Value nested deeper than " + std::to_string(kMaxNestingDepth) +
                        " levels.");
        }
        ++depth_;
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

  private:
    int& depth_;
};

}  // namespace zorv
