#include "extended_triple.h"

namespace varnosk::math {

Triple normalized(extended a, extended b, extended c) {
    // Error-free throughout: a + b + c = top.hi + bottom.hi + bottom.lo.
    const ExtendedPair low = twoSum(b, c);
    const ExtendedPair high = twoSum(a, low.hi);
    const ExtendedPair middle = twoSum(high.lo, low.lo);
    const ExtendedPair top = twoSum(high.hi, middle.hi);
    const ExtendedPair bottom = twoSum(top.lo, middle.lo);
    // One more sweep so that mid is at most half a unit of hi, lo at most half a unit of mid.
    // The rounding error of a sum is a multiple of the unit of its smaller operand, so it
    // outweighs bottom.lo whenever it is not zero: both fast sums have their operands in order.
    const ExtendedPair head = fastTwoSum(top.hi, bottom.hi);
    const ExtendedPair tail = fastTwoSum(head.lo, bottom.lo);
    return {head.hi, tail.hi, tail.lo};
}

Triple operator-(const Triple& x) {
    return {-x.hi, -x.mid, -x.lo};
}

Triple operator+(const Triple& x, const Triple& y) {
    const ExtendedPair high = twoSum(x.hi, y.hi);
    const ExtendedPair middle = twoSum(x.mid, y.mid);
    const ExtendedPair carry = twoSum(high.lo, middle.hi);
    // Only this third-word sum rounds: at most about 2^-190 of the larger operand.
    const extended low = (x.lo + y.lo) + (middle.lo + carry.lo);
    return normalized(high.hi, carry.hi, low);
}

Triple operator-(const Triple& x, const Triple& y) {
    return x + (-y);
}

Triple operator*(const Triple& x, const Triple& y) {
    const ExtendedPair p0 = twoProduct(x.hi, y.hi);
    const ExtendedPair p1 = twoProduct(x.hi, y.mid);
    const ExtendedPair p2 = twoProduct(x.mid, y.hi);
    const ExtendedPair middle = twoSum(p1.hi, p2.hi);
    const ExtendedPair carry = twoSum(p0.lo, middle.hi);
    // The products of the third order, rounded; those of the fourth order (mid * lo and
    // smaller, below 2^-190 of the product) are left out.
    const extended third = (x.hi * y.lo + x.mid * y.mid) + x.lo * y.hi;
    const extended low = third + ((p1.lo + p2.lo) + (middle.lo + carry.lo));
    return normalized(p0.hi, carry.hi, low);
}

Triple operator*(const Triple& x, extended y) {
    const ExtendedPair p0 = twoProduct(x.hi, y);
    const ExtendedPair p1 = twoProduct(x.mid, y);
    const ExtendedPair carry = twoSum(p0.lo, p1.hi);
    const extended low = x.lo * y + (p1.lo + carry.lo);
    return normalized(p0.hi, carry.hi, low);
}

Triple operator/(const Triple& x, const Triple& y) {
    // Long division, one word of quotient at a time. Each remainder is formed with its
    // cancellation exact in the leading words, so the quotient keeps about 186 bits.
    const extended q0 = x.hi / y.hi;
    const Triple r0 = x - y * q0;
    const extended q1 = r0.hi / y.hi;
    const Triple r1 = r0 - y * q1;
    const extended q2 = r1.hi / y.hi;
    return normalized(q0, q1, q2);
}

Triple tripleSquareRoot(const Triple& x) {
    if (x.hi == 0) {
        return {};
    }
    // The root of hi is correctly rounded (2^-64); each Newton step s + (x - s^2) / (2s)
    // doubles the correct bits, with the residual x - s^2 formed exactly in its leading words.
    const extended s0 = varnosk::squareRoot(x.hi);
    const ExtendedPair square = twoProduct(s0, s0);
    const Triple r0 = x - Triple{square.hi, square.lo, 0};
    const Triple s1 = normalized(s0, r0.hi / (2 * s0), 0);
    const Triple r1 = x - s1 * s1;
    return s1 + tripleOf(r1.hi / (2 * s1.hi));
}

void ExactSum::add(extended term) {
    // Grow-Expansion with zero elimination (Shewchuk 1997): the parts stay non-overlapping and
    // in increasing magnitude, and their sum is exactly the sum of every term added.
    if (count_ == capacity) {
        const Triple kept = value();  // never reached by the reductions here (21 terms at most)
        count_ = 0;
        add(kept.lo);
        add(kept.mid);
        add(kept.hi);
    }
    extended carry = term;
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        const ExtendedPair s = twoSum(carry, parts_[i]);
        carry = s.hi;
        if (s.lo != 0) {
            parts_[kept++] = s.lo;
        }
    }
    if (carry != 0) {
        parts_[kept++] = carry;
    }
    count_ = kept;
}

Triple ExactSum::value() const {
    if (count_ == 0) {
        return {};
    }
    // Compress (Shewchuk 1997): the same sum, with the largest part within one unit of its last
    // place of the whole, so the three largest parts carry it to about 190 bits.
    extended g[capacity];
    int bottom = count_ - 1;
    extended q = parts_[count_ - 1];
    for (int i = count_ - 2; i >= 0; --i) {
        const ExtendedPair s = fastTwoSum(q, parts_[i]);
        if (s.lo != 0) {
            g[bottom--] = s.hi;
            q = s.lo;
        } else {
            q = s.hi;
        }
    }
    g[bottom] = q;
    extended h[capacity];
    int top = 0;
    q = g[bottom];
    for (int i = bottom + 1; i < count_; ++i) {
        const ExtendedPair s = fastTwoSum(g[i], q);
        q = s.hi;
        if (s.lo != 0) {
            h[top++] = s.lo;
        }
    }
    h[top] = q;
    const extended second = top >= 1 ? h[top - 1] : 0;
    const extended third = top >= 2 ? h[top - 2] : 0;
    return normalized(h[top], second, third);
}

Attempt roundToNearest(const Triple& x, extended relativeBound) {
    // x = h + rest exactly, rest = rest.hi + rest.lo, h the candidate.
    const ExtendedPair head = fastTwoSum(x.hi, x.mid);
    const ExtendedPair rest = twoSum(head.lo, x.lo);
    const extended h = head.hi;
    // The neighbours of h (Rump, Zimmermann, Boldo and Melquiond 2009: with phi = 2^-64 (1 +
    // 2^-63), h + phi |h| rounds to the successor of h and h - phi |h| to its predecessor).
    constexpr extended phi = extended(0x1p-64) + 0x1p-127;
    const extended step = phi * magnitude(h);
    const extended up = (h + step) - h;
    const extended down = h - (h - step);
    // How far x lies inside the midpoints h + up/2 and h - down/2. Each distance is formed to
    // within 2^-63 of itself, which the widening of the bound covers.
    const ExtendedPair toUpper = twoSum(up * 0.5, -rest.hi);
    const extended belowUpper = toUpper.hi + (toUpper.lo - rest.lo);
    const ExtendedPair toLower = twoSum(rest.hi, down * 0.5);
    const extended aboveLower = toLower.hi + (toLower.lo + rest.lo);
    const extended bound = relativeBound * magnitude(h) * (1 + 0x1p-8);
    if (belowUpper < 0) {
        return {h + up, belowUpper < -bound};
    }
    if (aboveLower < 0) {
        return {h - down, aboveLower < -bound};
    }
    return {h, belowUpper > bound && aboveLower > bound};
}

}  // namespace varnosk::math
