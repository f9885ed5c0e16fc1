#!/usr/bin/env python3
"""varnosk-calc's coordinates in degrees, minutes and seconds against exact rational arithmetic.

usage: check_degrees_minutes_seconds.py VARNOSK_CALC [--cases N] [--seed S]

Generates texts in every form the command reads (marks, letters, colons; degrees and minutes, or
degrees, minutes and seconds; no sign, a sign, a hemisphere letter before or after, either case;
the UTF-8 marks and their alternatives; "." and "," as decimal separator), values at the edges
(exact ties between two doubles, just beside them, 59.999... seconds, zero, subnormal and huge
values), and texts that break a rule or are in no form at all. Each batch of them goes through
`varnosk-calc --json gps`; every stored operand must be the double that Python's Fraction gives
for the exact D + M/60 + S/3600 (int / int is correctly rounded, ties to even), and every
refused text must give its message: its own for a rule it breaks, the number entry's for a text
in no form.
"""

import argparse
import json
import math
import os
import random
import struct
import subprocess
import sys
from fractions import Fraction

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_examples import comma_locale_folder  # noqa: E402

DEGREE_MARKS = ["\u00b0", "\u00ba"]
MINUTE_MARKS = ["'", "\u2032"]
SECOND_MARKS = ['"', "\u2033", "''"]
NAMES = ["LAT1", "LON1", "LAT2", "LON2"]


def bits(value):
    return struct.pack(">d", value).hex()


def decimal_of(fraction):
    """The exact decimal text of a fraction whose denominator is a power of two."""
    places = 0
    while (fraction * 10 ** places).denominator != 1:
        places += 1
    scaled = int(fraction * 10 ** places)
    if places == 0:
        return str(scaled)
    digits = str(scaled).rjust(places + 1, "0")
    return digits[:-places] + "." + digits[-places:]


class Generator:
    def __init__(self, seed, separator):
        self.random = random.Random(seed)
        self.separator = separator

    def number_text(self, whole, fraction_digits=""):
        zeros = "0" * self.random.choice([0, 0, 0, 1, 2])
        text = zeros + str(whole)
        if fraction_digits:
            text += self.separator + fraction_digits
        return text

    def random_fraction(self):
        return "".join(self.random.choice("0123456789")
                       for _ in range(self.random.choice([1, 2, 3, 4, 6, 9, 12, 17, 25])))

    def degrees(self):
        kind = self.random.random()
        if kind < 0.8:
            return self.random.randint(0, 180)
        if kind < 0.95:
            return self.random.randint(0, 10 ** self.random.randint(3, 25))
        return 0

    def layout(self, parts, latitude):
        """Text and exact value of degrees and the parts after them (strings), in a random
        style, sign and hemisphere."""
        style = self.random.choice(["marks", "letters", "colons"])
        if style == "marks":
            marks = [self.random.choice(DEGREE_MARKS), self.random.choice(MINUTE_MARKS),
                     self.random.choice(SECOND_MARKS)]
        elif style == "letters":
            marks = ["d", "m", "s"]
        else:
            marks = [":", ":", ""]
        body = parts[0] + marks[0] + parts[1]
        if len(parts) == 3:
            body += (marks[1] + parts[2] + marks[2]) if style != "colons" else (":" + parts[2])
        elif style != "colons":
            body += marks[1]
        letters = "NS" if latitude else "EW"
        choice = self.random.choice(["none", "plus", "minus", "before", "after"])
        negative = False
        if choice == "plus":
            body = "+" + body
        elif choice == "minus":
            body, negative = "-" + body, True
        elif choice in ("before", "after"):
            letter = self.random.choice(letters)
            negative = letter in "SW"
            if self.random.random() < 0.3:
                letter = letter.lower()
            body = letter + body if choice == "before" else body + letter
        if self.random.random() < 0.1:
            body = " " + body + "  "
        return body, negative

    def value_of(self, text_parts):
        values = [Fraction(part.replace(self.separator, ".")) for part in text_parts]
        value = values[0] + values[1] / 60
        if len(values) == 3:
            value += values[2] / 3600
        return value

    def case(self, latitude):
        """(text, expected double or None for an overflow)."""
        kind = self.random.random()
        with_seconds = self.random.random() < 0.6
        d = self.number_text(self.degrees())
        if kind < 0.1:
            parts = self.tie(with_seconds)
        elif kind < 0.15:
            # 59.999... seconds or minutes: next to the next minute or degree
            nines = "9" * self.random.randint(1, 30)
            parts = [d, self.number_text(self.random.randint(0, 59))] if with_seconds else [d]
            parts.append(self.number_text(59, nines))
        elif kind < 0.18:
            # far below one: subnormal doubles and zero
            small = "0" * self.random.randint(300, 330) + self.random_fraction()
            parts = [self.number_text(0), self.number_text(0)] if with_seconds else ["0"]
            parts.append(self.number_text(0, small))
        else:
            minutes = self.random.randint(0, 59)
            if with_seconds:
                fraction = self.random_fraction() if self.random.random() < 0.8 else ""
                parts = [d, self.number_text(minutes),
                         self.number_text(self.random.randint(0, 59), fraction)]
            else:
                fraction = self.random_fraction() if self.random.random() < 0.8 else ""
                parts = [d, self.number_text(minutes, fraction)]
        text, negative = self.layout(parts, latitude)
        value = self.value_of(parts)
        try:
            expected = float(value)
        except OverflowError:
            return text, None
        return text, -expected if negative else expected

    def tie(self, with_seconds):
        """Parts whose exact value is halfway between two doubles, or a hair above it."""
        degrees = self.random.randint(0, 180)
        degrees_text = self.number_text(degrees)
        minutes = self.random.randint(0, 59)
        if with_seconds:
            near = degrees + Fraction(minutes, 60) + Fraction(self.random.randint(1, 59_998),
                                                              1000 * 3600)
        else:
            near = degrees + Fraction(self.random.randint(1, 59_998), 1000 * 60)
        low = float(near)
        middle = (Fraction(low) + Fraction(math.nextafter(low, math.inf))) / 2
        if with_seconds:
            last = (middle - degrees - Fraction(minutes, 60)) * 3600
            if 0 <= last < 60:
                return [degrees_text, self.number_text(minutes), self.exact_text(last)]
        last = (middle - degrees) * 60
        return [degrees_text, self.exact_text(last)]

    def exact_text(self, value):
        text = decimal_of(value)
        shift = self.random.random()
        if shift < 0.2:  # just above the tie
            text += ("" if "." in text else ".") + "0" * 40 + "1"
        text = text.replace(".", self.separator)
        return text


