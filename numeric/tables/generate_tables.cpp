// Writes the constant tables of the sine, cosine, arctangent and arcsine (the headers beside this
// file) from GNU MPFR, so that every bit of them can be reproduced and checked:
//
//   cmake --build build/default --target generate_math_tables
//   build/default/tests/functions/generate_math_tables numeric/tables
//
// ctest runs it into the build directory and compares the result with the checked-in headers
// (test math_tables_reproducible). Every value is computed at 1024 bits and rounded once to
// nearest into the format the code reads: an extended value (64-bit significand), a 32-bit head
// and its 64-bit rest, or three extended values whose sum carries about 190 bits. Extended
// values are written as their bit patterns and doubles as exact hexadecimal literals, so no
// compiler rounds them again, whatever its own long double is.

// <cstdint> first: MPFR declares its intmax_t conversions only after it.
#include <cinttypes>
#include <cstdint>

#include <mpfr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr mpfr_prec_t workingPrecision = 1024;

// A value at the working precision, freed when it goes out of scope.
class Big {
  public:
    Big() {
        mpfr_init2(value_, workingPrecision);
        mpfr_set_zero(value_, 1);
    }
    explicit Big(long numerator, unsigned long denominator = 1) : Big() {
        mpfr_set_si(value_, numerator, MPFR_RNDN);
        mpfr_div_ui(value_, value_, denominator, MPFR_RNDN);
    }
    Big(const Big& other) : Big() { mpfr_set(value_, other.value_, MPFR_RNDN); }
    Big& operator=(const Big& other) {
        mpfr_set(value_, other.value_, MPFR_RNDN);
        return *this;
    }
    ~Big() { mpfr_clear(value_); }
    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

  private:
    mpfr_t value_;
};

Big apply(int (*function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), const Big& x) {
    Big result;
    function(result.get(), x.get(), MPFR_RNDN);
    return result;
}

Big operator-(const Big& x, const Big& y) {
    Big result;
    mpfr_sub(result.get(), x.get(), y.get(), MPFR_RNDN);
    return result;
}

Big operator*(const Big& x, const Big& y) {
    Big result;
    mpfr_mul(result.get(), x.get(), y.get(), MPFR_RNDN);
    return result;
}

Big halfPi() {
    Big pi;
    mpfr_const_pi(pi.get(), MPFR_RNDN);
    mpfr_div_2ui(pi.get(), pi.get(), 1, MPFR_RNDN);
    return pi;
}

// `x` rounded to nearest with `bits` significant bits, kept at the working precision.
Big rounded(const Big& x, mpfr_prec_t bits) {
    mpfr_t narrow;
    mpfr_init2(narrow, bits);
    mpfr_set(narrow, x.get(), MPFR_RNDN);
    Big result;
    mpfr_set(result.get(), narrow, MPFR_RNDN);
    mpfr_clear(narrow);
    return result;
}

// The exact C++ literal of a value that fits the extended format (or a double): a bit pattern
// for the first, a hexadecimal literal for the second.
std::string literal(const Big& x, bool asDouble = false) {
    const Big check = rounded(x, asDouble ? 53 : 64);
    if (!mpfr_equal_p(check.get(), x.get())) {
        std::fprintf(stderr, "generate_tables: a value does not fit 64 bits\n");
        std::exit(1);
    }
    if (asDouble) {
        if (mpfr_zero_p(x.get())) {
            return "0.0";
        }
        char* text = nullptr;
        mpfr_asprintf(&text, "%Ra", x.get());
        std::string result = text;
        mpfr_free_str(text);
        return result;
    }
    unsigned signAndExponent = mpfr_signbit(x.get()) ? 0x8000 : 0;
    std::uint64_t significand = 0;
    if (!mpfr_zero_p(x.get())) {
        // |x| = m 2^e with 1/2 <= m < 1: significand m 2^64, biased exponent e - 1 + 16383.
        const long e = mpfr_get_exp(x.get());
        if (e - 1 + 16383 < 1 || e - 1 + 16383 > 32766) {
            std::fprintf(stderr, "generate_tables: a value is not a normal extended number\n");
            std::exit(1);
        }
        signAndExponent |= static_cast<unsigned>(e - 1 + 16383);
        Big scaled = apply(mpfr_abs, x);
        mpfr_mul_2si(scaled.get(), scaled.get(), 64 - e, MPFR_RNDN);
        significand = mpfr_get_uj(scaled.get(), MPFR_RNDN);
    }
    char text[64];
    std::snprintf(text, sizeof text, "x(0x%04X, 0x%016" PRIX64 ")", signAndExponent, significand);
    return text;
}

