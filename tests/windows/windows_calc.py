"""varnosk-calc.exe under the tests' Wine session, for tests/host/compare_calc.py.

The Windows program must end every line it writes, on standard output and on standard error, with
CRLF; with those CRs taken out it must write what the Linux program writes, but for the help
text's sentences that differ on purpose. Its decimal separator is the user's decimal symbol, set
as the Region settings set it, where the Linux program reads the locale; a decimal symbol of two
characters falls back to ".", as a Linux locale without a one-byte separator does.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import Failure, load_environment, set_decimal_separator  # noqa: E402

# The help text's sentences that differ on purpose (cli/help_notes*.cpp): Linux's, Windows'.
HELP_DIFFERENCES = [
    (b"The decimal separator follows LC_ALL, LC_NUMERIC or LANG.",
     b"The decimal separator is the user's (Region settings)."),
    (b"The manual page varnosk-calc(1) says more.\n", b""),
]


class WindowsCalc:
    label = "Windows"

    def __init__(self, program, session):
        self.program = program
        self.env = load_environment(session)
        self.separator = "."

    def extra_runs(self):
        """(name, arguments, standard input, decimal symbol) beyond the shared runs."""
        return [("a decimal symbol of two characters", ["triangle", "200.5", "180", "10"], None,
                 "::")]

    def prepare(self, _linux_env, separator):
        """The command's environment for a run whose decimal separator is `separator`."""
        if separator != self.separator:
            set_decimal_separator(self.env, separator)
            self.separator = separator
        return self.env

    def command(self, argv):
        return ["wine", self.program] + argv

    def as_linux_output(self, data, stream, name):
        """The output with its CRLF line ends made LF; fails on a line end without its CR."""
        bare = data.count(b"\n") - data.count(b"\r\n")
        if bare:
            raise ValueError(f"{name}: {bare} line(s) on standard {stream} end in LF without CR")
        return data.replace(b"\r\n", b"\n")

    def linux_output_as_expected(self, data):
        for linux_sentence, windows_sentence in HELP_DIFFERENCES:
            data = data.replace(linux_sentence, windows_sentence)
        return data

    def finish(self):
        set_decimal_separator(self.env, ".")
