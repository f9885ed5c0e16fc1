#include "expected_outcome.h"

#include <string>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/math_functions.h"
#include "tools/tool_command.h"
#include "tools/window_error_box.h"

namespace varnosk::monkey {

namespace {

// Runs the command step on the texts, as the window does, and records what the window would show.
ExpectedOutcome outcomeOf(const ToolCommand& command, const QStringList& inputs,
                          char decimalSeparator) {
    ExpectedOutcome outcome;
    // The window's own domain-error hook is out of play while the core works here.
    const ScopedDomainErrorHook hook([&outcome](const std::string& text) {
        outcome.domainErrors << QString::fromStdString(text);
    });
    std::vector<std::string> texts;
    for (const QString& input : inputs) {
        texts.push_back(input.toStdString());
    }
    const std::vector<std::string_view> operandTexts(texts.begin(), texts.end());
    try {
        const ResultTexts results = runToolCommand(command, operandTexts, decimalSeparator);
        for (std::size_t k = 0; k < results.size(); ++k) {
            outcome.results << QString::fromStdString(std::string(results[k]));
        }
    } catch (const Exception& failure) {
        outcome.failed = true;
        outcome.errorText = QString::fromStdString(windowErrorBoxText(failure));
    }
    return outcome;
}

}  // namespace

ExpectedOutcome expectedGps(const QStringList& inputs, char decimalSeparator) {
    return outcomeOf(gpsCommand(), inputs, decimalSeparator);
}

ExpectedOutcome expectedTriangle(const QStringList& inputs, char decimalSeparator) {
    return outcomeOf(triangleCommand(), inputs, decimalSeparator);
}

}  // namespace varnosk::monkey
