/*
 * Runs arithmetic, rounding to double and elementary functions over whole columns of numbers, a
 * vector at a time. For each kind of work, a lambda handed to overColumns gathers the input
 * vectors into an operand, applies the lane operation and splits the result into output columns,
 * gathering doubtful lanes in a mask. The code between the Highway namespace macros is compiled
 * again for each target; the part under HWY_ONCE is compiled once and reaches the right version
 * through Highway's dispatch tables.
 */
#include "numeric/lanes/lane_arithmetic.h"

#include <vector>

// Compiled once per instruction set of the processor family (Highway's foreach_target), the best
// one the processor has chosen at run time.
#undef HWY_TARGET_INCLUDE
// Has to name this very file, since foreach_target.h includes it again for each further target.
#define HWY_TARGET_INCLUDE "numeric/lanes/lane_arithmetic.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "numeric/lanes/columns-inl.h"
#include "numeric/lanes/lane_arctangent-inl.h"
#include "numeric/lanes/lane_enclosure-inl.h"
#include "numeric/lanes/lane_extended-inl.h"
#include "numeric/lanes/lane_sine_cosine-inl.h"

HWY_BEFORE_NAMESPACE();
namespace varnosk::lanes::HWY_NAMESPACE {

namespace {

// One operation on exact pairs (LaneExtended) or on enclosures (Enclosure), whose operations
// take the same arguments.
template <class D, class Value>
Value applied(D d, Operation operation, Value x, Value y, hn::Mask<D>& undecided) {
    // Overload resolution on Value picks the pair or the enclosure version of each operation. The
    // root leaves the switch for the final return, so every path returns a value, and y is ignored
    // there.
    switch (operation) {
        case Operation::add:
            return add(d, x, y, undecided);
        case Operation::subtract:
            return subtract(d, x, y, undecided);
        case Operation::multiply:
            return multiply(d, x, y, undecided);
        case Operation::divide:
            return divide(d, x, y, undecided);
        case Operation::squareRoot:
            break;
    }
    return squareRoot(d, x, undecided);
}

template <class D, class V = hn::Vec<D>>
LaneExtended<V> functionValue(D d, Function which, V x, hn::Mask<D>& undecided, hn::Mask<D>& fast) {
    switch (which) {
        case Function::sine:
        case Function::cosine:
            return sineOrCosine(d, which == Function::cosine, x, undecided, &fast);
        case Function::arctangent:
            return arctangent(d, x, undecided, &fast);
        case Function::arcsine:
            break;
    }
    return arcsine(d, x, undecided, &fast);
}

}  // namespace

void computeColumns(Operation operation, PairColumns x, PairColumns y, PairResults results,
                    std::size_t count) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    // Ones pad the tail, in range for every operation.
    overColumns<4, 2>(
        d, {x.hi, x.lo, y.hi, y.lo}, {1.0, 0.0, 1.0, 0.0}, {results.hi, results.lo},
        results.undecided, count, [&](const V* in, V* out, hn::Mask<decltype(d)>& flagged) {
            const LaneExtended<V> first{in[0], in[1]};
            const LaneExtended<V> second{in[2], in[3]};
            // Set before the operation runs, because this assignment replaces the whole mask and
            // would wipe out lanes flagged earlier.
            flagged = hn::Not(covered(d, first.hi));
            // The root's result does not depend on the second operand, so an out-of-range value
            // there must not flag the lane.
            if (operation != Operation::squareRoot) {
                flagged = hn::Or(flagged, hn::Not(covered(d, second.hi)));
            }
            const LaneExtended<V> result = applied(d, operation, first, second, flagged);
            out[0] = result.hi;
            out[1] = result.lo;
        });
}

void enclosureColumns(Operation operation, EnclosureColumns x, EnclosureColumns y,
                      EnclosureResults results, std::size_t count) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    // Exact ones pad the tail, in range for every operation.
    overColumns<6, 3>(d, {x.hi, x.lo, x.bound, y.hi, y.lo, y.bound}, {1.0, 0.0, 0.0, 1.0, 0.0, 0.0},
                      {results.hi, results.lo, results.bound}, results.undecided, count,
                      [&](const V* in, V* out, hn::Mask<decltype(d)>& flagged) {
                          const Enclosure<V> first{in[0], in[1], in[2]};
                          const Enclosure<V> second{in[3], in[4], in[5]};
                          // Unlike the exact pairs above, a zero passes here, since the enclosure
                          // operations handle it themselves: 0 + 2 returns the second operand
                          // unchanged. A zero divisor passes too, but divide then flags it.
                          flagged = hn::Not(coveredOrZero(d, first.hi));
                          if (operation != Operation::squareRoot) {
                              flagged = hn::Or(flagged, hn::Not(coveredOrZero(d, second.hi)));
                          }
                          const Enclosure<V> result = applied(d, operation, first, second, flagged);
                          out[0] = result.hi;
                          out[1] = result.lo;
                          out[2] = result.bound;
                      });
}

