#pragma once
// The event guard: how a failure reaches the user instead of the toolkit, the system or the
// browser.
//
// Commands catch nothing, and no exception may unwind through a frame of code that is not ours:
// Qt's event loop, a Win32 window procedure, the browser's call into the page's entry. Each front
// end runs such work through runGuarded(), which hands whatever is thrown to the exception report
// of its application object; the work then ends, and the caller goes on as if it had returned.

#include <string>

#include "numeric/exceptions.h"

namespace varnosk {

// Where a front end's failures go: the application object shows each in its error box.
class ExceptionReporter {
  public:
    virtual void reportException(const Exception& failure) = 0;

  protected:
    ~ExceptionReporter() = default;
};

namespace guard_detail {

// A failure of the report itself has nowhere left to go.
inline void report(ExceptionReporter& reporter, const Exception& failure) noexcept {
    try {
        reporter.reportException(failure);
    } catch (...) {
    }
}

}  // namespace guard_detail

// Runs `work`; an Exception it throws goes to `reporter`. Anything else that escapes is a fault of
// the program itself (out of memory, or a front end that hands the step the wrong number of
// texts): it is reported as an Exception without a message, an empty error box rather than a
// vanished program.
template <typename Work>
void runGuarded(ExceptionReporter& reporter, Work&& work) noexcept {
    try {
        work();
    } catch (const Exception& failure) {
        guard_detail::report(reporter, failure);
    } catch (...) {
        guard_detail::report(reporter, Exception(std::string()));
    }
}

}  // namespace varnosk
