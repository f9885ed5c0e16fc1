#pragma once
// The failures a computation can end with. A front end catches `Exception` once, at the point
// where a command was started, and shows its message; nothing in the core catches them. The
// family derives from std::exception, so a caller that knows nothing of it (another program
// using the library, a catch-all at a language boundary) still catches it with its message.

#include <exception>
#include <string>
#include <utility>

namespace varnosk {

class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    ~Exception() override = default;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// A field text that is not a number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// Faults of the arithmetic itself.
class EExternal : public Exception {
  public:
    using Exception::Exception;
};

// The base of the arithmetic's three faults below. Underflow is none: a result below the normal
// range becomes subnormal or zero without complaint.
class EMathError : public EExternal {
  public:
    using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EOverflow : public EMathError {
  public:
    EOverflow() : EMathError("Floating point overflow") {}
};

// The class of a failure by its name, the most derived one: "EConvertError", "EOverflow"...
// ("Exception" for the base), as the trace, the JSON output and the Python module name it.
const char* exceptionClassName(const Exception& failure);

// The text an error box shows for a message: one "." is appended when the last byte sorts above
// ".", so "abc" gains a period while "done." or "(x)" or "ok!" stay as they are.
std::string errorBoxText(const std::string& message);

}  // namespace varnosk