void storeColumns(EnclosureColumns x, double* stored, std::uint8_t* undecided, std::size_t count) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    overColumns<3, 1>(d, {x.hi, x.lo, x.bound}, {1.0, 0.0, 0.0}, {stored}, undecided, count,
                      [&](const V* in, V* out, hn::Mask<decltype(d)>& flagged) {
                          // With hi = 1 and lo = 0, the nearest midpoint is 2^-54 away, on the
                          // side toward zero: a bound of 2^-60 gives 1, while a bound of 2^-53
                          // flags the lane.
                          out[0] = store(d, Enclosure<V>{in[0], in[1], in[2]}, flagged);
                      });
}

void functionColumns(Function which, const double* x, PairResults results, std::uint8_t* fast,
                     std::size_t count) {
    const hn::ScalableTag<double> d;
    using V = hn::Vec<decltype(d)>;
    // The lambda writes only vectors of doubles, so the record of which lanes the series decided
    // travels as a third double column and is turned into bytes at the end.
    std::vector<double> fastColumn(count);
    // The padding 0.5 lies in the domain of all four functions, the arcsine's [-1, 1] being the
    // narrowest.
    overColumns<1, 3>(d, {x}, {0.5}, {results.hi, results.lo, fastColumn.data()}, results.undecided,
                      count, [&](const V* in, V* out, hn::Mask<decltype(d)>& flagged) {
                          // FirstN with 0 is an all-false mask, so no lane counts as decided by
                          // the series beforehand.
                          hn::Mask<decltype(d)> decidedBySeries = hn::FirstN(d, 0);
                          const LaneExtended<V> result =
                              functionValue(d, which, in[0], flagged, decidedBySeries);
                          out[0] = result.hi;
                          out[1] = result.lo;
                          out[2] = hn::IfThenElseZero(decidedBySeries, hn::Set(d, 1.0));
                      });
    // A column of 1.0, 0.0, 1.0 becomes the bytes 1, 0, 1.
    for (std::size_t i = 0; i < count; ++i) {
        fast[i] = fastColumn[i] != 0.0 ? 1 : 0;
    }
}

// HWY_TARGET has a different value in each compilation pass, so it must be read inside the
// per-target namespace.
std::int64_t compiledTarget() {
    return HWY_TARGET;
}

std::size_t compiledDoubleLanes() {
    // Asked through a call because on targets with scalable vectors the length is known only at
    // run time.
    return hn::Lanes(hn::ScalableTag<double>());
}

}  // namespace varnosk::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace varnosk::lanes {

// Each export builds a table of one function's per-target versions, which HWY_DYNAMIC_DISPATCH
// below looks up by name; a new entry point needs its own export.
HWY_EXPORT(computeColumns);
HWY_EXPORT(compiledTarget);
HWY_EXPORT(compiledDoubleLanes);
HWY_EXPORT(functionColumns);
HWY_EXPORT(enclosureColumns);
HWY_EXPORT(storeColumns);

// The column structs hold only raw pointers, so the arrays stay the caller's and each needs room
// for count elements.
void encloseInLanes(Operation operation, EnclosureColumns x, EnclosureColumns y,
                    EnclosureResults results, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(enclosureColumns)(operation, x, y, results, count);
}

void storeInLanes(EnclosureColumns x, double* stored, std::uint8_t* undecided, std::size_t count) {
    HWY_DYNAMIC_DISPATCH(storeColumns)(x, stored, undecided, count);
}

void functionInLanes(Function function, const double* x, PairResults results, std::uint8_t* fast,
                     std::size_t count) {
    HWY_DYNAMIC_DISPATCH(functionColumns)(function, x, results, fast, count);
}

std::int64_t laneTarget() {
    // Goes through the same dispatch as the computations, so the answer comes from the version
    // that was actually selected.
    return HWY_DYNAMIC_DISPATCH(compiledTarget)();
}

std::size_t laneTargetDoubleLanes() {
    return HWY_DYNAMIC_DISPATCH(compiledDoubleLanes)();
}

void computeInLanes(Operation operation, PairColumns x, PairColumns y, PairResults results,
                    std::size_t count) {
    HWY_DYNAMIC_DISPATCH(computeColumns)(operation, x, y, results, count);
}

}  // namespace varnosk::lanes
#endif
