#pragma once
// Varnosk for other programs: the window's two tools on numbers and on texts, with the window's
// digits, its faults and its domain-error reports.
//
// Numbers are doubles, the values the window stores after reading its fields. Texts are read by
// the window's number-entry rule: blanks, an optional sign, digits with at most one decimal
// separator, an optional exponent ("E" or "e", an optional sign, digits), blanks; nothing else.
// Result texts are what the window shows: 15 significant digits, "0", "NAN", "INF", "-INF".
//
// The floating-point environment is the library's business. Every function here sets the one
// the digits are defined in, for the calling thread only, and hands the caller's back exactly
// when it returns or throws: on x86-64 the MXCSR whole (flush to zero and subnormals read as
// zero included) and the x87 control word and exception flags. So any thread of any program may
// call it, whatever environment it keeps. A Batch makes that switch once for many calls.
//
// Faults are the window's and end the call: EConvertError for a text that is not a number;
// EOverflow, EInvalidOp and EZeroDivide from the arithmetic. All derive from varnosk::Exception
// and std::exception, and what() is the window's message. Domain errors of the arcsine and the
// square root are no faults: each goes to the calling thread's domain-error callback ("asin:
// DOMAIN error") and the computation goes on with a NaN, as the window goes on after its box.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#if __cplusplus >= 202002L
#include <initializer_list>
#include <span>
#include <stdexcept>
#endif

#include "varnosk/domain_error_hook.h"
#include "varnosk/exceptions.h"

namespace varnosk {

// Great-circle distance on a sphere of radius 6378137 m (haversine) and the bearing from the
// first point to the second, 0 to 360 degrees clockwise from north.
struct GpsResult {
    double distance_m;
    double bearing_deg;
};

// The third side (in the unit of a and b) and the two other angles, in degrees.
struct TriangleResult {
    double c;
    double angle_B;
    double angle_C;
};

struct GpsTexts {
    std::string distance_m;
    std::string bearing_deg;
};

struct TriangleTexts {
    std::string c;
    std::string angle_B;
    std::string angle_C;
};

// Start point (lat1, lon1) to end point (lat2, lon2), in decimal degrees, latitude growing
// northward and longitude eastward; nothing brings them into +-90 or +-180 first. Throws
// EOverflow or EInvalidOp where the bearing faults (latitudes a minute amount apart with
// longitudes a huge one; latitudes of 5.16e17 degrees and beyond).
GpsResult gps(double lat1, double lon1, double lat2, double lon2);

// Sides a and b and the angle between them (degrees). Throws EInvalidOp for a side of 0, a
// triangle of no area, or a NaN that reaches the obtuse-angle rule; EOverflow for sides whose
// squares leave the double range.
TriangleResult triangle(double a, double b, double angleA);

// The same from texts, read in the window's order (each one read and stored before the next):
// the first that is not a number throws EConvertError quoting it, one beyond the double range
// EOverflow, and nothing is computed.
GpsTexts gps(std::string_view lat1, std::string_view lon1, std::string_view lat2,
             std::string_view lon2, char decimalSeparator = '.');
TriangleTexts triangle(std::string_view a, std::string_view b, std::string_view angleA,
                       char decimalSeparator = '.');

// A text read as the window reads a field and stored as a double: EConvertError "'<text>' is
// not a valid floating point value", EOverflow beyond the double range.
double parseNumber(std::string_view text, char decimalSeparator = '.');

// The text the window shows for `value`.
std::string formatNumber(double value, char decimalSeparator = '.');

// Room for any text formatNumber gives (the core's own figure: library/varnosk.cpp checks that
// the two agree).
inline constexpr std::size_t formattedNumberCapacity = 32;

// Receives the text of each domain error ("asin: DOMAIN error", "sqrt: DOMAIN error") in call
// order, on the thread that computes. Without a callback the report is dropped; the NaN is
// returned all the same. It runs inside the library's floating-point environment.
using DomainErrorCallback = DomainErrorHook;

// Installs `callback` for the calling thread and returns the one it replaces. Each thread has
// its own; a new thread starts without one.
inline DomainErrorCallback setDomainErrorCallback(DomainErrorCallback callback) {
    return setDomainErrorHook(std::move(callback));
}

// Installs a callback for the lifetime of a scope and puts the previous one back afterwards
// (with EarlierHook::passedOn, the previous one gets each report as well, after it).
using ScopedDomainErrorCallback = ScopedDomainErrorHook;

// Many computations under one switch of the floating-point environment: from its construction
// to its destruction the calling thread keeps the library's environment, and the destructor
// hands the caller's back exactly. Make it, use it and let it go in one scope of one thread.
// Arithmetic of your own in between runs in the library's environment (rounding to nearest,
// subnormals kept), not in yours. Its functions behave as the free functions of the same names.
class Batch {
  public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    GpsResult gps(double lat1, double lon1, double lat2, double lon2) const;
    TriangleResult triangle(double a, double b, double angleA) const;
    double parseNumber(std::string_view text, char decimalSeparator = '.') const;

