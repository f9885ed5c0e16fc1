#pragma once
// Which of the form's components each tool is bound to, as resources/Unit1.binding gives it beside
// the form description: the button that runs the tool, and the fields of its operands in reading
// order and of its results in writing order. Made into C++ at build time
// (form/generate_tool_binding.py); the tools themselves know no component of the form.

#include <span>
#include <string_view>

namespace varnosk {

struct ToolBinding {
    std::string_view tool;    // the tool's name in its table: "gps"
    std::string_view button;  // by its name in the form description: "Button1"
    std::span<const std::string_view> operandFields;
    std::span<const std::string_view> resultFields;
};

// Every tool the form offers, in the binding's order.
std::span<const ToolBinding> toolBindings();

}  // namespace varnosk
