// Writes the constant tables of the sine, cosine, arctangent and arcsine (the headers beside this
// file) from GNU MPFR, so that every bit of them can be reproduced and checked:
//
//   cmake --build build/default --target generate_math_tables
//   build/default/tests/functions/generate_math_tables numeric/tables
//
// ctest runs it into the build directory and compares the result with the checked-in headers
// (test math_tables_reproducible). Every value is computed at 1024 bits and rounded once to
// nearest into the format the code reads: for the fast paths, fixed-point words of 128 or 64
// bits; for the accurate paths, extended values (64-bit significand), alone or three whose sum
// carries about 190 bits. Extended values are written as their bit patterns and fixed-point
// words as integers, so no compiler rounds them again, whatever its own long double is.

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

// round(x 2^fractionBits) (or its floor), which must lie below 2^128, as wide(high, low).
std::string fixedWord(const Big& x, int fractionBits, bool truncate = false) {
    Big scaled = x;
    mpfr_mul_2si(scaled.get(), scaled.get(), fractionBits, MPFR_RNDN);
    if (truncate) {
        mpfr_floor(scaled.get(), scaled.get());
    } else {
        mpfr_rint(scaled.get(), scaled.get(), MPFR_RNDN);
    }
    if (mpfr_sgn(scaled.get()) < 0 || mpfr_cmp_ui_2exp(scaled.get(), 1, 128) >= 0) {
        std::fprintf(stderr, "generate_tables: a fixed-point value does not fit 128 bits\n");
        std::exit(1);
    }
    Big high = scaled;
    mpfr_div_2ui(high.get(), high.get(), 64, MPFR_RNDN);
    mpfr_floor(high.get(), high.get());
    Big low = high;
    mpfr_mul_2ui(low.get(), low.get(), 64, MPFR_RNDN);
    low = scaled - low;
    char text[64];
    std::snprintf(text, sizeof text, "wide(0x%016" PRIX64 ", 0x%016" PRIX64 ")",
                  static_cast<std::uint64_t>(mpfr_get_uj(high.get(), MPFR_RNDN)),
                  static_cast<std::uint64_t>(mpfr_get_uj(low.get(), MPFR_RNDN)));
    return text;
}

std::string nearest(const Big& x) {
    return literal(rounded(x, 64));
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
    out << banner << "#pragma once\n// clang-format off\n\n#include \"literals.h\"\n\n" << body;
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
    out << "};\n\n";
    // The fixed-point reduction: 256 bits of 2/pi, truncated, and pi/2 rounded to 128 bits.
    Big scaled = twoOverPi;
    mpfr_mul_2ui(scaled.get(), scaled.get(), 256, MPFR_RNDN);
    mpfr_floor(scaled.get(), scaled.get());
    out << "// The first 256 bits of 2/pi (below the binary point), most significant word first.\n"
        << "inline constexpr std::uint64_t twoOverPiWords[4] = {\n";
    for (int j = 0; j < 4; ++j) {
        Big word = scaled;
        mpfr_div_2ui(word.get(), word.get(), 64 * (3 - j), MPFR_RNDN);
        mpfr_floor(word.get(), word.get());
        Big above = word;
        mpfr_div_2ui(above.get(), above.get(), 64, MPFR_RNDN);
        mpfr_floor(above.get(), above.get());
        mpfr_mul_2ui(above.get(), above.get(), 64, MPFR_RNDN);
        word = word - above;
        char text[32];
        std::snprintf(text, sizeof text, "0x%016" PRIX64,
                      static_cast<std::uint64_t>(mpfr_get_uj(word.get(), MPFR_RNDN)));
        out << "    " << text << ",\n";
    }
    out << "};\n\n"
        << "// pi/2 times 2^127, rounded to nearest.\n"
        << "inline constexpr Wide halfPiFixed = " << fixedWord(halfPi(), 127) << ";\n\n"
        << "}  // namespace varnosk::math::tables\n";
    return out.str();
}

// sin and cos of a = i/128, i = 0..sineCosineTableSize-1: the reduced angle lies within
// pi/4 + 2^-10 of 0 (see reduction), so round(128 |r|) <= 101.
constexpr int sineCosineTableSize = 102;

std::string sineCosineTable() {
    std::ostringstream out;
    out << "// The sine and cosine at the multiples of 1/128 up to " << sineCosineTableSize - 1
        << "/128 (past pi/4 + 2^-10).\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "// Each value times 2^128, rounded to nearest. Entry 0 is unused: below 1/256 the "
           "series about 0 serves.\n"
        << "struct SineCosineFixed {\n"
        << "    Wide sine, cosine;\n"
        << "};\n\n"
        << "inline constexpr int sineCosineTableSize = " << sineCosineTableSize << ";\n"
        << "inline constexpr SineCosineFixed sineCosineOf128ths[sineCosineTableSize] = {\n"
        << "    {},\n";
    for (int i = 1; i < sineCosineTableSize; ++i) {
        const Big a(i, 128);
        out << "    {" << fixedWord(apply(mpfr_sin, a), 128) << ", "
            << fixedWord(apply(mpfr_cos, a), 128) << "},\n";
    }
    out << "};\n\n}  // namespace varnosk::math::tables\n";
    return out.str();
}

