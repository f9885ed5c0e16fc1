/*
 * Moves texts between a window's fields and a tool's command by field name alone, through
 * callbacks the window supplies.
 */
#include "window_press.h"

#include <vector>

namespace varnosk {

void pressToolButton(const ToolCommand& command, const FormFields& fields, char decimalSeparator) {
    std::vector<std::string> texts;
    texts.reserve(command.operandFields.size());
    for (const std::string_view name : command.operandFields) {
        texts.push_back(fields.read(name));
    }
    // The views point into `texts`, which must stay alive and unchanged until runToolCommand
    // returns.
    const std::vector<std::string_view> operandTexts(texts.begin(), texts.end());
    const ResultTexts results = runToolCommand(command, operandTexts, decimalSeparator);
    // Results pair with resultFields by position, so there must be no more results than names.
    for (std::size_t k = 0; k < results.size(); ++k) {
        fields.write(command.resultFields[k], results[k]);
    }
}

void forEachToolField(const std::function<void(std::string_view name)>& visit) {
    for (const ToolCommand& command : toolCommands()) {
        for (const auto names : {command.operandFields, command.resultFields}) {
            for (const std::string_view name : names) {
                visit(name);
            }
        }
    }
}

}  // namespace varnosk