    // Writes the text of `value` to `buffer`, which has room for formattedNumberCapacity
    // characters, and returns the end of the text; allocates nothing.
    char* formatNumber(double value, char* buffer, char decimalSeparator = '.') const;

    // Arrays: element i of the operand arrays, each `count` long, gives element i of the result
    // arrays, the digits, faults and domain-error reports that the call above gives for that
    // element, element after element. Many elements are computed at once in SIMD lanes; any the
    // lanes cannot decide for certain is computed alone, as above. A faulting element goes to
    // `onFault` with its index: if it returns, the element's results are NaN and the call goes
    // on; if it throws (`throw;` rethrows the fault), the call ends there, with the results of
    // the elements before it written and those of the others untouched. Without a handler the
    // fault itself ends the call so. Operands and results may not overlap.
    using ElementFaultHandler = std::function<void(std::size_t element, const Exception& fault)>;
    void gps(const double* lat1, const double* lon1, const double* lat2, const double* lon2,
             std::size_t count, double* distance_m, double* bearing_deg,
             const ElementFaultHandler& onFault = {}) const;
    void triangle(const double* a, const double* b, const double* angleA, std::size_t count,
                  double* c, double* angle_B, double* angle_C,
                  const ElementFaultHandler& onFault = {}) const;

#if __cplusplus >= 202002L
    // The same on spans, all of one length (std::invalid_argument otherwise).
    void gps(std::span<const double> lat1, std::span<const double> lon1,
             std::span<const double> lat2, std::span<const double> lon2,
             std::span<double> distance_m, std::span<double> bearing_deg,
             const ElementFaultHandler& onFault = {}) const {
        requireLength(lat1.size(), {lon1.size(), lat2.size(), lon2.size(), distance_m.size(),
                                    bearing_deg.size()});
        gps(lat1.data(), lon1.data(), lat2.data(), lon2.data(), lat1.size(), distance_m.data(),
            bearing_deg.data(), onFault);
    }
    void triangle(std::span<const double> a, std::span<const double> b,
                  std::span<const double> angleA, std::span<double> c, std::span<double> angle_B,
                  std::span<double> angle_C, const ElementFaultHandler& onFault = {}) const {
        requireLength(a.size(),
                      {b.size(), angleA.size(), c.size(), angle_B.size(), angle_C.size()});
        triangle(a.data(), b.data(), angleA.data(), a.size(), c.data(), angle_B.data(),
                 angle_C.data(), onFault);
    }
#endif

  private:
#if __cplusplus >= 202002L
    static void requireLength(std::size_t length, std::initializer_list<std::size_t> others) {
        for (const std::size_t other : others) {
            if (other != length) {
                throw std::invalid_argument("varnosk::Batch: the spans differ in length");
            }
        }
    }
#endif
    // The caller's environment, as the build's scope keeps it.
    alignas(16) unsigned char callerEnvironment_[64];
};

}  // namespace varnosk