// atan(i/256) for i = 0..256 and the series coefficients of atan u for |u| <= 2^-9.
constexpr int arctangentTableSize = 257;

std::string arctangentTable() {
    std::ostringstream out;
    out << "// The arctangent at the multiples of 1/256 from 0 to 1, and pi/2.\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "inline constexpr int arctangentTableSize = " << arctangentTableSize << ";\n"
        << "// atan(i/256) as three extended values, for the accurate path.\n"
        << "inline constexpr Triple arctangentOf256ths[arctangentTableSize] = {\n";
    for (int i = 0; i < arctangentTableSize; ++i) {
        out << "    " << triple(apply(mpfr_atan, Big(i, 256))) << ",\n";
    }
    out << "};\n\n"
        << "// atan(i/256) times 2^128, rounded to nearest, for the fast path.\n"
        << "inline constexpr Wide arctangentFixed[arctangentTableSize] = {\n";
    for (int i = 0; i < arctangentTableSize; ++i) {
        out << "    " << fixedWord(apply(mpfr_atan, Big(i, 256)), 128) << ",\n";
    }
    out << "};\n\n}  // namespace varnosk::math::tables\n";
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

// Taylor polynomials about c = i/128, i = 1..64, for |h| <= 1/256 (+ 2^-120).
constexpr int arcsineDegree = 13;
constexpr int arcsineTableSize = 65;  // entry 0 is unused: below 1/256 an odd series at 0 serves
// The terms from h^5 on are summed on 64-bit words as a polynomial in g = 256 h, their
// coefficients a_n 256^-(n-5) at the scale 2^60.
constexpr int arcsineTailStart = 5;
constexpr int arcsineTailScale = 62;

std::string arcsineTable() {
    std::ostringstream out;
    out << "// Taylor polynomials of the arcsine about c = i/128, i = 1..64, for |h| <= 1/256.\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "// asin(c + h) = a0 + a[0] h + a[1] h^2 + a[2] h^3 + a[3] h^4 + h^5 sum alpha[n-5] "
           "(256 h)^(n-5),\n"
        << "// n = 5.." << arcsineDegree << ": a0 times 2^128, a[k] times 2^126, alpha times 2^"
        << arcsineTailScale << ", each rounded to nearest.\n"
        << "inline constexpr int arcsineTailTerms = " << arcsineDegree - arcsineTailStart + 1
        << ";\n"
        << "struct ArcsineFixed {\n"
        << "    Wide a0;\n"
        << "    Wide a[4];\n"
        << "    std::int64_t alpha[arcsineTailTerms];\n"
        << "};\n\n"
        << "inline constexpr int arcsineTableSize = " << arcsineTableSize << ";\n"
        << "inline constexpr ArcsineFixed arcsineIntervals[arcsineTableSize] = {\n"
        << "    {},\n";
    double worstTail = -1e9;
    constexpr int terms = 200;
    for (int i = 1; i < arcsineTableSize; ++i) {
        const Big c(i, 128);
        const std::vector<Big> a = arcsineTaylor(c, terms);
        out << "    {" << fixedWord(a[0], 128) << ",\n     {";
        for (int n = 1; n <= 4; ++n) {
            out << fixedWord(a[n], 126) << (n < 4 ? ", " : "},\n     {");
        }
        for (int n = arcsineTailStart; n <= arcsineDegree; ++n) {
            Big scaled = a[n];
            mpfr_mul_2si(scaled.get(), scaled.get(), arcsineTailScale - 8 * (n - arcsineTailStart),
                         MPFR_RNDN);
            mpfr_rint(scaled.get(), scaled.get(), MPFR_RNDN);
            if (mpfr_cmp_ui_2exp(scaled.get(), 1, 62) >= 0) {
                std::fprintf(stderr, "generate_tables: an arcsine coefficient is too large\n");
                std::exit(1);
            }
            char text[32];
            std::snprintf(text, sizeof text, "0x%016" PRIX64,
                          static_cast<std::uint64_t>(mpfr_get_uj(scaled.get(), MPFR_RNDN)));
            out << text << (n < arcsineDegree ? ", " : "}},\n");
        }
        // The rest of the series for |h| <= 2^-8 + 2^-120, relative to asin(c - 2^-8): the terms
        // beyond those summed here shrink by more than half from one to the next.
        Big h(1, 256);
        mpfr_add_d(h.get(), h.get(), 0x1p-120, MPFR_RNDU);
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
        << bound << " of the arcsine on its interval.\n\n"
        << "}  // namespace varnosk::math::tables\n";
    return out.str();
}

// The accurate paths: coefficients of the series as three extended values each.
constexpr int factorialCount = 48;
constexpr int oddReciprocalCount = 16;

std::string accurateConstants() {
    std::ostringstream out;
    out << "// Constants of the accurate paths, each as three extended values (about 190 bits).\n\n"
        << "namespace varnosk::math::tables {\n\n"
        << "inline constexpr Triple halfPiTriple = " << triple(halfPi()) << ";\n\n"
        << "// 1/n! for n = 0.." << factorialCount - 1 << ".\n"
        << "inline constexpr int inverseFactorialCount = " << factorialCount << ";\n"
        << "inline constexpr Triple inverseFactorials[inverseFactorialCount] = {\n";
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
        << "inline constexpr Triple oddReciprocals[oddReciprocalCount] = {\n";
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
