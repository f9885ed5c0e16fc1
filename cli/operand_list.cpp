/*
 * Joins the operands' usage names in table order; a tool without operands gives an empty string.
 */
#include "operand_list.h"

namespace varnosk::cli {

std::string operandList(const ToolCommand& tool) {
    std::string list;
    for (const OperandRow& operand : tool.table.operands) {
        if (!list.empty()) {
            list += ' ';
        }
        list += operand.usageName;
    }
    return list;
}

}  // namespace varnosk::cli
