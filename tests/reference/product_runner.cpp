/*
 * Runs the product's own command on the field texts and gathers its results, failure message and
 * domain-error reports in an Outcome that can be compared with the reference's. Both public
 * functions only list their fields in order and leave the rest to outcomeOf().
 */
#include "product_runner.h"

#include <string_view>

#include "numeric/exceptions.h"
#include "support/expect_failure.h"
#include "tools/tool_command.h"

namespace varnosk::reference {

namespace {

Outcome outcomeOf(const ToolCommand& command, std::span<const std::string_view> texts,
                  char separator) {
    Outcome outcome;
    testing::DomainErrorRecorder recorder;
    try {
        const ResultTexts results = runToolCommand(command, texts, separator);
        for (std::size_t k = 0; k < results.size(); ++k) {
            outcome.results.emplace_back(results[k]);
        }
    } catch (const Exception& failure) {
        // results is still empty if the command itself threw, since it is filled only after the
        // command returns.
        outcome.failure = failure.message();
    }
    // Outside the try block, so reports made before a failure are kept as well.
    outcome.reports = recorder.reports;
    return outcome;
}

}  // namespace

Outcome productGpsOutcome(const GpsFields& fields, char separator) {
    const std::string_view texts[] = {fields.startLatitude, fields.startLongitude,
                                      fields.endLatitude, fields.endLongitude};
    return outcomeOf(gpsCommand(), texts, separator);
}

Outcome productTriangleOutcome(const TriangleFields& fields, char separator) {
    const std::string_view texts[] = {fields.a, fields.b, fields.angleA};
    return outcomeOf(triangleCommand(), texts, separator);
}

}  // namespace varnosk::reference
