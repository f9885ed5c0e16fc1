#pragma once
// Random double arguments in families that each aim at one part of a function: the ranges
// everyday computations use, the whole exponent range, the tiny arguments where the result
// rounds to the argument or its neighbour, the near-multiples of pi/2 where the reduced angle
// cancels, large angles, and the edges of the arcsine and arctangent. The same seed gives the
// same arguments on every machine (std::mt19937_64 and exact bit manipulations only).

#include <cstdint>
#include <random>
#include <vector>

#include "reference_values.h"

namespace varnosk::functions_test {

class ArgumentSource {
  public:
    explicit ArgumentSource(std::uint64_t seed) : random_(seed) {}

    std::uint64_t bits() { return random_(); }
    // A double with a random 52-bit fraction and the given binary exponent, random sign.
    double withExponent(int exponent);
    // A random binary exponent from low to high, both included.
    int exponentBetween(int low, int high);
    // Uniform in [low, high).
    double uniform(double low, double high);
    // x moved by up to `steps` doubles either way.
    double nudged(double x, int steps);

  private:
    std::mt19937_64 random_;
};

struct Family {
    const char* name;
    double (*draw)(ArgumentSource& source);
};

// The families of a function; each draws arguments inside the function's domain.
const std::vector<Family>& familiesOf(Function function);

}  // namespace varnosk::functions_test
