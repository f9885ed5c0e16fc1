#pragma once
// The one rounding decision of the arithmetic: to nearest, ties to even. A value cut into the
// part kept (an integer in units of its last bit) and the rest below it rounds up to the next
// unit when the rest is more than half a unit, or exactly half and the kept part is odd.
// Everything that rounds in integers (the software extended arithmetic, its store as a double,
// the fast paths of the functions, entry and display, the exact scaling) decides here.

#include <cstdint>

namespace varnosk {

// Half a unit of the kept part when the rest fills a 64-bit word of its own: the word's top bit.
inline constexpr std::uint64_t halfOfWord = std::uint64_t{1} << 63;

// Whether kept + rest / (2 half) rounds up to kept + 1. `Rest` is any unsigned integer type,
// the 128-bit one included, or BigUnsigned (taken by reference, so that it is not copied).
template <class Rest>
constexpr bool roundsUp(std::uint64_t kept, const Rest& rest, const Rest& half) {
    // Up or not is as likely either way: bitwise, so that no branch is taken on it.
    return (static_cast<unsigned>(rest > half) |
            (static_cast<unsigned>(rest == half) & static_cast<unsigned>(kept & 1))) != 0;
}

// The same where the rest is the whole word below the kept one.
constexpr bool roundsUp(std::uint64_t kept, std::uint64_t rest) {
    return roundsUp(kept, rest, halfOfWord);
}

}  // namespace varnosk
