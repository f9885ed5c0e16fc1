#pragma once
// Seeded inputs for the comparison: field texts as a user might type them, in families that
// each aim at one part of the computations (short distances, poles, nearly flat triangles, the
// edges of number entry, ...). The same seed gives the same cases on every run.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "reference_tools.h"

namespace varnosk::reference {

struct Case {
    const char* family;
    bool isGps;
    GpsFields gps;
    TriangleFields triangle;
    char decimalSeparator;
};

class CaseGenerator {
  public:
    explicit CaseGenerator(std::uint64_t seed) : random_(seed) {}

    // The families take turns: case i belongs to family i modulo their number.
    Case make(std::uint64_t index);

    static const std::vector<const char*>& familyNames();

  private:
    double uniform(double low, double high);
    double logUniform(double low, double high);  // both positive
    long integer(long low, long high);
    bool chance(double probability);
    double withRandomSign(double magnitude);  // the magnitude drawn first, then its sign

    // A text for `value` with 1 to 17 significant digits in one of the notations entry accepts.
    std::string textOf(double value);
    std::string scrambledText();  // mostly outside the syntax, or at its edges

    Case gpsCase(int family);
    Case triangleCase(int family);

    std::mt19937_64 random_;
    char separator_ = '.';
};

}  // namespace varnosk::reference
