#pragma once
// What a front end needs of the core, and nothing of its arithmetic. The Qt window, the Windows
// window, the page's entry and varnosk-calc include this header rather than numeric/:
//
//   the step              runToolCommand(), the tools' names and fields (tool_command.h), and a
//                         press on a window's fields (window_press.h)
//   its failures          Exception and its family, errorBoxText() (numeric/exceptions.h)
//   the event guard       ExceptionReporter, runGuarded() (event_guard.h)
//   domain-error reports  DomainErrorReceiver
//   start-up              useProgramFloatingPointEnvironment()
//
// The extended type stays behind it, so toolkit code never sees long double or our software
// type: the windows' code is compiled with cmake/without_arithmetic.h forced in first, which
// stops the build wherever numeric/extended.h would be included.

#include <functional>
#include <string>

#include "event_guard.h"
#include "numeric/exceptions.h"
#include "tool_command.h"
#include "window_press.h"

namespace varnosk {

// Sets the program's floating-point environment in the calling thread. A program of our own
// calls it once at start-up, before anything computes. (Declared a second time here:
// numeric/floating_point_environment.h holds it beside the arithmetic, and front_end.cpp checks
// that both declarations name one function.)
void useProgramFloatingPointEnvironment();

// While it lives, the domain-error reports of the calling thread go to `receive`: each arcsine or
// square root outside its domain, as "asin: DOMAIN error", in call order, while the computation
// goes on with NaN. Afterwards they go where they went before. (ScopedDomainErrorHook of
// numeric/math_functions.h does the same, for code that may see the arithmetic.)
class DomainErrorReceiver {
  public:
    using Receive = std::function<void(const std::string& text)>;

    explicit DomainErrorReceiver(Receive receive);
    ~DomainErrorReceiver();
    DomainErrorReceiver(const DomainErrorReceiver&) = delete;
    DomainErrorReceiver& operator=(const DomainErrorReceiver&) = delete;

  private:
    Receive previous_;
};

}  // namespace varnosk
