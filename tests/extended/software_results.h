#pragma once
// Each operation of the case list computed by the software extended type.

#include "arithmetic_cases.h"

namespace varnosk::extended_test {

Result softwareResult(Operation operation, const Case& c);

}  // namespace varnosk::extended_test
