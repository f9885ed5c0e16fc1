// The traced computations: the same results as the untraced ones, every named step in the order
// the computation takes it, and a domain error or fault recorded at the step it arose in.

#include "tools/step_trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/expect_failure.h"
#include "tools/gps.h"
#include "tools/tool_command.h"
#include "tools/triangle.h"

namespace varnosk {
namespace {

using testing::DomainErrorRecorder;
using testing::doubleBits;

// Keeps the trace's order and takes steps of every kind, so comparisons such as "lat1 > lat2" are
// listed beside the values. The tests that compare this list therefore check which branches were
// taken too.
std::vector<std::string_view> namesIn(const StepTrace& trace, std::string_view section) {
    std::vector<std::string_view> names;
    for (const Step& step : trace.steps()) {
        if (step.section == section) {
            names.push_back(step.name);
        }
    }
    return names;
}

// Returns the first value step with this section and name. The kind filter matters because a
// domain error or fault is recorded under the name of the step it arose in, and such a step must
// not be taken for the value. The reference points into the trace, so it is good only while the
// trace lives unchanged.
const Step& stepNamed(const StepTrace& trace, std::string_view section, std::string_view name) {
    for (const Step& step : trace.steps()) {
        if (step.section == section && step.name == name &&
            (step.kind == StepKind::doubleValue || step.kind == StepKind::extendedValue)) {
            return step;
        }
    }
    // ADD_FAILURE does not end the test, so a step must still be returned. It is static to keep
    // the reference valid after the return, and the caller's own checks then run on an empty step.
    ADD_FAILURE() << "no value " << name << " in " << section;
    static const Step none;
    return none;
}

// The worked example's steps, each the double that its shortest text identifies.
TEST(StepTrace, GivesTheWorkedExamplesSteps) {
    StepTrace trace;
    const std::vector<std::string_view> texts{"22.53458", "113.920587", "22.5246", "113.92195167"};
    runToolCommand(gpsCommand(), texts, OperandReading{'.'}, trace);

    // The whole list is compared, so a missing, extra or reordered step fails, not just a wrong
    // name.
    EXPECT_EQ(namesIn(trace, "CalcDistance"),
              (std::vector<std::string_view>{"phi1", "phi2", "deltaPhi", "deltaLambda", "a", "b",
                                             "cosPhi1", "cosPhi2", "p", "pb", "pbb", "h", "s",
                                             "arcsine", "distance"}));
    // The start lies north of the end, so 180 is added to theta: -7.1986 + 180 = 172.8014. That is
    // not below 0, so the list ends with the comparison and no further correction follows it.
    EXPECT_EQ(
        namesIn(trace, "CalcBearing"),
        (std::vector<std::string_view>{
            "meanLatitude", "latitudeDifference", "latitudeDifference = 0", "meanLatitudeRadians",
            "cosMeanLatitude", "longitudeDifference", "scaledLongitudeDifference", "q",
            "arctangent", "theta", "lat1 > lat2", "theta + 180", "theta < 0"}));
    struct Row {
        std::string_view section;
        std::string_view name;
        double value;
    };
    for (const Row& row : {
             Row{"CalcDistance", "phi1", 0.39330260984504445},
             Row{"CalcDistance", "phi2", 0.39312842598866665},
             Row{"CalcDistance", "deltaPhi", 0.00017418385637779643},
             Row{"CalcDistance", "deltaLambda", -2.3817984296916684e-05},
             Row{"CalcDistance", "a", 8.709192807879945e-05},
             Row{"CalcDistance", "b", -1.1908992148176844e-05},
             Row{"CalcDistance", "h", 7.706006554266873e-09},
             Row{"CalcDistance", "s", 8.778386272127054e-05},
             Row{"CalcDistance", "distance", 1119.795007089104},
             Row{"CalcBearing", "meanLatitude", 22.52959},
             Row{"CalcBearing", "meanLatitudeRadians", 0.39321552462439013},
             Row{"CalcBearing", "q", -0.1263046901916813},
             Row{"CalcBearing", "theta", -7.19860780581311},
             Row{"CalcBearing", "theta + 180", 172.8013921941869},
         }) {
        // A name that is absent fails inside stepNamed, and the kind check below fails if the
        // first value under that name is an extended one.
        const Step& step = stepNamed(trace, row.section, row.name);
        EXPECT_EQ(step.kind, StepKind::doubleValue) << row.name;
        // Bits are compared, not values, so a difference in the last place fails and -0 is not
        // taken for +0.
        EXPECT_EQ(doubleBits(step.number), doubleBits(row.value)) << row.name;
    }
    EXPECT_EQ(doubleBits(stepNamed(trace, "CalcBearing", "theta + 180").number),
              0x406599A5013E29ADu);
}

TEST(StepTrace, RecordsEachOperandsTextExtendedValueAndDouble) {
    StepTrace trace;
    const std::vector<std::string_view> texts{" 200 ", "1E-400", "10", "20"};
    runToolCommand(gpsCommand(), texts, OperandReading{'.'}, trace);
    const std::vector<Step>& steps = trace.steps();
    // An ASSERT, since the indexing below would run past the end of a shorter trace.
    ASSERT_GE(steps.size(), 9u);
    // Each operand takes three steps: its text as typed, the extended value read from it, and the
    // double stored. LAT1 is at 0 to 2 and LON1 at 3 to 5.
    EXPECT_EQ(steps[0].section, "operand");
    EXPECT_EQ(steps[0].name, "LAT1");
    EXPECT_EQ(steps[0].kind, StepKind::text);
    EXPECT_EQ(steps[0].text, " 200 ");
    EXPECT_EQ(steps[1].kind, StepKind::extendedValue);
    // 0x4006 less the bias 0x3FFF is an exponent of 7, and the significand 0xC8 at the top is
    // 200/128 = 1.5625, so the value is 1.5625 x 128 = 200. The blanks stay in the text step only.
    EXPECT_EQ(steps[1].bits, (ExtendedBits{0x4006, 0xC800000000000000}));
    EXPECT_EQ(steps[2].kind, StepKind::doubleValue);
    EXPECT_EQ(steps[2].number, 200);
    // 1E-400 is an extended value far inside its range, and a double of zero.
    EXPECT_EQ(steps[4].name, "LON1");
    EXPECT_EQ(steps[4].kind, StepKind::extendedValue);
    // 0x3ACE is 15054, and 15054 - 16383 = -1329. Only sign and exponent are fixed here, not the
    // significand.
    EXPECT_EQ(steps[4].bits.signAndExponent, 0x3ACE);  // 2^-1329 <= 1E-400 < 2^-1328
    EXPECT_EQ(steps[5].kind, StepKind::doubleValue);
    EXPECT_EQ(doubleBits(steps[5].number), 0u);
}

TEST(StepTrace, GivesTheUntracedResultsAndReports) {
    struct Row {
        // A reference is enough because the command functions return references to lasting
        // objects, and the texts view string literals.
        const ToolCommand& command;
        std::vector<std::string_view> texts;
    };
    for (const Row& row : {
             Row{gpsCommand(), {"22.53458", "113.920587", "22.5246", "113.92195167"}},
             Row{gpsCommand(), {"22.5", "114.0", "22.5", "113.9"}},  // equal latitudes
             Row{gpsCommand(), {"0", "0", "1", "-1e-16"}},           // 360 + theta
             Row{gpsCommand(), {"6e17", "0", "0", "0"}},             // a domain error
             Row{gpsCommand(), {"90", "0", "90", "180"}},
             Row{triangleCommand(), {"200", "180", "10"}},
             Row{triangleCommand(), {"200", "180", "60"}},  // no supplement
             Row{triangleCommand(), {"100", "100", "120"}},
             Row{triangleCommand(), {"100", "99.5", "5"}},
             Row{triangleCommand(), {"1E-100", "1E-100", "10"}},
         }) {
        DomainErrorRecorder untracedReports;
        const ResultTexts untraced = runToolCommand(row.command, row.texts, '.');
        // Copied before the traced run starts, so the expected list holds the reports of the
        // untraced run alone.
        const std::vector<std::string> expectedReports = untracedReports.reports;

        DomainErrorRecorder tracedReports;
        StepTrace trace;
        const ResultTexts traced =
            runToolCommand(row.command, row.texts, OperandReading{'.'}, trace);
        // Both results are indexed by the same k below, so a difference in size has to stop the
        // test first.
        ASSERT_EQ(traced.size(), untraced.size());
        for (std::size_t k = 0; k < traced.size(); ++k) {
            EXPECT_EQ(traced[k], untraced[k]) << row.texts[0];
            // The text shows at most 15 digits, so two doubles that differ in their last bits
            // could read alike; the bits tell them apart. They also let a NaN match, which by
            // value is unequal even to itself.
            EXPECT_EQ(doubleBits(traced.value(k)), doubleBits(untraced.value(k)));
        }
        // The hook installed before gets every report, as without the trace.
        EXPECT_EQ(tracedReports.reports, expectedReports);
    }
}

// The step that each failure ends in, and where a domain error arose.
TEST(StepTrace, RecordsDomainErrorsAndFaultsAtTheirSteps) {
    struct Row {
        const ToolCommand& command;
        std::vector<std::string_view> texts;
        std::vector<std::string> domainErrorsAt;  // "section name"
        std::string faultAt;                      // "section name class", or none
    };
    // The third row overflows in q, the scaled longitude difference over the latitude difference:
    // about 1e10 / 1e-300 = 1e310 in size, above the largest double of about 1.8e308. The row with
    // 2.9 and 3.3 expects both kinds of record, a domain error first and then the fault that ends
    // the run.
    for (const Row& row : {
             Row{gpsCommand(), {"22.5", "abc", "x", "1"}, {}, "operand LON1 EConvertError"},
             Row{triangleCommand(), {"1E400", "180", "10"}, {}, "operand A EOverflow"},
             Row{gpsCommand(), {"1e-300", "0", "0", "1e10"}, {}, "CalcBearing q EOverflow"},
             Row{gpsCommand(), {"6e17", "0", "0", "0"}, {"CalcDistance arcsine"}, ""},
             Row{triangleCommand(), {"0", "180", "10"}, {}, "SolveTriangle sineC EInvalidOp"},
             Row{triangleCommand(), {"200", "0", "10"}, {}, "SolveTriangle sineB EInvalidOp"},
             Row{triangleCommand(),
                 {"2.9", "3.3", "90"},
                 {"SolveTriangle angleA0"},
                 "SolveTriangle sum >= 179 EInvalidOp"},
             Row{triangleCommand(), {"1E155", "1E155", "180"}, {}, "SolveTriangle m EOverflow"},
             Row{triangleCommand(), {"1E78", "1E78", "10"}, {}, "SolveTriangle p EOverflow"},
         }) {
        // Declared outside the try block, so the steps recorded before a failure can still be read
        // after the exception.
        StepTrace trace;
        const DomainErrorRecorder quiet;
        try {
            runToolCommand(row.command, row.texts, OperandReading{'.'}, trace);
            // Reached only when the run returns, while the check in the handler is reached only
            // when it throws. Together they tie an exception to the rows that name a fault.
            EXPECT_EQ(row.faultAt, "") << row.texts[0];
        } catch (const Exception&) {
            EXPECT_NE(row.faultAt, "") << row.texts[0];
        }
        std::vector<std::string> domainErrorsAt;
        std::string faultAt;
        for (const Step& step : trace.steps()) {
            const std::string where = std::string(step.section) + " " + std::string(step.name);
            if (step.kind == StepKind::domainError) {
                domainErrorsAt.push_back(where);
            } else if (step.kind == StepKind::fault) {
                faultAt = where + " " + std::string(step.faultClass);
                // Comparing addresses shows that this very step is the last one, so nothing is
                // recorded after a fault and a trace holds at most one.
                EXPECT_EQ(&step, &trace.steps().back()) << "the fault is the last step";
            }
        }
        EXPECT_EQ(domainErrorsAt, row.domainErrorsAt) << row.texts[0];
        // With no fault step the string stays empty, as in the 6e17 row, where the run goes on
        // past its domain error and finishes.
        EXPECT_EQ(faultAt, row.faultAt) << row.texts[0];
    }
}

}  // namespace
}  // namespace varnosk
