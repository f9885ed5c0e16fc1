/*
 * Joins a tool's operand names in their stored order; a tool without operands gives an empty
 * string.
 */
#include "operand_list.h"

namespace varnosk::cli {

std::string operandList(const ToolCommand& tool) {
    std::string list;
    for (std::string_view operand : tool.operands) {
        if (!list.empty()) {
            list += ' ';
        }
        list += operand;
    }
    return list;
}

}  // namespace varnosk::cli
