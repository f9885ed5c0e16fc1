#pragma once
// Test helpers shared by the core and command tests.

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace varnosk::testing
