#!/usr/bin/env python3
"""resources/read_form.py's reading of the tools' binding: the committed binding as the windows
and the page get it, and the faults of a binding that would bind a tool to nothing."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "resources"))
from read_form import FormError, read_binding, read_form  # noqa: E402

FORM = os.path.join(ROOT, "resources", "Unit1.ui")


class ReadBinding(unittest.TestCase):
    def setUp(self):
        self.form = read_form(FORM)

    def binding(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".binding", delete=False) as file:
            file.write(text)
        self.addCleanup(os.unlink, file.name)
        return read_binding(file.name, self.form)

    def test_the_committed_binding(self):
        bindings = read_binding(os.path.join(ROOT, "resources", "Unit1.binding"), self.form)
        self.assertEqual([(b.tool, b.button, b.operand_fields, b.result_fields) for b in bindings],
                         [("gps", "Button1", ["Edit1", "Edit2", "Edit11", "Edit12"],
                           ["Edit3", "Edit4"]),
                          ("triangle", "Button2", ["Edit5", "Edit6", "Edit7"],
                           ["Edit8", "Edit9", "Edit10"])])

    def test_comments_and_blank_lines_are_passed_over(self):
        bindings = self.binding("# x\n\ngps Button1 Edit1 -> Edit3  # y\n")
        self.assertEqual([(b.tool, b.operand_fields, b.result_fields) for b in bindings],
                         [("gps", ["Edit1"], ["Edit3"])])

    def test_refuses_what_would_bind_a_tool_to_nothing(self):
        for text, reason in [
            ("gps Edit1 Edit2 -> Edit3\n", "Edit1 is no button"),
            ("gps Button1 Edit1 Label1 -> Edit3\n", "Label1 is no field"),
            ("gps Button1 Edit99 -> Edit3\n", "Edit99 is no field"),
            ("gps Button1 Edit1 Edit1 -> Edit3\n", "bound twice"),
            ("gps Button1 Edit1 -> Edit3\ntriangle Button2 Edit3 -> Edit8\n", "bound twice"),
            ("gps Button1 Edit1 -> Edit3\ngps Button2 Edit5 -> Edit8\n", "bound twice"),
            ("gps Button1 Edit1 Edit3\n", "expected TOOL BUTTON"),
            ("gps Button1 -> Edit1 -> Edit3\n", "expected TOOL BUTTON"),
            ("gps -> Edit3\n", "expected TOOL BUTTON"),
        ]:
            with self.subTest(text=text):
                with self.assertRaisesRegex(FormError, reason):
                    self.binding(text)


if __name__ == "__main__":
    unittest.main()
