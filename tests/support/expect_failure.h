#pragma once
// Test helpers shared by the core and command tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/extended.h"
#include "numeric/math_functions.h"
#include "numeric/software_extended.h"

// Expects `statement` to throw exactly `Class` (or a subclass) with the message `text`.
#define EXPECT_THROW_MSG(statement, Class, text)                                      \
    do {                                                                              \
        try {                                                                         \
            statement;                                                                \
            ADD_FAILURE() << "expected " #Class " \"" << (text) << "\", no throw";    \
        } catch (const Class& failure) {                                              \
            EXPECT_EQ(failure.message(), (text));                                     \
        } catch (const varnosk::Exception& other) {                                   \
            ADD_FAILURE() << "expected " #Class ", got \"" << other.message() << '"'; \
        }                                                                             \
    } while (false)

namespace varnosk::testing {

// Collects the domain-error reports made while it lives.
class DomainErrorRecorder {
  public:
    DomainErrorRecorder() : scope_([this](const std::string& text) { reports.push_back(text); }) {}

    std::vector<std::string> reports;

  private:
    ScopedDomainErrorHook scope_;
};

// Bits of a double, for comparisons that must see the sign of zero.
inline std::uint64_t doubleBits(double value) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Sign, exponent and significand of an extended value as hexadecimal, "3FFB CCCCCCCCCCCCCCCD".
inline std::string extendedBitsText(extended value) {
    const ExtendedBits bits = varnosk::bitsOf(value);
    char text[24];
    std::snprintf(text, sizeof text, "%04X %016llX", bits.signAndExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

// The same value built from its bits, for expected values written as patterns.
constexpr extended extendedOf(std::uint16_t signAndExponent, std::uint64_t significand) {
    return extendedFromBits({signAndExponent, significand});
}

// `value`, unknown to the compiler: an operation on it happens at run time.
template <typename T>
T opaque(T value) {
    __asm__ volatile("" : "+m"(value));
    return value;
}

}  // namespace varnosk::testing

namespace varnosk {

// GoogleTest shows extended values and their bits as "3FFB CCCCCCCCCCCCCCCD".
inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
    char text[24];
    std::snprintf(text, sizeof text, "%04X %016llX", bits.signAndExponent,
                  static_cast<unsigned long long>(bits.significand));
    *out << text;
}

inline void PrintTo(const SoftwareExtended& value, std::ostream* out) {
    PrintTo(value.bits(), out);
}

}  // namespace varnosk
