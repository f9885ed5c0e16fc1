/*
 * Converts a case's texts one by one, each first by the batch's entry rule and, if that rejects
 * it, by the optional reader of other forms.
 */
#include "stored_operands.h"

#include <optional>
#include <stdexcept>

namespace varnosk::cli {

namespace {

double readOperand(std::string_view text, const OperandRow& operand, const OperandReading& reading,
                   const Batch& batch) {
    try {
        return batch.parseNumber(text, reading.decimalSeparator);
    } catch (const EConvertError&) {
        // Without a reader of other forms the entry rule's EConvertError passes on unchanged.
        if (reading.otherForms == nullptr) {
            throw;
        }
        const std::optional<double> other =
            reading.otherForms(text, reading.decimalSeparator, operand.kind, operand.usageName);
        if (!other) {
            throw;  // in no other form either: the entry rule's message stands
        }
        return *other;
    }
}

}  // namespace

void readStoredOperands(const ToolCommand& tool, std::span<const std::string_view> texts,
                        const OperandReading& reading, const Batch& batch,
                        std::span<double> stored) {
    const std::span<const OperandRow> operands = tool.table.operands;
    // Checked before the loop, which indexes both spans by operand position.
    if (texts.size() != operands.size() || stored.size() != operands.size()) {
        throw std::invalid_argument(std::string(tool.table.name) + " takes " +
                                    std::to_string(operands.size()) + " operand texts");
    }
    for (std::size_t k = 0; k < operands.size(); ++k) {
        // If the second of four texts fails, stored[0] is already written and stored[1] to
        // stored[3] keep their old values.
        stored[k] = readOperand(texts[k], operands[k], reading, batch);
    }
}

}  // namespace varnosk::cli
