#include "event_guard.h"

#include <string>

namespace {

// The report itself must not let anything escape either: a failure while showing the box has
// nowhere left to go.
void report(ExceptionReporter& reporter, const varnosk::Exception& failure) noexcept {
    try {
        reporter.reportException(failure);
    } catch (...) {
    }
}

}  // namespace

void runGuarded(ExceptionReporter& reporter, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const varnosk::Exception& failure) {
        report(reporter, failure);
    } catch (...) {
        report(reporter, varnosk::Exception(std::string()));
    }
}
