/*
 * Turns one computed case into a JSON object by appending to the caller's string, with members in
 * a fixed order and a newline at the end. Operand texts and results come from the case itself,
 * while the stored doubles, the domain errors and the steps are all picked out of its trace. A key
 * is written first and exactly one value must follow it, so the branches below write null where
 * there is nothing to give.
 */
#include "json_lines.h"

#include <cmath>

#include "exact_digits.h"
#include "system_text.h"
#include "tools/json_writer.h"

namespace varnosk::cli {

namespace {

// The cast matters where char is signed: a byte such as 0xE9 would be negative there and never
// reach 0x80. Empty text counts as ASCII.
bool ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// Text as the system gave it, in UTF-8 as JSON must be.
void appendText(JsonWriter& json, std::string_view text) {
    // ASCII bytes are the same in UTF-8, so only text with a higher byte goes through the
    // conversion.
    if (ascii(text)) {
        json.string(text);
    } else {
        json.string(utf8Of(text));
    }
}

// JSON has no NaN and no infinity: those are null, and the text beside says which it was. A
// negative zero is written -0.0, since many readers take -0 for the integer 0.
void appendNumber(JsonWriter& json, double value) {
    // Tested first, because generalDigits would give "inf" or "nan", which no JSON reader accepts
    // as a number.
    if (!std::isfinite(value)) {
        json.null();
    } else if (value == 0 && std::signbit(value)) {
        json.number("-0.0");
    } else {
        json.number(generalDigits(value));
    }
}

// The double an operand was stored as, from the trace; none when it was not reached.
std::optional<double> operandValue(const StepTrace& trace, std::string_view name) {
    // The first match wins. The kind is compared too, so a step of the same section and name that
    // holds something other than a double is passed over.
    for (const Step& step : trace.steps()) {
        if (step.section == "operand" && step.name == name && step.kind == StepKind::doubleValue) {
            return step.number;
        }
    }
    return std::nullopt;
}

void appendStep(JsonWriter& json, const Step& step) {
    json.beginObject();
    json.key("section").string(step.section);
    json.key("name").string(step.name);
    json.key("kind");
    // The key "kind" is still waiting for its value, so each case must write the kind's name
    // before any member of its own.
    switch (step.kind) {
        case StepKind::text:
            json.string("text");
            json.key("text");
            appendText(json, step.text);
            break;
        case StepKind::doubleValue:
            json.string("double");
            json.key("value");
            appendNumber(json, step.number);
            // The bits also tell apart what the value cannot: a NaN or an infinity is null above,
            // but its pattern is still given here.
            json.key("bits").string(bitsText(step.number));
            break;
        case StepKind::extendedValue:
            // As a string: a JSON number would be read as a double, and lose its last bits.
            json.string("extended");
            json.key("value").string(generalDigits(step.bits));
            json.key("bits").string(bitsText(step.bits));
            break;
        case StepKind::condition:
            json.string("condition");
            json.key("holds").boolean(step.holds);
            break;
        case StepKind::domainError:
            json.string("domain error");
            json.key("message");
            appendText(json, step.text);
            break;
        case StepKind::fault:
            json.string("fault");
            json.key("class").string(step.faultClass);
            json.key("message");
            appendText(json, step.text);
            break;
    }
    json.endObject();
}

void appendSteps(JsonWriter& json, std::string_view key, const StepTrace& trace) {
    json.key(key).beginArray();
    for (const Step& step : trace.steps()) {
        appendStep(json, step);
    }
    json.endArray();
}

// "key":{...}: a member for each k below `count`, named nameOf(k), its value written by
// appendValue(k).
template <typename NameOf, typename AppendValue>
void appendMembers(JsonWriter& json, std::string_view key, std::size_t count, NameOf nameOf,
                   AppendValue appendValue) {
    json.key(key).beginObject();
    for (std::size_t k = 0; k < count; ++k) {
        json.key(nameOf(k));
        appendValue(k);
    }
    json.endObject();
}

void appendOperands(JsonWriter& json, const JsonCase& c) {
    const std::span<const OperandRow> rows = c.tool.table.operands;
    // Both loops below index the operands by the table's rows, so a batch line with too few or too
    // many fields must leave here, with null for both members.
    if (c.operands.size() != rows.size()) {
        json.key("operands").null();
        json.key("operand_values").null();
        return;
    }
    const auto nameOf = [rows](std::size_t k) { return rows[k].usageName; };
    appendMembers(json, "operands", rows.size(), nameOf,
                  [&](std::size_t k) { appendText(json, c.operands[k]); });
    appendMembers(json, "operand_values", rows.size(), nameOf, [&](std::size_t k) {
        // Tests whether a double was stored, not whether it is nonzero: an operand of 0 is written
        // as 0, one never reached as null.
        if (const std::optional<double> value = operandValue(c.trace, rows[k].usageName)) {
            appendNumber(json, *value);
        } else {
            json.null();
        }
    });
}

void appendResults(JsonWriter& json, const JsonCase& c) {
    if (!c.results) {
        json.key("results").null();
        json.key("result_values").null();
        return;
    }
    const ResultTexts& results = *c.results;
    const std::span<const ResultRow> rows = c.tool.table.results;
    const auto nameOf = [rows](std::size_t k) { return rows[k].name; };
    // Result k takes the name of row k, so the table's rows must stand in the order of the
    // results, and there must be no fewer of them.
    appendMembers(json, "results", results.size(), nameOf,
                  [&](std::size_t k) { json.string(results[k]); });
    appendMembers(json, "result_values", results.size(), nameOf,
                  [&](std::size_t k) { appendNumber(json, results.value(k)); });
}

}  // namespace

void appendJsonCase(std::string& out, const JsonCase& c) {
    JsonWriter json(out);
    json.beginObject();
    if (c.line) {
        json.key("line").number(std::to_string(*c.line));
    }
    json.key("tool").string(c.tool.table.name);
    appendOperands(json, c);
    appendResults(json, c);

    // Collected from the same trace that "steps" shows, so with --trace a domain error appears in
    // both places. Without one the array is empty, not null.
    json.key("domain_errors").beginArray();
    for (const Step& step : c.trace.steps()) {
        if (step.kind == StepKind::domainError) {
            appendText(json, step.text);
        }
    }
    json.endArray();

    json.key("error");
    // The message alone decides whether there is an error object; a class given without a message
    // would not be written.
    if (c.errorMessage) {
        json.beginObject();
        json.key("class");
        if (c.errorClass) {
            json.string(*c.errorClass);
        } else {
            json.null();
        }
        json.key("message");
        appendText(json, *c.errorMessage);
        json.endObject();
    } else {
        json.null();
    }

    // The constants pointer switches both arrays: without it the steps are left out too, although
    // the trace is always there.
    if (c.constants) {
        appendSteps(json, "constants", *c.constants);
        appendSteps(json, "steps", c.trace);
    }
    json.endObject();
    out += '\n';
}

}  // namespace varnosk::cli
