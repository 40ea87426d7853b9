#include <array>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/heap_pages.h"

namespace zephron::platform {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// How much of the heap is taken at once and advised: a data folder of 10,000 tags takes about
// 40 MiB of records. Untouched, it costs address space only.
constexpr int kReserve = 64 << 20;

std::uintptr_t programBreak() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

}  // namespace

void useLargePagesForTheHeap() {
    // The allocator's own thresholds, as it would raise them itself after the first large
    // allocations come and go: fixed from the start instead, because setting the pad below
    // switches that raising off.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, kReserve);
    // The heap grows by the reserve at its next growth, and trimming keeps the reserve.
    mallopt(M_TOP_PAD, kReserve);

    // Blocks the heap's free top cannot hold make it grow now (a handful at most: the top of a
    // young heap is a few pages), so that the grown range is known and can be advised.
    const std::uintptr_t before = programBreak();
    std::array<void*, 64> blocks{};
    std::size_t taken = 0;
    while (taken < blocks.size() && programBreak() == before) blocks[taken++] = malloc(64 << 10);
    const std::uintptr_t start = (before + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = programBreak() & ~(kLargePage - 1);
    // Refused where large pages are switched off; the heap is then as it was.
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    for (std::size_t i = 0; i < taken; ++i) free(blocks[i]);
}

}  // namespace zephron::platform
