/*
 * Connects a window's buttons and fields to the tools through the binding table. A press looks up
 * the binding, checks it against the tool's table, reads the operand fields, runs the tool and
 * writes the results back.
 */
#include "window_press.h"

#include <stdexcept>
#include <vector>

#include "tools/tool_command.h"

namespace varnosk {

namespace {

// The first match wins. The reference points into the table behind toolBindings(), not into a
// copy.
const ToolBinding& bindingOf(std::string_view button) {
    for (const ToolBinding& binding : toolBindings()) {
        if (binding.button == button) {
            return binding;
        }
    }
    throw std::invalid_argument("no tool is bound to " + std::string(button));
}

// The tool of `binding`, which must give it one field an operand and one a result.
const ToolCommand& commandOf(const ToolBinding& binding) {
    const ToolCommand* command = findToolCommand(binding.tool);
    if (command == nullptr) {
        throw std::invalid_argument("the form binds " + std::string(binding.tool) +
                                    ", which is no tool");
    }
    // Equal counts let pressToolButton pair fields with operands and results by position alone.
    if (binding.operandFields.size() != command->table.operands.size() ||
        binding.resultFields.size() != command->table.results.size()) {
        throw std::invalid_argument("the form binds other fields to " + std::string(binding.tool) +
                                    " than it has operands and results");
    }
    return *command;
}

}  // namespace

void pressToolButton(std::string_view button, const FormFields& fields, char decimalSeparator) {
    const ToolBinding& binding = bindingOf(button);
    const ToolCommand& command = commandOf(binding);
    std::vector<std::string> texts;
    texts.reserve(binding.operandFields.size());
    for (const std::string_view name : binding.operandFields) {
        texts.push_back(fields.read(name));
    }
    // These views point into the strings in texts, which must therefore stay alive and unchanged
    // until the command has run.
    const std::vector<std::string_view> operandTexts(texts.begin(), texts.end());
    // No field is written before this returns, so an exception leaves the form as it was.
    const ResultTexts results = runToolCommand(command, operandTexts, decimalSeparator);
    for (std::size_t k = 0; k < results.size(); ++k) {
        fields.write(binding.resultFields[k], results[k]);
    }
}

void forEachToolField(const std::function<void(std::string_view name)>& visit) {
    for (const ToolBinding& binding : toolBindings()) {
        // Called for its checks alone: a misfit throws before this binding's fields are visited,
        // but after those of earlier bindings.
        commandOf(binding);
        for (const auto names : {binding.operandFields, binding.resultFields}) {
            for (const std::string_view name : names) {
                visit(name);
            }
        }
    }
}

}  // namespace varnosk
