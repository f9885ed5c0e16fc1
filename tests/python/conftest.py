"""The tests of the Python module run on the package of the build tree (PYTHONPATH, set by
ctest) with Debian's Python, numpy, pandas, pytest and hypothesis."""

import numpy as np
import pytest

import varnosk

# (operands as the window's fields hold them, result texts as it shows them): worked examples
# and edge cases of both tools, checked against varnosk-calc.
GPS_CASES = [
    (("22.53458", "113.920587", "22.5246", "113.92195167"), ("1119.7950070891", "172.801392194187")),
    (("22.5246", "113.92195167", "22.53458", "113.920587"), ("1119.7950070891", "352.801392194187")),
    (("0", "0", "0", "180"), ("20037508.0135553", "90")),
    ((" 0 ", "0", "1", "1"), ("157425.534423158", "44.9989099229709")),
    (("1", "1", "0", "0"), ("157425.534423158", "224.998909922971")),
    (("0", "0", "1", "-1e-16"), ("111319.488894368", "360")),
    (("22.5", "113.9", "22.6", "113.9"), ("11131.948889437", "0")),
    (("90", "0", "89", "90"), ("111319.659796015", "141.854326615738")),
    (("0", "179.5", "1", "-179.5"), ("157426.017769584", "270.159602403532")),
]
TRIANGLE_CASES = [
    (("200", "180", "10"), ("38.650249457423", "116.030345875717", "53.9696541242827")),
    (("200", "180", "60"), ("190.78784028339", "65.2087191028549", "54.7912808971447")),
    (("100", "99.7", "4"), ("6.97587541596786", "89.5367169057047", "85.5367169057046")),
    (("1E-100", "1E-100", "10"), ("1.74311485495317E-101", "180", "0")),
    (("-200", "180", "10"), ("378.557998484881", "174.736173908027", "-4.73617390802684")),
    (("200", "180", "0"), ("20", "180", "0")),
    (("3", "4", "90"), ("5.00000000000001", "36.8698976458439", "53.1301023541557")),
]


def columns(cases):
    """The cases' operands as one list of texts per operand, and the expected texts per result."""
    operands = [list(texts) for texts in zip(*(case[0] for case in cases))]
    results = [list(texts) for texts in zip(*(case[1] for case in cases))]
    return operands, results


@pytest.fixture
def no_warnings(recwarn):
    """Fails a test that warned where it should not."""
    yield
    assert [str(w.message) for w in recwarn] == []


def bits(values):
    """float64 values as their bit patterns, so that -0 differs from 0 and NaN equals NaN."""
    return np.asarray(values, dtype=np.float64).view(np.uint64)


TOOLS = {"gps": (varnosk.gps, GPS_CASES), "triangle": (varnosk.triangle, TRIANGLE_CASES)}
