"""Reads the form description of the windows (resources/Unit1.ui) into plain values, for the
generators of the front ends that Qt does not build from it at run time: the Windows window
(win/generate_form_layout.py) and the web page (web/generate_page.py).

read_form(path) gives a Form: the form's name, caption and outer bounds, its components in the
order of the description (which is the order in which they are created) and the tab order. A
component has its name, its kind (label, edit, button or image), its bounds in pixels at 96
pixels per inch, its text, the picture it shows (the base name of the file, for an image) and
the field it names (for a label with a buddy).

read_binding(path, form) gives the tools' binding to the form (resources/Unit1.binding): for
each tool, by its name, the button that runs it and the fields of its operands and results.

Anything that a generated window could not show as described (an unknown widget class, a
component without a position, two components of one name, a tab order that leaves out a field or
a button or names something else), and a binding that names what is no button or no field of the form or
binds a component twice, raises FormError with the reason.
"""

import os
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass

KINDS = {"QLineEdit": "edit", "QPushButton": "button", "QLabel": "label"}
CONTAINERS = {"QWidget", "QScrollArea"}


class FormError(Exception):
    pass


@dataclass
class Component:
    name: str
    kind: str
    bounds: tuple  # left, top, width, height
    text: str
    picture: str | None
    buddy: str | None


@dataclass
class Form:
    name: str
    caption: str
    bounds: tuple  # outer frame on the screen: left, top, width, height
    components: list
    tab_order: list  # component names

    def component(self, name):
        return next(c for c in self.components if c.name == name)


@dataclass
class ToolBinding:
    tool: str
    button: str
    operand_fields: list
    result_fields: list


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
        # A custom widget is shown as the Qt class it extends.
        seen = set()
        while kind_name in extends and kind_name not in seen:
            seen.add(kind_name)
            kind_name = extends[kind_name]
        if kind_name in CONTAINERS:
            continue
        if kind_name not in KINDS:
            raise FormError(f"{widget.get('name')}: no generated window has a control for "
                            f"{kind_name}")
        kind = KINDS[kind_name]
        picture = None
        pixmap = prop(widget, "pixmap")
        if pixmap is not None:
            kind = "image"
            picture = os.path.splitext(os.path.basename(pixmap.find("pixmap").text))[0]
        buddy = prop(widget, "buddy")
        found.append(Component(widget.get("name"), kind, bounds(widget), text_of(widget, "text"),
                               picture, buddy.findtext("cstring") if buddy is not None else None))
    return found


def read_form(ui_path):
    root = ElementTree.parse(ui_path).getroot()
    form = root.find("widget")
    components = components_of(form, base_classes(root))
    names = [component.name for component in components]
    if len(set(names)) != len(names):
        raise FormError("two components share a name")
    tab_order = [stop.text for stop in root.iter("tabstop")]
    focusable = {c.name for c in components if c.kind in ("edit", "button")}
    if set(tab_order) != focusable or len(tab_order) != len(focusable):
        raise FormError(f"the tab order must name every field and button once: {tab_order}")
    for component in components:
        if component.buddy is not None and component.buddy not in focusable:
            raise FormError(f"{component.name} names {component.buddy}, which is no field")
    return Form(form.get("name"), text_of(form, "windowTitle"), bounds(form), components,
                tab_order)


def read_binding(binding_path, form):
    kinds = {c.name: c.kind for c in form.components}
    bindings = []
    used = set()
    with open(binding_path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            where = f"{os.path.basename(binding_path)}:{number}"
            if len(words) < 3 or words.count("->") != 1 or words.index("->") < 2:
                raise FormError(f"{where}: expected TOOL BUTTON FIELD... -> FIELD...")
            arrow = words.index("->")
            binding = ToolBinding(words[0], words[1], words[2:arrow], words[arrow + 1:])
            if kinds.get(binding.button) != "button":
                raise FormError(f"{where}: {binding.button} is no button of the form")
            for name in binding.operand_fields + binding.result_fields:
                if kinds.get(name) != "edit":
                    raise FormError(f"{where}: {name} is no field of the form")
            names = [binding.tool, binding.button] + binding.operand_fields + binding.result_fields
            if any(name in used for name in names) or len(set(names)) != len(names):
                raise FormError(f"{where}: a tool or a component bound twice")
            used.update(names)
            bindings.append(binding)
    return bindings


def run_generator(generate, argv, doc):
    """The main of a generator that takes the form's path and then other paths: `generate` with
    all of them, once the count matches the usage line (the second paragraph of `doc`). A form
    or a binding it cannot use ends it with the reason, after the form's path; exit code 1, and 2
    for a wrong count."""
    usage = doc.split("\n\n")[1]
    if len(argv) != len(usage.split()) - 1:
        print(usage, file=sys.stderr)
        return 2
    try:
        generate(*argv[1:])
    except (FormError, ElementTree.ParseError, OSError, AttributeError, ValueError) as error:
        print(f"{argv[1]}: {error}", file=sys.stderr)
        return 1
    return 0
