#!/usr/bin/env python3
"""Writes the tools' binding to the form (resources/Unit1.binding) as C++, for the two windows.

usage: generate_tool_binding.py FORM.ui BINDING OUTPUT.cpp

The output defines toolBindings() of form/tool_binding.h: for each tool, in the binding's order,
its name, its button and the fields of its operands and results. resources/read_form.py reads and
checks the binding against the form; anything it refuses stops the build with the reason.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
from read_form import read_binding, read_form, run_generator  # noqa: E402


def names(values):
    return "{" + ", ".join(f'"{value}"' for value in values) + "}"


def generate(ui_path, binding_path, output_path):
    bindings = read_binding(binding_path, read_form(ui_path))
    lines = [
        "// Made at build time by form/generate_tool_binding.py from resources/Unit1.binding:",
        "// change the binding there.",
        '#include "tool_binding.h"',
        "",
        "#include <array>",
        "",
        "namespace varnosk {",
        "",
        "namespace {",
        "",
    ]
    for k, binding in enumerate(bindings):
        lines += [
            f"constexpr std::array<std::string_view, {len(binding.operand_fields)}> "
            f"operandFields{k}{names(binding.operand_fields)};",
            f"constexpr std::array<std::string_view, {len(binding.result_fields)}> "
            f"resultFields{k}{names(binding.result_fields)};",
        ]
    lines += ["", f"constexpr std::array<ToolBinding, {len(bindings)}> bindings{{{{"]
    lines += [f'    {{"{b.tool}", "{b.button}", operandFields{k}, resultFields{k}}},'
              for k, b in enumerate(bindings)]
    lines += ["}};", "", "}  // namespace", "",
              "std::span<const ToolBinding> toolBindings() {", "    return bindings;", "}", "",
              "}  // namespace varnosk", ""]
    with open(output_path, "w") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    sys.exit(run_generator(generate, sys.argv, __doc__))
