/*
 * Runs one case through the software extended type and returns the outcome as raw bits, so that it
 * can be compared exactly with a result from elsewhere.
 */
#include "software_results.h"

#include <bit>
#include <compare>

#include "numeric/software_extended.h"

namespace varnosk::extended_test {

namespace {

Result ordering(std::partial_ordering order) {
    // Codes are 0 for less, 1 for equal, 2 for greater and 3 for unordered: with a NaN operand all
    // three tests are false, which leaves 3.
    const std::uint64_t code = order < 0 ? 0 : order == 0 ? 1 : order > 0 ? 2 : 3;
    return {0, code};
}

}  // namespace

Result softwareResult(Operation operation, const Case& c) {
    const SoftwareExtended a = SoftwareExtended::fromBits(c.a);
    const SoftwareExtended b = SoftwareExtended::fromBits(c.b);
    switch (operation) {
        case Operation::add:
            return (a + b).bits();
        case Operation::subtract:
            return (a - b).bits();
        case Operation::multiply:
            return (a * b).bits();
        case Operation::divide:
            return (a / b).bits();
        case Operation::squareRoot:
            return a.squareRoot().bits();
        case Operation::toDouble:
            return {0, std::bit_cast<std::uint64_t>(static_cast<double>(a))};
        case Operation::fromDouble:
            return SoftwareExtended(std::bit_cast<double>(c.word)).bits();
        case Operation::fromInteger:
            // Signedness selects the constructor: a word of all ones is -1 as int64_t but 2^64 - 1
            // unsigned.
            return c.wordIsSigned ? SoftwareExtended(static_cast<std::int64_t>(c.word)).bits()
                                  : SoftwareExtended(c.word).bits();
        case Operation::compare:
            return ordering(a <=> b);
        case Operation::negate:
            return (-a).bits();
        case Operation::magnitude:
            return a.magnitude().bits();
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

}  // namespace varnosk::extended_test