std::string nearest(const Big& x) {
    return literal(rounded(x, 64));
}

// "head, rest": the value rounded to 32 bits, then what is left rounded to 64 bits. A product
// of the head and a 32-bit number is exact in the extended format.
std::string headAndRest(const Big& x) {
    const Big head = rounded(x, 32);
    return literal(head) + ", " + nearest(x - head);
}

// "{hi, mid, lo}": three extended values, each the nearest to what the previous ones leave.
std::string triple(const Big& x) {
    const Big hi = rounded(x, 64);
    const Big mid = rounded(x - hi, 64);
    const Big lo = rounded((x - hi) - mid, 64);
    std::string result = "{";  // built step by step: GCC 12 warns wrongly on "{" + string
    result += literal(hi) + ", " + literal(mid) + ", " + literal(lo) + "}";
    return result;
}

double log2Of(const Big& x) {
    Big magnitude = apply(mpfr_abs, x);
    mpfr_log2(magnitude.get(), magnitude.get(), MPFR_RNDN);
    return mpfr_get_d(magnitude.get(), MPFR_RNDN);
}

const char* const banner =
    "// Generated by numeric/tables/generate_tables.cpp from GNU MPFR; do not edit. To "
    "regenerate:\n"
    "//   cmake --build build/default --target generate_math_tables\n"
    "//   build/default/tests/functions/generate_math_tables numeric/tables\n";

void writeFile(const std::string& directory, const std::string& name, const std::string& body) {
    std::ofstream out(directory + "/" + name);
    out << banner << "#pragma once\n// clang-format off\n\n#include \"extended_literal.h\"\n\n"
        << body;
    if (!out) {
        std::fprintf(stderr, "generate_tables: cannot write %s/%s\n", directory.c_str(),
                     name.c_str());
        std::exit(1);
    }
}

// ---------------------------------------------------------------------------------------------

// Pi/2 in chunks of 32 bits, each the next 32 bits of its binary expansion (truncated, so every
// chunk is positive). A chunk times an integer of up to 32 bits is exact in the format.
constexpr int halfPiChunkCount = 10;

std::string reductionConstants() {
    std::ostringstream out;
    Big rest = halfPi();
    out << "// Constants of the reduction of an angle by multiples of pi/2.\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "// The extended value nearest 2/pi, for the multiple k of pi/2 nearest an angle.\n"
        << "inline constexpr extended twoOverPi = ";
    Big twoOverPi = halfPi();
    mpfr_ui_div(twoOverPi.get(), 1, twoOverPi.get(), MPFR_RNDN);
    out << nearest(twoOverPi) << ";\n\n";
    out << "// pi/2 = chunk[0] + chunk[1] + ... to within 2^-" << 32 * halfPiChunkCount - 1
        << ": chunk j holds bits 2^-"
        << "(32j) to 2^-(32j+31) of pi/2\n"
        << "// (bit 2^0 included in chunk 0), so each has at most 32 significant bits.\n"
        << "inline constexpr int halfPiChunkCount = " << halfPiChunkCount << ";\n"
        << "inline constexpr extended halfPiChunks[halfPiChunkCount] = {\n";
    for (int j = 0; j < halfPiChunkCount; ++j) {
        Big chunk = rest;
        mpfr_mul_2si(chunk.get(), chunk.get(), 32 * j + 31, MPFR_RNDN);
        mpfr_floor(chunk.get(), chunk.get());
        mpfr_mul_2si(chunk.get(), chunk.get(), -(32 * j + 31), MPFR_RNDN);
        rest = rest - chunk;
        out << "    " << literal(chunk) << ",\n";
    }
    out << "};\n\n}  // namespace varnosk::math::tables\n";
    return out.str();
}

// sin and cos of a = i/128, i = 0..sineCosineTableSize-1: the reduced angle lies within
// pi/4 + 2^-10 of 0 (see reduction), so round(128 |r|) <= 101.
constexpr int sineCosineTableSize = 102;

