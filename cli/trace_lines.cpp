/*
 * Writes each step of a trace as one tab-separated line: a common start with section and name,
 * then a part chosen by the step's kind. Free texts go through appendPrintable, so a tab or line
 * end inside them cannot split a field or a line.
 */
#include "trace_lines.h"

#include "escaped_text.h"
#include "exact_digits.h"

namespace varnosk::cli {

void appendPrintable(std::string& out, std::string_view text) {
    for (const char c : text) {
        // Where char is signed, byte 0xE9 would otherwise reach the test as -23 instead of 233.
        const auto byte = static_cast<unsigned char>(c);
        // Doubling keeps a backslash typed in the text distinct from one that starts a hex escape.
        if (c == '\\') {
            out += "\\\\";
        } else if (isControlCharacter(byte)) {
            appendHexEscape(out, byte);
        } else {
            out += c;
        }
    }
}

void appendTraceLines(std::string& out, const StepTrace& trace) {
    for (const Step& step : trace.steps()) {
        out += "# ";
        out += step.section;
        out += '\t';
        out += step.name;
        out += '\t';
        // The kind decides which members of the step are read.
        switch (step.kind) {
            case StepKind::text:
                out += "text\t";
                appendPrintable(out, step.text);
                break;
            case StepKind::doubleValue:
                out += "double\t" + generalDigits(step.number) + '\t' + bitsText(step.number);
                break;
            case StepKind::extendedValue:
                out += "extended\t" + generalDigits(step.bits) + '\t' + bitsText(step.bits);
                break;
            case StepKind::condition:
                out += step.holds ? "condition\ttrue" : "condition\tfalse";
                break;
            case StepKind::domainError:
                out += "domain error\t";
                appendPrintable(out, step.text);
                break;
            case StepKind::fault:
                out += "fault\t";
                out += step.faultClass;
                out += '\t';
                appendPrintable(out, step.text);
                break;
        }
        out += '\n';
    }
}

}  // namespace varnosk::cli
