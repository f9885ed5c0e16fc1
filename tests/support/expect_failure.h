#pragma once
// Test helpers shared by the core and command tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/math_functions.h"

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
inline std::uint64_t bitsOf(double value) {
    std::uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Sign, exponent and significand of an extended value as hexadecimal, "3FFB CCCCCCCCCCCCCCCD".
inline std::string bitsOf(extended value) {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + sizeof significand, sizeof signAndExponent);
    char text[24];
    std::snprintf(text, sizeof text, "%04X %016llX", signAndExponent,
                  static_cast<unsigned long long>(significand));
    return text;
}

}  // namespace varnosk::testing
