#!/usr/bin/env python3
"""Turns the form description that the Qt window uses (resources/Unit1.ui) into what the Windows
window is built from, so that the layout lives in one place.

usage: generate_form_layout.py FORM.ui OUTPUT_HEADER OUTPUT_RESOURCE_SCRIPT

The header holds the form (window class, caption, outer position and size) and its components in
the order of the description, which is the order in which they are created: name, kind, control
id, position and size in pixels at 96 pixels per inch, text, picture; then the tab order; and a
struct with one window handle a component, by name, for the window class to derive from. The
resource script puts each picture in: the BMP file that resources/draw_pictures.cpp writes beside
the XPM file that the description names.

Anything the Windows window cannot show as described (an unknown widget class, a component
without a position, a tab stop that names nothing: resources/read_form.py checks) stops the
build with the reason.
"""

import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
from read_form import FormError, read_form, run_generator  # noqa: E402

FIRST_CONTROL_ID = 101  # above IDOK and IDCANCEL, which Windows sends for Enter and Esc


def wide_literal(text):
    out = []
    for char in text:
        if char in '\\"':
            out.append("\\" + char)
        elif " " <= char <= "~":
            out.append(char)
        else:
            out.append(f"\\u{ord(char):04X}")
    return 'L"' + "".join(out) + '"'


def generate(ui_path, header_path, resource_path):
    form = read_form(ui_path)
    components = form.components
    names = [component.name for component in components]

    resources_dir = os.path.dirname(os.path.abspath(ui_path))
    lines = [
        "// Made at build time by win/generate_form_layout.py from resources/Unit1.ui, the form",
        "// description of both windows: change the form there.",
        "#pragma once",
        "",
        "#include <windows.h>",
        "",
        '#include "form_description.h"',
        "",
        "namespace varnosk::win {",
        "",
        "inline constexpr ComponentDescription form1Components[] = {",
    ]
    for index, component in enumerate(components):
        picture = wide_literal(component.picture.upper()) if component.picture else "nullptr"
        lines.append(
            f'    {{"{component.name}", ComponentKind::{component.kind}, '
            f'{FIRST_CONTROL_ID + index}, {{{", ".join(map(str, component.bounds))}}}, '
            f'{wide_literal(component.text)}, {picture}}},')
    lines += ["};", "", "// Indexes into form1Components, in tab order.",
              "inline constexpr int form1TabOrder[] = {" +
              ", ".join(str(names.index(stop)) for stop in form.tab_order) + "};", ""]
    x, y, width, height = form.bounds
    lines += [
        "inline constexpr FormDescription form1Description{",
        f'    L"{form.name}", {wide_literal(form.caption)},',
        f"    {{{x}, {y}, {width}, {height}}}, form1Components, form1TabOrder}};",
        "",
        "// One window handle a component, by its name, in the order of form1Components.",
        f"struct {form.name}Components {{",
    ]
    lines += [f"    HWND {name} = nullptr;" for name in names]
    lines += ["", "    // The member of each component, in the order of form1Components.",
              f"    static constexpr HWND {form.name}Components::*members[] = {{"]
    lines += [f"        &{form.name}Components::{name}," for name in names]
    lines += ["    };", "};", "", "}  // namespace varnosk::win", ""]

    resources = ["// Made at build time by win/generate_form_layout.py from resources/Unit1.ui."]
    for component in components:
        if component.picture:
            bmp = os.path.join(resources_dir, component.picture + ".bmp")
            if not os.path.isfile(bmp):
                raise FormError(f"{component.name} shows {component.picture}, but {bmp} is "
                                "missing: run resources/draw_pictures.cpp")
            resources.append(f'{component.picture.upper()} BITMAP "{bmp}"')

    for path, content in ((header_path, lines), (resource_path, resources)):
        with open(path, "w") as out:
            out.write("\n".join(content) + "\n")


if __name__ == "__main__":
    sys.exit(run_generator(generate, sys.argv, __doc__))
