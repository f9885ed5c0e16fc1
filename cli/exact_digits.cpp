#include "exact_digits.h"

#include <bit>
#include <cstdio>
#include <vector>

namespace varnosk::cli {

namespace {

// A finite value as sign x significand x 2^exponent.
struct Binary {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

// A non-negative integer in base 10^9, least significant limb first: in that base a product by
// 2 or 5 keeps its decimal digits at hand.
class DecimalInteger {
  public:
    DecimalInteger(std::uint64_t value, int limbsToCome) {
        limbs_.reserve(static_cast<std::size_t>(limbsToCome));
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % base));
            value /= base;
        } while (value != 0);
    }

    // this x factor^count, taken `chunk` factors a multiplication: factor^chunk x 10^9 must fit
    // 64 bits.
    void multiplyByPower(std::uint64_t factor, int count, int chunk) {
        while (count > 0) {
            const int now = count < chunk ? count : chunk;
            std::uint64_t multiplier = 1;
            for (int k = 0; k < now; ++k) {
                multiplier *= factor;
            }
            std::uint64_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint64_t product = limb * multiplier + carry;
                limb = static_cast<std::uint32_t>(product % base);
                carry = product / base;
            }
            while (carry != 0) {
                limbs_.push_back(static_cast<std::uint32_t>(carry % base));
                carry /= base;
            }
            count -= now;
        }
    }

    std::string digits() const {
        std::string text = std::to_string(limbs_.back());
        const std::size_t head = text.size();
        text.resize(head + 9 * (limbs_.size() - 1));
        char* out = text.data() + head;
        for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it, out += 9) {
            std::uint32_t limb = *it;
            for (int k = 8; k >= 0; --k, limb /= 10) {
                out[k] = static_cast<char>('0' + limb % 10);
            }
        }
        return text;
    }

  private:
    static constexpr std::uint64_t base = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

// The exact decimal digits of significand x 2^exponent (no leading zero), and the decimal
// exponent of the first: value = d.ddd... x 10^decimalExponent.
struct ExactDecimal {
    std::string digits;
    int decimalExponent;
};

ExactDecimal exactDecimal(std::uint64_t significand, int exponent) {
    // Each factor of 2 or 5 adds at most 0.7 decimal digits; room for all of them at once.
    DecimalInteger integer(significand, (exponent < 0 ? -exponent : exponent) * 7 / 90 + 4);
    int scale = 0;  // value = integer x 10^-scale
    if (exponent >= 0) {
        integer.multiplyByPower(2, exponent, 29);  // 2^29 x 10^9 < 2^64
    } else {
        integer.multiplyByPower(5, -exponent, 13);  // 5^13 x 10^9 < 2^64
        scale = -exponent;
    }
    std::string digits = integer.digits();
    const int decimalExponent = static_cast<int>(digits.size()) - 1 - scale;
    return {std::move(digits), decimalExponent};
}

// The digits rounded to `count` significant ones, to nearest with ties to even; a carry out of
// the first digit raises the exponent.
void roundToDigits(ExactDecimal& decimal, int count) {
    std::string& digits = decimal.digits;
    const auto size = static_cast<std::size_t>(count);
    if (digits.size() <= size) {
        return;
    }
    const char next = digits[size];
    const bool beyondHalf =
        next > '5' || (next == '5' && digits.find_first_not_of('0', size + 1) != std::string::npos);
    const bool tie = next == '5' && !beyondHalf;
    const bool up = beyondHalf || (tie && (digits[size - 1] - '0') % 2 == 1);
    digits.resize(size);
    if (!up) {
        return;
    }
    for (std::size_t k = size; k-- > 0;) {
        if (digits[k] != '9') {
            ++digits[k];
            return;
        }
        digits[k] = '0';
    }
    digits.insert(digits.begin(), '1');
    digits.pop_back();
    ++decimal.decimalExponent;
}

std::string general(const Binary& value, int precision) {
    std::string text = value.negative ? "-" : "";
    if (value.significand == 0) {
        return text + "0";
    }
    ExactDecimal decimal = exactDecimal(value.significand, value.exponent);
    roundToDigits(decimal, precision);
    std::string& digits = decimal.digits;
    const int exponent = decimal.decimalExponent;
    const std::size_t last = digits.find_last_not_of('0');
    digits.resize(last + 1);

    if (exponent < -4 || exponent >= precision) {
        text += digits[0];
        if (digits.size() > 1) {
            text += '.';
            text.append(digits, 1);
        }
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        return text + power;
    }
    if (exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        return text + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        text += digits;
        text.append(whole - digits.size(), '0');
        return text;
    }
    text.append(digits, 0, whole);
    text += '.';
    text.append(digits, whole);
    return text;
}

// The `count` lowest hexadecimal digits of `value`, upper case.
void writeHexadecimal(std::uint64_t value, char* out, int count) {
    for (int k = count - 1; k >= 0; --k, value >>= 4) {
        out[k] = "0123456789ABCDEF"[value & 0xF];
    }
}

std::string nonFinite(bool negative, bool infinite) {
    return std::string(negative ? "-" : "") + (infinite ? "inf" : "nan");
}

}  // namespace

std::string generalDigits(double value, int digits) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        return nonFinite(negative, fraction == 0);
    }
    const Binary binary =
        biased == 0 ? Binary{negative, fraction, -1074}
                    : Binary{negative, fraction | (std::uint64_t{1} << 52), biased - 1075};
    return general(binary, digits);
}

std::string generalDigits(ExtendedBits bits, int digits) {
    const bool negative = (bits.signAndExponent & extendedSignBit) != 0;
    const int biased = bits.signAndExponent & extendedExponentMask;
    if (biased == extendedExponentMask) {
        return nonFinite(negative, (bits.significand << 1) == 0);
    }
    // The significand carries its integer bit: value = significand x 2^(biased - bias - 63),
    // and a subnormal has the exponent of the smallest normal.
    const int exponent = (biased == 0 ? 1 : biased) - extendedExponentBias - 63;
    return general({negative, bits.significand, exponent}, digits);
}

std::string bitsText(double value) {
    std::string text(16, '0');
    writeHexadecimal(std::bit_cast<std::uint64_t>(value), text.data(), 16);
    return text;
}

std::string bitsText(ExtendedBits bits) {
    std::string text(21, ' ');
    writeHexadecimal(bits.signAndExponent, text.data(), 4);
    writeHexadecimal(bits.significand, text.data() + 5, 16);
    return text;
}

}  // namespace varnosk::cli
