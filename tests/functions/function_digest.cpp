// Prints a digest of the sine, cosine, arctangent and arcsine of numeric/ over seeded arguments,
// without MPFR, so that the same program built by another compiler or for another system (GCC,
// Clang, MinGW-w64 under Wine) shows whether it computes the same bits. The functions are
// correctly rounded, so every correct build prints the same digest; ctest compares it with the
// value below, which function_comparison's agreement with MPFR stands behind.
//
// Usage: function_digest [COUNT]   (default 100000 arguments per function)
// Exit status 1 when the digest of the default count differs from the expected one.

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numeric/floating_point_environment.h"
#include "numeric/math_functions.h"

namespace {

constexpr std::uint64_t defaultCount = 100000;
constexpr std::uint64_t expectedDigest = 0x4384cbd759493bfa;

std::uint64_t mix(std::uint64_t x) {  // splitmix64
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

// Argument i: in turn any bit pattern, a value below 8 in magnitude, and one below 1, each
// brought into the function's domain by clearing exponent bits where needed.
double argument(std::uint64_t i, int function) {
    std::uint64_t bits = mix(i * 4 + static_cast<std::uint64_t>(function));
    const std::uint64_t sign = bits & (std::uint64_t{1} << 63);
    std::uint64_t exponent = (bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    switch (i % 3) {
        case 0:
            break;
        case 1:
            exponent = 1020 + exponent % 6;  // 2^-3 to 2^2
            break;
        default:
            exponent = 1000 + exponent % 23;  // 2^-23 to 2^-1
            break;
    }
    const std::uint64_t limit = function < 2 ? 1023 + 52 : function == 3 ? 1022 : 2046;
    if (exponent > limit) {
        exponent %= limit + 1;
    }
    return std::bit_cast<double>(sign | (exponent << 52) | fraction);
}

varnosk::extended value(int function, double x) {
    switch (function) {
        case 0:
            return varnosk::math::sin(x);
        case 1:
            return varnosk::math::cos(x);
        case 2:
            return varnosk::math::atan(x);
        default:
            return varnosk::math::asin(x);
    }
}

}  // namespace

int main(int argc, char** argv) {
    varnosk::useProgramFloatingPointEnvironment();
    const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : defaultCount;
    std::uint64_t digest = 0xCBF29CE484222325u;  // FNV-1a over the 80 bits of every result
    for (int function = 0; function < 4; ++function) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const varnosk::ExtendedBits result =
                varnosk::bitsOf(value(function, argument(i, function)));
            // The 80 bits in memory order: the significand, then sign and exponent, each least
            // significant byte first.
            for (int k = 0; k < 10; ++k) {
                const std::uint64_t word = k < 8 ? result.significand : result.signAndExponent;
                const auto byte = static_cast<unsigned char>(word >> (8 * (k % 8)));
                digest = (digest ^ byte) * 0x100000001B3u;
            }
        }
    }
    std::printf("%016" PRIx64 "\n", digest);
    return count != defaultCount || digest == expectedDigest ? 0 : 1;
}
