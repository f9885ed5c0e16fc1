#pragma once
// A press of a tool's button in a window: the same steps in the Qt window and the Windows window.
//
// The operand fields' whole texts go to the command step as they stand, in the tool's reading
// order; the result texts come back only when the whole step has succeeded and are written in
// the tool's writing order, so a failure changes no field. Whatever the step throws passes on to
// the window's event guard.

#include <functional>
#include <string>
#include <string_view>

#include "tool_binding.h"

namespace varnosk {

// How a window reads and writes its edit fields, by their names in the form description.
struct FormFields {
    std::function<std::string(std::string_view name)> read;
    std::function<void(std::string_view name, std::string_view text)> write;
};

// The press of the button named `button` (in the form description): the tool bound to it, on the
// fields bound to that. A button bound to no tool, to a tool the core does not have or with
// another count of fields than the tool has operands and results is the window's own fault:
// std::invalid_argument.
void pressToolButton(std::string_view button, const FormFields& fields, char decimalSeparator);

// Calls `visit` with the name of every field that a tool reads or writes, so that a window can
// make sure at start that its form has them all; std::invalid_argument as for a press when the
// binding does not fit a tool.
void forEachToolField(const std::function<void(std::string_view name)>& visit);

}  // namespace varnosk
