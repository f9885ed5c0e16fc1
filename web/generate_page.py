#!/usr/bin/env python3
"""Writes the web page's index.html from the form description of the windows
(resources/Unit1.ui), so that the page is laid out from the same data as the Qt and the Windows
window.

usage: generate_page.py FORM.ui BINDING TEMPLATE.html STYLE.css FONT.woff2 OUTPUT.html
       generate_page.py --plain FORM.ui OUTPUT.html

The form's client area is the element with id Form1, drawn inside a frame and a caption bar
like the desktop's, whose caption is the page's heading; each component is an element with the
component's name as id, at the component's left, top, width and height in CSS pixels relative to
Form1, with its text. The elements stand in the form's tab order, each field right after the
label that names it (a <label> for it), so that Tab, a screen reader's reading order and a page
whose script has not run yet all meet the form in one order, with no tabindex; the components
that take no focus and name no field come first, in the description's order. A label whose text
would run past its width in the page's font is drawn squeezed to fit (measured in FONT), as the
Qt window does; the row of dashes is drawn as a dashed line, 3 pixels a dash, and hidden from
screen readers, to whom it would only read out dashes. The diagram sits at the top-left corner
of its area. Each button bound to a tool in BINDING (resources/Unit1.binding) names the tool and
the fields of its operands and results, space-separated, in data-tool, data-operands and
data-results. STYLE and FONT are put into the page, so that it paints at once in its own font.

With --plain it writes the benchmark's baseline instead: the same elements at the same places
with the same texts, without script, style sheet, font or binding.
"""

import base64
import html
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources"))
from read_form import FormError, read_binding, read_form  # noqa: E402

FONT_PIXELS = 11  # the window's character height
DIAGRAM_TEXT = ("Triangle diagram: corner A at the lower left, B at the lower right, C at the "
                "upper right; side a joins A and C, side b joins A and B, side c joins B and C.")


def text_width(font, text):
    """Advance width of `text` in CSS pixels at the window's character height; None when the font
    lacks a character (the browser's fallback font draws it, and nothing is squeezed)."""
    cmap = font.getBestCmap()
    metrics = font["hmtx"]
    units = 0
    for char in text:
        glyph = cmap.get(ord(char))
        if glyph is None:
            return None
        units += metrics[glyph][0]
    return units * FONT_PIXELS / font["head"].unitsPerEm


def is_separator(component):
    return component.kind == "label" and component.text and set(component.text) == {"-"}


def place(component):
    left, top, width, height = component.bounds
    return f"left:{left}px;top:{top}px;width:{width}px;height:{height}px"


def binding_attributes(binding):
    if binding is None:
        return ""
    return (f' data-tool="{binding.tool}" data-operands="{" ".join(binding.operand_fields)}" '
            f'data-results="{" ".join(binding.result_fields)}"')


def element(component, autofocus=False, squeeze=None, binding=None):
    name = component.name
    text = html.escape(component.text)
    focus = " autofocus" if autofocus else ""
    if component.kind == "edit":
        return (f'<input id="{name}" class="edit" type="text" value="{text}"{focus} '
                'spellcheck="false" autocomplete="off">')
    if component.kind == "button":
        return (f'<button id="{name}" class="button" type="button"{focus}'
                f'{binding_attributes(binding)}>{text}</button>')
    if component.kind == "image":
        return (f'<img id="{name}" class="image" src="{component.picture}.png" '
                f'alt="{html.escape(DIAGRAM_TEXT)}">')
    if is_separator(component):
        return f'<div id="{name}" class="label separator" aria-hidden="true">{text}</div>'
    inner = f'<span style="transform:scaleX({squeeze:.4f})">{text}</span>' if squeeze else text
    if component.buddy:
        return f'<label id="{name}" class="label" for="{component.buddy}">{inner}</label>'
    return f'<div id="{name}" class="label">{inner}</div>'


def document_order(form):
    """The components in the order the page holds them: those that take no focus and name no
    field, in the description's order; then the form's tab order, each field after its label."""
    label_of = {c.buddy: c for c in form.components if c.buddy}
    ordered = [c for c in form.components
               if c.name not in form.tab_order and c.buddy is None]
    for name in form.tab_order:
        if name in label_of:
            ordered.append(label_of[name])
        ordered.append(form.component(name))
    return ordered


def elements(form, squeezed=None, bindings=()):
    """The components' elements in document order; the first in tab order has the focus at
    start."""
    squeezed = squeezed or {}
    bound = {binding.button: binding for binding in bindings}
    return [(c, element(c, c.name == form.tab_order[0], squeezed.get(c.name), bound.get(c.name)))
            for c in document_order(form)]


def squeezes(form, font_path):
    from fontTools.ttLib import TTFont
    font = TTFont(font_path)
    found = {}
    for component in form.components:
        if component.kind == "label" and not is_separator(component):
            width = text_width(font, component.text)
            if width is not None and width > component.bounds[2]:
                found[component.name] = component.bounds[2] / width
    return found


def placement_style(form):
    rules = [f"#{c.name}{{{place(c)}}}" for c in form.components]
    left, top, width, height = form.bounds
    rules.append(f":root{{--outer-width:{width}px;--outer-height:{height}px}}")
    return "\n".join(rules)


def generate(ui_path, binding_path, template_path, style_path, font_path, output_path):
    form = read_form(ui_path)
    bindings = read_binding(binding_path, form)
    components = "\n".join(text for _, text in
                           elements(form, squeezes(form, font_path), bindings))
    with open(template_path) as template, open(style_path) as style, \
            open(font_path, "rb") as font:
        page = template.read()
        css = style.read()
        font_text = base64.b64encode(font.read()).decode("ascii")
    page = (page.replace("@CAPTION@", html.escape(form.caption))
                .replace("@STYLE@", css + placement_style(form))
                .replace("@FONT@", font_text)
                .replace("@COMPONENTS@", components))
    with open(output_path, "w") as out:
        out.write(page)


def generate_plain(ui_path, output_path):
    form = read_form(ui_path)
    lines = ["<!DOCTYPE html>", '<html lang="en">', "<head>", '<meta charset="utf-8">',
             f"<title>{html.escape(form.caption)}</title>", "</head>",
             '<body style="margin:0;background:#fff">',
             '<div id="Form1" style="position:relative;width:439px;height:232px;'
             'background:#d4d0c8;font:11px sans-serif">']
    for component, text in elements(form):
        style = f"position:absolute;{place(component)};margin:0;padding:0;box-sizing:border-box"
        lines.append(text.replace(f'id="{component.name}"',
                                  f'id="{component.name}" style="{style}"', 1))
    lines += ["</div>", "</body>", "</html>", ""]
    with open(output_path, "w") as out:
        out.write("\n".join(lines))


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "--plain":
            generate_plain(argv[2], argv[3])
        elif len(argv) == 7:
            generate(*argv[1:])
        else:
            print(__doc__.split("\n\n")[1], file=sys.stderr)
            return 2
    except (FormError, OSError, ValueError) as error:
        print(f"generate_page.py: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
