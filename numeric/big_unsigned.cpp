/*
 * Keeps a non-negative integer as 32-bit limbs, least significant first, with zero as an empty
 * vector. Each loop passes a carry or borrow from limb to limb, through 64-bit intermediates where
 * a limb could overflow. Operations that can leave zero limbs at the top end with a trim, because
 * the zero test, the bit length and both comparisons rely on there being none.
 */
#include "big_unsigned.h"

#include <algorithm>
#include <bit>

namespace varnosk {

namespace {

constexpr int limbBits = 32;
constexpr std::uint32_t fiveToThe13 = 1220703125;  // the largest power of five in a limb

// The exponent must stay at 9 or below, since 10^10 overflows 32 bits.
constexpr std::uint32_t powerOfTen(int exponent) {
    std::uint32_t power = 1;
    while (exponent-- > 0) {
        power *= 10;
    }
    return power;
}

}  // namespace

BigUnsigned::BigUnsigned(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= limbBits;
    }
}

// Takes up to nine digits a step: "12345678901" adds 123456789, then multiplies by 100 and adds 1.
// Leading zeros leave an empty number empty.
void BigUnsigned::appendDecimalDigits(std::string_view digits) {
    constexpr int digitsPerStep = 9;  // 10^9 fits a limb
    while (!digits.empty()) {
        const int count = static_cast<int>(std::min<std::size_t>(digits.size(), digitsPerStep));
        std::uint32_t chunk = 0;
        for (int k = 0; k < count; ++k) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[k] - '0');
        }
        multiplyBy(powerOfTen(count));
        add(chunk);
        digits.remove_prefix(static_cast<std::size_t>(count));
    }
}

void BigUnsigned::multiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> limbBits;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    // A factor of 0 turns every limb to zero, and this empties the vector.
    trim();
}

void BigUnsigned::multiplyByPowerOfFive(long exponent) {
    for (; exponent >= 13; exponent -= 13) {
        multiplyBy(fiveToThe13);
    }
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) {
        rest *= 5;
    }
    multiplyBy(rest);
}

void BigUnsigned::add(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t k = 0; carry != 0 && k < limbs_.size(); ++k) {
        const std::uint64_t sum = limbs_[k] + carry;
        limbs_[k] = static_cast<std::uint32_t>(sum);
        carry = sum >> limbBits;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
}

void BigUnsigned::shiftLeft(long bits) {
    if (isZero() || bits == 0) {
        return;
    }
    const std::size_t whole = static_cast<std::size_t>(bits / limbBits);
    const int part = static_cast<int>(bits % limbBits);
    // A whole-limb shift must skip this loop, as shifting a 32-bit limb right by 32 is undefined.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (limbBits - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0) {
            limbs_.push_back(carry);
        }
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

void BigUnsigned::shiftRightOne() {
    std::uint32_t carry = 0;
    // Runs from the top limb down, so that each limb's lowest bit becomes the highest bit of the
    // limb below.
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
        const std::uint32_t next = *limb << (limbBits - 1);
        *limb = (*limb >> 1) | carry;
        carry = next;
    }
    trim();
}

void BigUnsigned::subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < limbs_.size(); ++k) {
        std::int64_t difference = static_cast<std::int64_t>(limbs_[k]) - borrow -
                                  (k < other.limbs_.size() ? other.limbs_[k] : 0);
        borrow = difference < 0;
        // A negative difference gets 2^32 back: 0 - 1 stores 0xFFFFFFFF and borrows 1 from the
        // next limb.
        limbs_[k] = static_cast<std::uint32_t>(difference + (borrow << limbBits));
    }
    trim();
}

long BigUnsigned::bitLength() const {
    if (isZero()) {
        return 0;
    }
    // For 2^32 the limbs are {0, 1}, which gives 32 + 1 = 33 bits.
    return static_cast<long>(limbs_.size() - 1) * limbBits + std::bit_width(limbs_.back());
}

std::strong_ordering BigUnsigned::operator<=>(const BigUnsigned& other) const {
    // Without leading zero limbs the longer number is the larger; equal lengths are decided from
    // the top limb down.
    if (limbs_.size() != other.limbs_.size()) {
        return limbs_.size() <=> other.limbs_.size();
    }
    return std::lexicographical_compare_three_way(limbs_.rbegin(), limbs_.rend(),
                                                  other.limbs_.rbegin(), other.limbs_.rend());
}

void BigUnsigned::trim() {
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
}

}  // namespace varnosk
