#pragma once
// What every fuzz target uses: one entry point, and a check that stops the run when a property
// does not hold, so that libFuzzer keeps the input as a crash and the corpus replay fails.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "numeric/extended_bits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace varnosk::fuzz {

[[noreturn]] inline void propertyFailed(const char* property, const char* file, int line,
                                        const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n  %s\n", file, line, property,
                 detail.c_str());
    std::abort();
}

// Shows bytes of an input in a failure report: printable ASCII as it is, the rest as \xNN.
std::string quoted(std::string_view bytes);

// A double in a failure report: its shortest round-tripping digits and its bit pattern.
std::string bitsOf(double value);

// An extended value in a failure report: sign and exponent, then the significand, in hexadecimal.
std::string extendedBitsOf(ExtendedBits bits);

}  // namespace varnosk::fuzz

// `detail` is any expression giving a std::string; it is only evaluated when the check fails.
#define FUZZ_REQUIRE(condition, detail)                                                \
    do {                                                                               \
        if (!(condition)) {                                                            \
            ::varnosk::fuzz::propertyFailed(#condition, __FILE__, __LINE__, (detail)); \
        }                                                                              \
    } while (false)
