#pragma once
// A non-negative integer of any size, with just the operations that exact rounding needs:
// building it from decimal digits, multiplying by small factors and powers of five, shifting,
// comparing and subtracting. Entry and display use it only where a value leaves the range in
// which the extended arithmetic is exact, so plain schoolbook loops are fast enough.

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace varnosk {

class BigUnsigned {
  public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value);

    // this = this x 10^digits.size() + the decimal value of `digits` (characters '0' to '9').
    void appendDecimalDigits(std::string_view digits);

    void multiplyBy(std::uint32_t factor);
    void multiplyByPowerOfFive(long exponent);
    void shiftLeft(long bits);
    void shiftRightOne();
    // this - other; other must not be larger.
    void subtract(const BigUnsigned& other);

    bool isZero() const { return limbs_.empty(); }
    long bitLength() const;
    std::strong_ordering operator<=>(const BigUnsigned& other) const;
    bool operator==(const BigUnsigned& other) const = default;

  private:
    void add(std::uint32_t addend);
    void trim();

    std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limb
};

}  // namespace varnosk
