/*
 * Chooses and throws the faults for the header's inline division and comparison helpers.
 */
#include "extended.h"

namespace varnosk {

void throwDivisionFault(extended dividend, extended divisor) {
    if (divisor == 0) {
        if (dividend == 0) {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
    if (isInfinite(dividend)) {  // over infinity
        throw EInvalidOp();
    }
    // Only a finite dividend over a non-zero divisor is left: the quotient outgrew the format.
    throw EOverflow();
}

void throwUnordered() {
    throw EInvalidOp();
}

}  // namespace varnosk
