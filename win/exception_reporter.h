#pragma once
// How a command's failure reaches the user instead of the system.
//
// Commands catch nothing. An exception must never unwind through a frame of the system's own
// code, so every window procedure and every pass of the event loop runs its work through
// runGuarded(), which hands whatever is thrown to the exception report of the application.

#include <string>

#include "numeric/exceptions.h"

namespace varnosk::win {

class ExceptionReporter {
  public:
    // Shows the failure; throws nothing.
    virtual void reportException(const Exception& failure) noexcept = 0;

  protected:
    ~ExceptionReporter() = default;
};

// Runs `work`; an `Exception` it throws goes to `reporter`. Anything else that escapes is reported
// as an Exception without a message, an empty error box rather than a vanished program.
template <typename Work>
void runGuarded(ExceptionReporter& reporter, Work&& work) noexcept {
    try {
        work();
    } catch (const Exception& failure) {
        reporter.reportException(failure);
    } catch (...) {
        try {
            reporter.reportException(Exception(std::string()));
        } catch (...) {
        }
    }
}

}  // namespace varnosk::win
