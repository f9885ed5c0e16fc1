"""The Python examples of README.md run as they are shown."""

import doctest
import os

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")


def test_the_readmes_python_examples_give_what_it_shows():
    failures, tried = doctest.testfile(README, module_relative=False,
                                       optionflags=doctest.NORMALIZE_WHITESPACE)
    assert tried > 5 and failures == 0