std::string sineCosineTable() {
    std::ostringstream out;
    out << "// The sine and cosine at the multiples of 1/128 up to " << sineCosineTableSize - 1
        << "/128 (past pi/4 + 2^-10), and the Taylor\n"
        << "// coefficients of sin t - t and cos t - 1 for |t| <= 1/256.\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "// Each value as a head of 32 bits and the rest: the head times a 32-bit number is "
           "exact.\n"
        << "struct SineCosineEntry {\n"
        << "    extended sineHead, sineRest, cosineHead, cosineRest;\n"
        << "};\n\n"
        << "inline constexpr int sineCosineTableSize = " << sineCosineTableSize << ";\n"
        << "inline constexpr SineCosineEntry sineCosineOf128ths[sineCosineTableSize] = {\n";
    for (int i = 0; i < sineCosineTableSize; ++i) {
        const Big a(i, 128);
        out << "    {" << headAndRest(apply(mpfr_sin, a)) << ", " << headAndRest(apply(mpfr_cos, a))
            << "},\n";
    }
    out << "};\n\n";
    // (-1)^n / (2n+1)! and (-1)^n / (2n)!, each the nearest extended value.
    Big factorial(1);
    std::vector<Big> inverseFactorials;
    for (int n = 0; n <= 9; ++n) {
        if (n > 0) {
            mpfr_mul_ui(factorial.get(), factorial.get(), n, MPFR_RNDN);
        }
        Big inverse;
        mpfr_ui_div(inverse.get(), 1, factorial.get(), MPFR_RNDN);
        inverseFactorials.push_back(inverse);
    }
    auto signedInverse = [&](int n) {
        Big value = inverseFactorials[n];
        if ((n / 2) % 2 == 1) {
            mpfr_neg(value.get(), value.get(), MPFR_RNDN);
        }
        return nearest(value);
    };
    out << "// sin t - t = t^3 (s3 + t^2 (s5 + t^2 s7)) + O(t^9): the rest is below 2^-82.5 |t| "
           "for |t| <= 2^-8.\n"
        << "inline constexpr extended sineCoefficients[3] = {" << signedInverse(3) << ", "
        << signedInverse(5) << ", " << signedInverse(7) << "};\n"
        << "// cos t - 1 = t^2 (c2 + t^2 (c4 + t^2 (c6 + t^2 c8))) + O(t^10): the rest is below "
           "2^-101.\n"
        << "inline constexpr extended cosineCoefficients[4] = {" << signedInverse(2) << ", "
        << signedInverse(4) << ", " << signedInverse(6) << ", " << signedInverse(8) << "};\n\n"
        << "}  // namespace varnosk::math::tables\n";
    return out.str();
}

// atan(i/256) for i = 0..256 and the series coefficients of atan u for |u| <= 2^-9.
constexpr int arctangentTableSize = 257;

std::string arctangentTable() {
    std::ostringstream out;
    out << "// The arctangent at the multiples of 1/256 from 0 to 1, and pi/2.\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "// atan(i/256) as three extended values: the fast path reads the first two.\n"
        << "struct ArctangentEntry {\n"
        << "    extended hi, mid, lo;\n"
        << "};\n\n"
        << "inline constexpr int arctangentTableSize = " << arctangentTableSize << ";\n"
        << "inline constexpr ArctangentEntry arctangentOf256ths[arctangentTableSize] = {\n";
    for (int i = 0; i < arctangentTableSize; ++i) {
        out << "    " << triple(apply(mpfr_atan, Big(i, 256))) << ",\n";
    }
    out << "};\n\n"
        << "// atan u - u = u^3 (a3 + u^2 (a5 + u^2 (a7 + u^2 a9))) + O(u^11): the rest is below\n"
        << "// 2^-93 |u| for |u| <= 2^-9.\n"
        << "inline constexpr extended arctangentCoefficients[4] = {" << nearest(Big(-1, 3))
        << ", " << nearest(Big(1, 5)) << ", " << nearest(Big(-1, 7)) << ", " << nearest(Big(1, 9))
        << "};\n\n}  // namespace varnosk::math::tables\n";
    return out.str();
}

