#pragma once
// The product's side of the comparison: the same presses through varnosk_core.

#include "reference_tools.h"

namespace varnosk::reference {

Outcome productGpsOutcome(const GpsFields& fields, char decimalSeparator);
Outcome productTriangleOutcome(const TriangleFields& fields, char decimalSeparator);

}  // namespace varnosk::reference
