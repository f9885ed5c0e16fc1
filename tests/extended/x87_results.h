#pragma once
// Each operation of the case list computed by the x87 unit, with a 64-bit precision control,
// rounding to nearest and every exception masked: the results the software type must give.
// x86-64 only.

#include "arithmetic_cases.h"

namespace varnosk::extended_test {

// Loads the control word those results are defined under (0x137F).
void useX87Reference();

Result x87Result(Operation operation, const Case& c);

}  // namespace varnosk::extended_test