// Taylor coefficients of asin at c: with g = (1 - x^2)^(-1/2) = sum g_n h^n around c,
// (1 - x^2) g' = x g gives g_{n+1} = ((2n + 1) c g_n + n g_{n-1}) / ((1 - c^2)(n + 1)), and
// asin(c + h) = asin c + sum g_n h^(n+1) / (n + 1).
std::vector<Big> arcsineTaylor(const Big& c, int count) {
    const Big oneMinusSquare = Big(1) - c * c;
    std::vector<Big> g(count + 1);
    mpfr_rec_sqrt(g[0].get(), oneMinusSquare.get(), MPFR_RNDN);
    mpfr_mul(g[1].get(), c.get(), g[0].get(), MPFR_RNDN);
    mpfr_div(g[1].get(), g[1].get(), oneMinusSquare.get(), MPFR_RNDN);
    for (int n = 1; n < count; ++n) {
        Big term = c * g[n];
        mpfr_mul_ui(term.get(), term.get(), 2 * n + 1, MPFR_RNDN);
        Big previous = g[n - 1];
        mpfr_mul_ui(previous.get(), previous.get(), n, MPFR_RNDN);
        mpfr_add(term.get(), term.get(), previous.get(), MPFR_RNDN);
        mpfr_div(term.get(), term.get(), oneMinusSquare.get(), MPFR_RNDN);
        mpfr_div_ui(g[n + 1].get(), term.get(), n + 1, MPFR_RNDN);
    }
    std::vector<Big> a(count + 1);
    a[0] = apply(mpfr_asin, c);
    for (int n = 1; n <= count; ++n) {
        mpfr_div_ui(a[n].get(), g[n - 1].get(), n, MPFR_RNDN);
    }
    return a;
}

// Taylor polynomials of degree 10 about c = i/128, i = 1..64, for |h| <= 1/256 (+ 2^-50).
constexpr int arcsineDegree = 10;
constexpr int arcsineTableSize = 65;  // entry 0 is unused: below 1/128 an odd series at 0 serves

// The nearest double: enough for a term that weighs less than 2^-30 of the result, or for the
// rest of a value beyond its first 64 bits.
std::string nearestDouble(const Big& x) {
    return literal(rounded(x, 53), true);
}

