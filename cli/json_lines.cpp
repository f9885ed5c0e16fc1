/*
 * Turns a case into one line of JSON by appending to the caller's string; nothing here writes to a
 * stream. appendJsonCase lays out the members in a fixed order and passes each piece down, to
 * appendKey and appendString for text, appendNumber for doubles and appendSteps for traces. Commas
 * are placed by hand, so a new member has to bring its own. Operand doubles and domain errors are
 * looked up in the case's trace, which therefore has to be filled before the call.
 */
#include "json_lines.h"

#include <cmath>
#include <cstdio>

#include "exact_digits.h"
#include "system_text.h"

namespace varnosk::cli {

namespace {

// Printable ASCII without a quote or backslash: what names and digits are, as they stand.
bool plain(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            return false;
        }
    }
    return true;
}

// Plain text is copied in one piece; anything else is first turned to UTF-8 and then escaped byte
// by byte.
void appendString(std::string& out, std::string_view text) {
    out += '"';
    if (plain(text)) {
        out.append(text);
        out += '"';
        return;
    }
    for (const char c : utf8Of(text)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would count as
                // -61 there and be escaped, though it must pass through unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// JSON has no NaN and no infinity: those are null, and the text beside says which it was. A
// negative zero is written -0.0, since many readers take -0 for the integer 0.
void appendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
    } else if (value == 0 && std::signbit(value)) {
        out += "-0.0";
    } else {
        // A finite value's digits are valid JSON as they stand, exponent included: the double
        // nearest 0.00001 gives 1.0000000000000001e-05.
        out += generalDigits(value);
    }
}

void appendKey(std::string& out, std::string_view key) {
    appendString(out, key);
    out += ':';
}

// The double an operand was stored as, from the trace; none when it was not reached.
std::optional<double> operandValue(const StepTrace& trace, std::string_view name) {
    // Steps of another kind under the same name are passed over, and the first doubleValue step
    // wins.
    for (const Step& step : trace.steps()) {
        if (step.section == "operand" && step.name == name && step.kind == StepKind::doubleValue) {
            return step.number;
        }
    }
    return std::nullopt;
}

// Section, name and kind come first, then the members that belong to the kind. Each case writes
// the kind's quoted value and the comma after it; a kind added to StepKind needs a case here, or
// its object would end in a key without a value.
void appendStep(std::string& out, const Step& step) {
    out += '{';
    appendKey(out, "section");
    appendString(out, step.section);
    out += ',';
    appendKey(out, "name");
    appendString(out, step.name);
    out += ',';
    appendKey(out, "kind");
    switch (step.kind) {
        case StepKind::text:
            out += "\"text\",";
            appendKey(out, "text");
            appendString(out, step.text);
            break;
        case StepKind::doubleValue:
            out += "\"double\",";
            appendKey(out, "value");
            appendNumber(out, step.number);
            out += ',';
            appendKey(out, "bits");
            // The bits tell apart what the value above writes as null: infinity is
            // 7FF0000000000000, minus infinity FFF0000000000000.
            appendString(out, bitsText(step.number));
            break;
        case StepKind::extendedValue:
            // As a string: a JSON number would be read as a double, and lose its last bits.
            out += "\"extended\",";
            appendKey(out, "value");
            appendString(out, generalDigits(step.bits));
            out += ',';
            appendKey(out, "bits");
            appendString(out, bitsText(step.bits));
            break;
        case StepKind::condition:
            out += "\"condition\",";
            appendKey(out, "holds");
            out += step.holds ? "true" : "false";
            break;
        case StepKind::domainError:
            out += "\"domain error\",";
            appendKey(out, "message");
            appendString(out, step.text);
            break;
        case StepKind::fault:
            out += "\"fault\",";
            appendKey(out, "class");
            appendString(out, step.faultClass);
            out += ',';
            appendKey(out, "message");
            appendString(out, step.text);
            break;
    }
    out += '}';
}

// The leading comma means that another member must already stand before this one.
void appendSteps(std::string& out, std::string_view key, const StepTrace& trace) {
    out += ',';
    appendKey(out, key);
    out += '[';
    bool first = true;
    for (const Step& step : trace.steps()) {
        if (!first) {
            out += ',';
        }
        appendStep(out, step);
        first = false;
    }
    out += ']';
}

}  // namespace

// The members from tool to error are written for each case, with null or an empty list where there
// is nothing to tell.
void appendJsonCase(std::string& out, const JsonCase& c) {
    out += '{';
    if (c.line) {
        appendKey(out, "line");
        out += std::to_string(*c.line);
        out += ',';
    }
    appendKey(out, "tool");
    appendString(out, c.tool.name);

    out += ',';
    appendKey(out, "operands");
    // Names and texts are paired by position, so a count that differs from the tool's gives null
    // for both members.
    if (c.operands.size() == c.tool.operands.size()) {
        out += '{';
        for (std::size_t k = 0; k < c.operands.size(); ++k) {
            out += k > 0 ? "," : "";
            appendKey(out, c.tool.operands[k]);
            appendString(out, c.operands[k]);
        }
        out += "},";
        appendKey(out, "operand_values");
        out += '{';
        for (std::size_t k = 0; k < c.operands.size(); ++k) {
            out += k > 0 ? "," : "";
            appendKey(out, c.tool.operands[k]);
            const std::optional<double> value = operandValue(c.trace, c.tool.operands[k]);
            if (value) {
                appendNumber(out, *value);
            } else {
                out += "null";
            }
        }
        out += '}';
    } else {
        out += "null,";
        appendKey(out, "operand_values");
        out += "null";
    }

    out += ',';
    appendKey(out, "results");
    if (c.results) {
        out += '{';
        for (std::size_t k = 0; k < c.results->size(); ++k) {
            out += k > 0 ? "," : "";
            // Paired by position as well: tool.results has to list the names in the order in which
            // the case holds its results.
            appendKey(out, c.tool.results[k]);
            appendString(out, (*c.results)[k]);
        }
        out += "},";
        appendKey(out, "result_values");
        out += '{';
        for (std::size_t k = 0; k < c.results->size(); ++k) {
            out += k > 0 ? "," : "";
            appendKey(out, c.tool.results[k]);
            appendNumber(out, c.results->value(k));
        }
        out += '}';
    } else {
        out += "null,";
        appendKey(out, "result_values");
        out += "null";
    }

    out += ',';
    appendKey(out, "domain_errors");
    out += '[';
    bool first = true;
    // Domain errors are listed whether or not the case gave results, and without --trace too.
    for (const Step& step : c.trace.steps()) {
        if (step.kind == StepKind::domainError) {
            out += first ? "" : ",";
            appendString(out, step.text);
            first = false;
        }
    }
    out += "],";

    appendKey(out, "error");
    if (c.errorMessage) {
        out += '{';
        appendKey(out, "class");
        if (c.errorClass) {
            appendString(out, *c.errorClass);
        } else {
            out += "null";
        }
        out += ',';
        appendKey(out, "message");
        appendString(out, *c.errorMessage);
        out += '}';
    } else {
        out += "null";
    }

    // The constants pointer also switches the steps on: both are written or neither.
    if (c.constants) {
        appendSteps(out, "constants", *c.constants);
        appendSteps(out, "steps", c.trace);
    }
    // The only raw line feed of the record: those inside strings are escaped, so one case stays on
    // one line.
    out += "}\n";
}

}  // namespace varnosk::cli
