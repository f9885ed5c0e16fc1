#pragma once
// What a front end needs of the core, and nothing of its arithmetic. The Qt window, the Windows
// window and the page's entry include this header and nothing of numeric/ beside it; varnosk-calc
// takes its step, failures and reports through it as well:
//
//   the step              runToolCommand(), the tools' tables (tool_command.h, tool_table.h)
//   its failures          Exception and its family, errorBoxText() (numeric/exceptions.h), and
//                         the text a window's box shows, windowErrorBoxText() (window_error_box.h)
//   the event guard       ExceptionReporter, runGuarded() (event_guard.h)
//   domain-error reports  ScopedDomainErrorHook (numeric/domain_error_hook.h)
//   start-up              useProgramFloatingPointEnvironment() (numeric/start_up.h)
//
// The extended type stays behind it, so toolkit code never sees long double or our software
// type: the windows' code (and form/, the press on their fields) is compiled with
// cmake/without_arithmetic.h forced in first, which stops the build wherever
// numeric/extended.h would be included.
//
// varnosk-calc alone reaches past it, for what only it shows: its trace and its JSON record each
// step's value, extended ones included (tools/step_trace.h, and the exact digits of
// cli/exact_digits.h over numeric/extended_bits.h), and its coordinates in degrees, minutes and
// seconds are exact quotients of whole numbers (numeric/big_unsigned.h) rounded once to a double,
// by the arithmetic's own ties-to-even decision (numeric/ties_to_even.h).

#include "event_guard.h"
#include "numeric/domain_error_hook.h"
#include "numeric/exceptions.h"
#include "numeric/start_up.h"
#include "tool_command.h"
#include "window_error_box.h"