std::string arcsineTable() {
    std::ostringstream out;
    out << "// Taylor polynomials of the arcsine about c = i/128, i = 1..64, for |h| <= 1/256, and "
           "the\n"
        << "// odd series about 0 for |x| < 1/128.\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "// asin(c + h) = valueHi + valueLo + (slopeHead + slopeRest) h + a2 h^2 + a3 h^3\n"
        << "//               + sum a[n-4] h^n, n = 4.." << arcsineDegree << ".\n"
        << "// The terms from h^4 on weigh less than 2^-30 of the result: doubles carry them.\n"
        << "struct ArcsineInterval {\n"
        << "    extended valueHi;\n"
        << "    double valueLo;\n"
        << "    double center;\n"
        << "    double slopeHead;  // 32 bits\n"
        << "    double slopeRest;\n"
        << "    extended a2, a3;\n"
        << "    double a[" << arcsineDegree - 3 << "];\n"
        << "};\n\n"
        << "inline constexpr int arcsineTableSize = " << arcsineTableSize << ";\n"
        << "inline constexpr ArcsineInterval arcsineIntervals[arcsineTableSize] = {\n"
        << "    {},\n";
    double worstTail = -1e9;
    constexpr int terms = 200;
    for (int i = 1; i < arcsineTableSize; ++i) {
        const Big c(i, 128);
        const std::vector<Big> a = arcsineTaylor(c, terms);
        const Big valueHi = rounded(a[0], 64);
        const Big slopeHead = rounded(a[1], 32);
        out << "    {" << literal(valueHi) << ", " << nearestDouble(a[0] - valueHi) << ", "
            << literal(c, true) << ", " << literal(slopeHead, true) << ", "
            << nearestDouble(a[1] - slopeHead) << ",\n     " << nearest(a[2]) << ", "
            << nearest(a[3]) << ",\n     {";
        for (int n = 4; n <= arcsineDegree; ++n) {
            out << nearestDouble(a[n]) << (n < arcsineDegree ? ", " : "}},\n");
        }
        // The rest of the series for |h| <= 2^-8 + 2^-50, relative to asin(c - 2^-8): the terms
        // beyond those summed here shrink by more than half from one to the next.
        Big h(1, 256);
        mpfr_add_d(h.get(), h.get(), 0x1p-50, MPFR_RNDU);
        Big tail, power(1);
        for (int n = 1; n <= terms; ++n) {
            power = power * h;
            if (n > arcsineDegree) {
                Big term = apply(mpfr_abs, a[n]) * power;
                mpfr_add(tail.get(), tail.get(), term.get(), MPFR_RNDU);
            }
        }
        mpfr_mul_2ui(tail.get(), tail.get(), 1, MPFR_RNDU);
        const Big low = apply(mpfr_asin, c - Big(1, 256));
        mpfr_div(tail.get(), tail.get(), low.get(), MPFR_RNDU);
        worstTail = std::max(worstTail, log2Of(tail));
    }
    out << "};\n\n";
    char bound[64];
    std::snprintf(bound, sizeof bound, "%.1f", worstTail);
    out << "// The rest of each Taylor series beyond degree " << arcsineDegree << " is below 2^"
        << bound << " of the arcsine on its interval.\n\n";
    // asin x = x + x^3 sum b_n x^(2n), b_n = (2n+2)! / (4^(n+1) ((n+1)!)^2 (2n+3)).
    out << "// asin x - x = x^3 (b3 + x^2 (b5 + ... x^2 b11)) + O(x^13): the rest is below 2^-89 "
           "|x| for |x| <= 2^-7.\n"
        << "inline constexpr extended arcsineOddCoefficients[5] = {";
    Big central(1);  // (2m)! / (4^m (m!)^2), m = n + 1
    for (int m = 1; m <= 5; ++m) {
        mpfr_mul_ui(central.get(), central.get(), 2 * m - 1, MPFR_RNDN);
        mpfr_div_ui(central.get(), central.get(), 2 * m, MPFR_RNDN);
        Big coefficient = central;
        mpfr_div_ui(coefficient.get(), coefficient.get(), 2 * m + 1, MPFR_RNDN);
        out << nearest(coefficient) << (m < 5 ? ", " : "};\n\n");
    }
    out << "}  // namespace varnosk::math::tables\n";
    return out.str();
}

// The accurate paths: coefficients of the series as three extended values each.
constexpr int factorialCount = 48;
constexpr int oddReciprocalCount = 16;

std::string accurateConstants() {
    std::ostringstream out;
    out << "// Constants of the accurate paths, each as three extended values (about 190 bits).\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "struct TripleConstant {\n"
        << "    extended hi, mid, lo;\n"
        << "};\n\n"
        << "inline constexpr TripleConstant halfPiTriple = " << triple(halfPi()) << ";\n\n"
        << "// 1/n! for n = 0.." << factorialCount - 1 << ".\n"
        << "inline constexpr int inverseFactorialCount = " << factorialCount << ";\n"
        << "inline constexpr TripleConstant inverseFactorials[inverseFactorialCount] = {\n";
    Big factorial(1);
    for (int n = 0; n < factorialCount; ++n) {
        if (n > 0) {
            mpfr_mul_ui(factorial.get(), factorial.get(), n, MPFR_RNDN);
        }
        Big inverse;
        mpfr_ui_div(inverse.get(), 1, factorial.get(), MPFR_RNDN);
        out << "    " << triple(inverse) << ",\n";
    }
    out << "};\n\n"
        << "// 1/(2n+1) for n = 0.." << oddReciprocalCount - 1 << ".\n"
        << "inline constexpr int oddReciprocalCount = " << oddReciprocalCount << ";\n"
        << "inline constexpr TripleConstant oddReciprocals[oddReciprocalCount] = {\n";
    for (int n = 0; n < oddReciprocalCount; ++n) {
        out << "    " << triple(Big(1, 2 * n + 1)) << ",\n";
    }
    out << "};\n\n}  // namespace varnosk::math::tables\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    writeFile(directory, "reduction_constants.h", reductionConstants());
    writeFile(directory, "sine_cosine_table.h", sineCosineTable());
    writeFile(directory, "arctangent_table.h", arctangentTable());
    writeFile(directory, "arcsine_table.h", arcsineTable());
    writeFile(directory, "accurate_constants.h", accurateConstants());
    return 0;
}