# Texts of the forms that break a rule, with their message; texts in no form, with the entry
# rule's; given as LAT1 (or, for the hemisphere of a longitude, LON1).
def refused(separator):
    s = separator
    rules = [
        ("22\u00b060'N", 0, "minutes must be below 60"),
        ("22:75", 0, "minutes must be below 60"),
        (f"22:32:60{s}0", 0, "seconds must be below 60"),
        ("22d32m60s", 0, "seconds must be below 60"),
        (f"22{s}5\u00b030'", 0, "only the last of degrees, minutes and seconds may have a fraction"),
        (f"22:30{s}5:10", 0, "only the last of degrees, minutes and seconds may have a fraction"),
        ("-22\u00b032'S", 0, "give a sign or a hemisphere letter, not both"),
        ("+22:30n", 0, "give a sign or a hemisphere letter, not both"),
        ("22\u00b032'E", 0, "a latitude (LAT1) takes N or S, not E"),
        ("W22:32", 0, "a latitude (LAT1) takes N or S, not W"),
        ("113\u00b055'N", 1, "a longitude (LON1) takes E or W, not N"),
        ("s113d55m", 1, "a longitude (LON1) takes E or W, not S"),
    ]
    nothing = ["22\u00b032", f"22{s}5\u00b0N", "22\u00b032'4", "22 \u00b032'", "22\u00b032' N",
               "22d32'", "22D32M", "N22\u00b032'S", "22:32:4:1", "\u00b032'", "22\u00b0'",
               f"22\u00b032{s}'", "22\u00b032'4\"N\"", "22:32X", "22\u02da32'", "22*32'",
               "22\u00b032\u2019", "--22:30"]
    cases = [(text, column, f"'{text}': {rule}.") for text, column, rule in rules]
    cases += [(text, 0, f"'{text}' is not a valid floating point value.") for text in nothing]
    return cases


def run(calc, lines, env):
    data = ("\n".join(lines) + "\n").encode("utf-8")
    done = subprocess.run([calc, "--json", "gps"], input=data, capture_output=True, env=env,
                          timeout=300)
    return [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()]


def check(calc, cases, seed, separator, env):
    generator = Generator(seed, separator)
    failures = []
    lines, expected = [], []
    for _ in range(cases):
        row = [generator.case(latitude=k % 2 == 0) for k in range(4)]
        if any(value is None for _, value in row):
            # one that overflows, alone at the front
            text = next(t for t, value in row if value is None)
            lines.append("\t".join([text, "0", "0", "0"]))
            expected.append(("error", "Floating point overflow."))
            continue
        lines.append("\t".join(text for text, _ in row))
        expected.append(("values", [value for _, value in row]))
    for text, column, message in refused(separator):
        fields = ["0", "0", "0", "0"]
        fields[column] = text
        lines.append("\t".join(fields))
        expected.append(("error", message))

    objects = run(calc, lines, env)
    if len(objects) != len(lines):
        return [f"{len(lines)} lines gave {len(objects)} objects"]
    ties = 0
    for line, wanted, got in zip(lines, expected, objects):
        kind, detail = wanted
        if kind == "error":
            error = got["error"]
            if error is None or error["message"] != detail or error["class"] not in (
                    "EConvertError", "EOverflow"):
                failures.append(f"{line!r}: expected the error {detail!r}, got {error!r}")
            continue
        if got["error"] is not None and got["error"]["class"] == "EConvertError":
            failures.append(f"{line!r}: refused: {got['error']['message']!r}")
            continue
        for name, value in zip(NAMES, detail):
            stored = got["operand_values"][name]
            if stored is None or bits(float(stored)) != bits(value):
                failures.append(f"{line!r}: {name} stored as {stored!r}, exactly {value!r}")
        ties += 1
    print(f"separator {separator!r}: {len(lines)} lines, {ties} of four coordinates each "
          f"compared, {len(failures)} differences")
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("calc")
    parser.add_argument("--cases", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=20261215)
    args = parser.parse_args()
    env = {key: value for key, value in os.environ.items()
           if key not in ("LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE")}
    failures = check(args.calc, args.cases, args.seed, ".", dict(env, LC_ALL="C"))
    comma = dict(env, LC_ALL="de_DE.UTF-8", LOCPATH=comma_locale_folder())
    failures += check(args.calc, args.cases // 4, args.seed + 1, ",", comma)
    for failure in failures[:20]:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
