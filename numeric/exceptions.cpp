/*
 * Names a failure by testing its dynamic type from derived to base, and completes message text for
 * display.
 */
#include "exceptions.h"

namespace varnosk {

const char* exceptionClassName(const Exception& failure) {
    // Most derived first.
    if (dynamic_cast<const EInvalidOp*>(&failure)) {
        return "EInvalidOp";
    }
    if (dynamic_cast<const EZeroDivide*>(&failure)) {
        return "EZeroDivide";
    }
    if (dynamic_cast<const EOverflow*>(&failure)) {
        return "EOverflow";
    }
    if (dynamic_cast<const EMathError*>(&failure)) {
        return "EMathError";
    }
    if (dynamic_cast<const EExternal*>(&failure)) {
        return "EExternal";
    }
    if (dynamic_cast<const EConvertError*>(&failure)) {
        return "EConvertError";
    }
    return "Exception";
}

std::string errorBoxText(const std::string& message) {
    // The empty test must come first, since back() needs a character. The unsigned cast keeps
    // bytes from 0x80 up above '.' (46) where char is signed: a final 0xA9 counts as 169 and gains
    // a period.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') {
        return message;
    }
    return message + '.';
}

}  // namespace varnosk
