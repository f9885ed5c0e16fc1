#pragma once
// The triangle tool: the third side and the two other angles from two sides and the angle
// between them.
//
// Names follow the window's diagram: sides a and b meet at corner A and enclose the entered angle
// A; side c lies opposite A; angle B (between b and c) lies opposite a, angle C (between a and c)
// opposite b. Angles are in degrees; c comes out in the unit of a and b.

#include "step_trace.h"

namespace varnosk {

struct TriangleSolution {
    double c;
    double angleB;
    double angleC;
};

// May report domain errors through the hook of the mathematical functions and go on with NaN;
// throws EInvalidOp, EZeroDivide or EOverflow at the step that faults.
TriangleSolution SolveTriangle(double a, double b, double angleA);

// The same over a recorder (step_trace.h), written once and instantiated in triangle.cpp for
// NoSteps, which SolveTriangle uses too, and for StepTrace, which records each step under the
// section "SolveTriangle": theta, k, q, m, c, s, p, area, sineB, angleB0, sineC, angleC0, sineA,
// angleA0, sum, the test "sum >= 179"; when it fails, "angleB0 >= angleC0" and then angleB or
// angleC, the supplement taken.
template <class Steps>
TriangleSolution triangleSteps(double a, double b, double angleA, Steps& steps);

extern template TriangleSolution triangleSteps(double, double, double, NoSteps&);
extern template TriangleSolution triangleSteps(double, double, double, StepTrace&);

// The constants it uses: piOfConversion, oneOver180, oneOverPiOfConversion.
void recordTriangleConstants(StepTrace& trace);

}  // namespace varnosk
