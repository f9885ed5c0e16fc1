#pragma once
// What a front end needs of the core, and nothing of its arithmetic. The Qt window, the Windows
// window, the page's entry and varnosk-calc include this header rather than numeric/:
//
//   the step              runToolCommand(), the tools' names and fields (tool_command.h), and a
//                         press on a window's fields (window_press.h)
//   its failures          Exception and its family, errorBoxText() (numeric/exceptions.h), and
//                         the text a window's box shows, windowErrorBoxText() (window_error_box.h)
//   the event guard       ExceptionReporter, runGuarded() (event_guard.h)
//   domain-error reports  ScopedDomainErrorHook (numeric/domain_error_hook.h)
//   start-up              useProgramFloatingPointEnvironment() (numeric/start_up.h)
//
// The extended type stays behind it, so toolkit code never sees long double or our software
// type: the windows' code is compiled with cmake/without_arithmetic.h forced in first, which
// stops the build wherever numeric/extended.h would be included.

#include "event_guard.h"
#include "numeric/domain_error_hook.h"
#include "numeric/exceptions.h"
#include "numeric/start_up.h"
#include "tool_command.h"
#include "window_error_box.h"
#include "window_press.h"
