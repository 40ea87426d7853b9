#include "crypto/crc32_carryless.h"

#ifdef ZORV_CRC32_CARRYLESS

#include <emmintrin.h>
#include <wmmintrin.h>

#ifdef _MSC_VER
#include <intrin.h>
#define ZORV_TARGET_PCLMUL
#else
#define ZORV_TARGET_PCLMUL __attribute__((target("pclmul")))
#endif

namespace zorv::crc32_carryless {

namespace {

// Powers of x modulo the reflected polynomial 0xEDB88320: to fold 512 and 128 bits ahead, to
// fold 64 bits into 32, and the Barrett constants (the quotient and the polynomial itself).
constexpr std::int64_t kFold512Low = 0x0154442bd4;
constexpr std::int64_t kFold512High = 0x01c6e41596;
constexpr std::int64_t kFold128Low = 0x01751997d0;
constexpr std::int64_t kFold128High = 0x00ccaa009e;
constexpr std::int64_t kFold64 = 0x0163cd6124;
constexpr std::int64_t kPolynomial = 0x01db710641;
constexpr std::int64_t kQuotient = 0x01f7011641;

ZORV_TARGET_PCLMUL inline __m128i fold(__m128i state, __m128i constants, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(state, constants, 0x00);
    const __m128i high = _mm_clmulepi64_si128(state, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

inline __m128i load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

bool detect() {
#ifdef _MSC_VER
    int registers[4];
    __cpuid(registers, 1);
    return (registers[2] & (1 << 1)) != 0;  // ECX bit 1: PCLMULQDQ
#else
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul");
#endif
}

}  // namespace

bool available() {
    static const bool supported = detect();
    return supported;
}

ZORV_TARGET_PCLMUL std::uint32_t update(std::uint32_t crc, const std::uint8_t* p,
                                        std::size_t length) {
    // Four lanes of 128 bits, folded 512 bits ahead at a time.
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(p + 16);
    __m128i x3 = load(p + 32);
    __m128i x4 = load(p + 48);
    p += 64;
    length -= 64;
    const __m128i by512 = _mm_set_epi64x(kFold512High, kFold512Low);
    for (; length >= 64; p += 64, length -= 64) {
        x1 = fold(x1, by512, load(p));
        x2 = fold(x2, by512, load(p + 16));
        x3 = fold(x3, by512, load(p + 32));
        x4 = fold(x4, by512, load(p + 48));
    }

    // The lanes into one, then the remaining 16-byte blocks.
    const __m128i by128 = _mm_set_epi64x(kFold128High, kFold128Low);
    x1 = fold(x1, by128, x2);
    x1 = fold(x1, by128, x3);
    x1 = fold(x1, by128, x4);
    for (; length >= 16; p += 16, length -= 16) x1 = fold(x1, by128, load(p));

    // 128 bits to 64, 64 to 32 (with 32 zero bits appended), then Barrett reduction.
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, by128, 0x10));
    const __m128i by64 = _mm_set_epi64x(0, kFold64);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4),
                       _mm_clmulepi64_si128(_mm_and_si128(x1, low32), by64, 0x00));
    const __m128i barrett = _mm_set_epi64x(kQuotient, kPolynomial);
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4)));
}

}  // namespace zorv::crc32_carryless

#endif
