"""The Python examples of README.md run as they are shown, and type-check with the stubs."""

import doctest
import os
import subprocess
import sys
import textwrap

import varnosk

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def test_the_readmes_python_examples_give_what_it_shows():
    failures, tried = doctest.testfile(README, module_relative=False,
                                       optionflags=doctest.NORMALIZE_WHITESPACE)
    assert tried > 5 and failures == 0


def python_examples():
    """The README's Python examples as a program: the lines of its interpreter sessions."""
    with open(README, encoding="utf-8") as readme:
        text = readme.read()
    lines = []
    for block in text.split("```python\n")[1:]:
        for line in block.split("```")[0].splitlines():
            if line.startswith((">>> ", "... ")):
                lines.append(line[4:].split("    # doctest")[0])
    return "\n".join(lines) + "\n"


def test_the_stubs_type_the_readmes_examples_without_pandas_stubs(tmp_path):
    # What the types must be for a scalar, an array and a Series, whatever pandas' stubs say.
    program = python_examples() + textwrap.dedent("""
        reveal_type(varnosk.text(1.5))
        reveal_type(varnosk.gps(np.zeros(3), 0, 0, 0))
        reveal_type(varnosk.read_number("1"))
    """)
    (tmp_path / "examples.py").write_text(program)
    package = os.path.dirname(os.path.dirname(varnosk.__file__))
    # Debian's pandas has no stubs: its names are Any, as a user's mypy sees them.
    run = subprocess.run([sys.executable, "-m", "mypy", "--ignore-missing-imports",
                          "--no-incremental", "--cache-dir",
                          os.devnull, "examples.py"], cwd=tmp_path, capture_output=True,
                         text=True, env=dict(os.environ, MYPYPATH=package))
    assert run.returncode == 0, run.stdout + run.stderr
    revealed = [line.split("Revealed type is ")[1] for line in run.stdout.splitlines()
                if "Revealed type is" in line]
    float64s = "numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]"
    assert revealed == ['"builtins.str"', f'"Tuple[{float64s}, {float64s}]"',
                        '"numpy.floating[numpy._typing._64Bit]"']
