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
without a position, a tab stop that names nothing) stops the build with the reason.
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

KINDS = {"QLineEdit": "edit", "QPushButton": "button", "QLabel": "label"}
CONTAINERS = {"QWidget", "QScrollArea"}
FIRST_CONTROL_ID = 101  # above IDOK and IDCANCEL, which Windows sends for Enter and Esc


class FormError(Exception):
    pass


def prop(widget, name):
    for candidate in widget.findall("property"):
        if candidate.get("name") == name:
            return candidate
    return None


def bounds(widget):
    geometry = prop(widget, "geometry")
    if geometry is None:
        raise FormError(f"{widget.get('name')} has no geometry")
    rect = geometry.find("rect")
    return tuple(int(rect.find(field).text) for field in ("x", "y", "width", "height"))


def text_of(widget, name):
    value = prop(widget, name)
    if value is None or value.find("string") is None:
        return ""
    return value.find("string").text or ""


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


def base_classes(root):
    """The Qt class each custom widget of the description extends, by the custom class's name."""
    return {custom.findtext("class"): custom.findtext("extends")
            for custom in root.iter("customwidget")}


def components_of(form, extends):
    found = []
    for widget in form.iter("widget"):
        if widget is form:
            continue
        kind_name = widget.get("class")
        # A custom widget is shown as the system control of the Qt class it extends.
        seen = set()
        while kind_name in extends and kind_name not in seen:
            seen.add(kind_name)
            kind_name = extends[kind_name]
        if kind_name in CONTAINERS:
            continue
        if kind_name not in KINDS:
            raise FormError(f"{widget.get('name')}: the Windows window has no control for "
                            f"{kind_name}")
        kind = KINDS[kind_name]
        picture = None
        pixmap = prop(widget, "pixmap")
        if pixmap is not None:
            kind = "image"
            picture = os.path.splitext(os.path.basename(pixmap.find("pixmap").text))[0]
        found.append({"name": widget.get("name"), "kind": kind, "bounds": bounds(widget),
                      "text": text_of(widget, "text"), "picture": picture})
    return found


def generate(ui_path, header_path, resource_path):
    root = ElementTree.parse(ui_path).getroot()
    form = root.find("widget")
    components = components_of(form, base_classes(root))
    names = [component["name"] for component in components]
    if len(set(names)) != len(names):
        raise FormError("two components share a name")
    tab_stops = [stop.text for stop in root.iter("tabstop")]
    focusable = {c["name"] for c in components if c["kind"] in ("edit", "button")}
    if set(tab_stops) != focusable or len(tab_stops) != len(focusable):
        raise FormError(f"the tab order must name every field and button once: {tab_stops}")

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
        picture = wide_literal(component["picture"].upper()) if component["picture"] else "nullptr"
        lines.append(
            f'    {{"{component["name"]}", ComponentKind::{component["kind"]}, '
            f'{FIRST_CONTROL_ID + index}, {{{", ".join(map(str, component["bounds"]))}}}, '
            f'{wide_literal(component["text"])}, {picture}}},')
    lines += ["};", "", "// Indexes into form1Components, in tab order.",
              "inline constexpr int form1TabOrder[] = {" +
              ", ".join(str(names.index(stop)) for stop in tab_stops) + "};", ""]
    x, y, width, height = bounds(form)
    lines += [
        "inline constexpr FormDescription form1Description{",
        f'    L"{form.get("name")}", {wide_literal(text_of(form, "windowTitle"))},',
        f"    {{{x}, {y}, {width}, {height}}}, form1Components, form1TabOrder}};",
        "",
        "// One window handle a component, by its name, in the order of form1Components.",
        f"struct {form.get('name')}Components {{",
    ]
    lines += [f"    HWND {name} = nullptr;" for name in names]
    lines += ["", "    // The member of each component, in the order of form1Components.",
              f"    static constexpr HWND {form.get('name')}Components::*members[] = {{"]
    lines += [f"        &{form.get('name')}Components::{name}," for name in names]
    lines += ["    };", "};", "", "}  // namespace varnosk::win", ""]

    resources = ["// Made at build time by win/generate_form_layout.py from resources/Unit1.ui."]
    for component in components:
        if component["picture"]:
            bmp = os.path.join(resources_dir, component["picture"] + ".bmp")
            if not os.path.isfile(bmp):
                raise FormError(f"{component['name']} shows {component['picture']}, but {bmp} is "
                                "missing: run resources/draw_pictures.cpp")
            resources.append(f'{component["picture"].upper()} BITMAP "{bmp}"')

    for path, content in ((header_path, lines), (resource_path, resources)):
        with open(path, "w") as out:
            out.write("\n".join(content) + "\n")


def main(argv):
    if len(argv) != 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        generate(argv[1], argv[2], argv[3])
    except (FormError, ElementTree.ParseError, OSError, AttributeError, ValueError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
