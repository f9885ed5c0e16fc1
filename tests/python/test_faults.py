"""Faults element by element, as the window has them: raised with the window's class, message
and the element's position, or NaN with one warning; domain errors as DomainWarning."""

import warnings

import numpy as np
import pandas as pd
import pytest

import varnosk
from conftest import bits

# (tool, operands, class, message): the window's faults, each raised from the second of three
# elements whose first and third compute.
FAULTS = [
    ("gps", ("22.5", "abc", "x", "1"), varnosk.EConvertError,
     "'abc' is not a valid floating point value"),
    ("gps", ("1E400", "0", "0", "0"), varnosk.EOverflow, "Floating point overflow"),
    ("gps", ("1e-300", "0", "0", "1e10"), varnosk.EOverflow, "Floating point overflow"),
    ("gps", ("2e18", "0", "0", "0"), varnosk.EInvalidOp, "Invalid floating point operation"),
    ("triangle", ("0", "180", "10"), varnosk.EInvalidOp, "Invalid floating point operation"),
    ("triangle", ("200", "", "10"), varnosk.EConvertError, "'' is not a valid floating point value"),
    ("triangle", ("1,5", "2", "3"), varnosk.EConvertError,
     "'1,5' is not a valid floating point value"),
    ("triangle", ("2.9", "3.3", "90"), varnosk.EInvalidOp, "Invalid floating point operation"),
    ("triangle", ("1e78", "1e78", "10"), varnosk.EOverflow, "Floating point overflow"),
    ("triangle", ("200", "180", "1E5000"), varnosk.EConvertError,
     "'1E5000' is not a valid floating point value"),
    ("triangle", (" 2 00", "180", "10"), varnosk.EConvertError,
     "' 2 00' is not a valid floating point value"),
    ("triangle", ("２００", "180", "10"), varnosk.EConvertError,
     "'２００' is not a valid floating point value"),
    ("triangle", ("2\x000", "180", "10"), varnosk.EConvertError,
     "'2\x000' is not a valid floating point value"),
]
GOOD = {"gps": ("0", "0", "1", "1"), "triangle": ("200", "180", "10")}


def three_elements(tool, bad):
    return [[GOOD[tool][k], bad[k], GOOD[tool][k]] for k in range(len(bad))]


@pytest.mark.filterwarnings("ignore::varnosk.DomainWarning")
@pytest.mark.parametrize("tool, bad, error, message", FAULTS)
def test_first_fault_raises_the_windows_class_and_message(tool, bad, error, message):
    function = getattr(varnosk, tool)
    with pytest.raises(error) as raised:
        function(*three_elements(tool, bad))
    assert raised.value.message == message
    assert raised.value.position == 1
    assert str(raised.value) == f"{message} (at position 1)"
    with pytest.raises(error) as raised:  # scalars: no position to name
        function(*bad)
    assert raised.value.position is None and str(raised.value) == message


@pytest.mark.parametrize("tool, bad, error, message", FAULTS)
def test_errors_nan_gives_nan_for_the_failed_element_and_one_warning(tool, bad, error, message):
    function = getattr(varnosk, tool)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        results = function(*three_elements(tool, bad), errors="nan")
        good = function(*GOOD[tool])
    faults = [w.message for w in caught if isinstance(w.message, varnosk.FaultWarning)]
    assert len(faults) == 1
    assert (faults[0].count, faults[0].position, faults[0].error, faults[0].message) == \
        (1, 1, error, message)
    for result, alone in zip(results, good):
        assert np.isnan(result[1]) and bits(result[[0, 2]]).tolist() == [bits(alone)] * 2


def test_the_classes_mirror_the_cores_and_pythons():
    assert issubclass(varnosk.EConvertError, ValueError)
    for cls in (varnosk.EInvalidOp, varnosk.EZeroDivide, varnosk.EOverflow):
        assert issubclass(cls, varnosk.EMathError) and issubclass(cls, ArithmeticError)
        assert issubclass(cls, varnosk.EExternal) and issubclass(cls, varnosk.Error)
    assert issubclass(varnosk.EOverflow, OverflowError)
    assert issubclass(varnosk.EZeroDivide, ZeroDivisionError)
    assert issubclass(varnosk.DomainWarning, RuntimeWarning)
    assert issubclass(varnosk.FaultWarning, RuntimeWarning)


def test_positions_name_the_first_fault_in_element_order_whatever_the_threads():
    n = 30_000
    a = np.full(n, 200.0)
    a[[7_777, 20_000, 29_999]] = 0.0                 # faults in different threads' parts
    for threads in (1, 2, 4):
        with pytest.raises(varnosk.EInvalidOp) as raised:
            varnosk.triangle(a, 180.0, 10.0, threads=threads)
        assert raised.value.position == 7_777
        with pytest.warns(varnosk.FaultWarning) as caught:
            c, _, _ = varnosk.triangle(a, 180.0, 10.0, threads=threads, errors="nan")
        assert (caught[0].message.count, caught[0].message.position) == (3, 7_777)
        assert np.flatnonzero(np.isnan(c)).tolist() == [7_777, 20_000, 29_999]
    grid = np.full((3, 4), "200", dtype=object)
    grid[2, 1] = "b"
    with pytest.raises(varnosk.EConvertError, match=r"\(at position \(2, 1\)\)"):
        varnosk.triangle(grid, 180, 10)
    series = pd.Series(["200", "x"], index=["first", "second"])
    with pytest.raises(varnosk.EConvertError) as raised:
        varnosk.triangle(series, 180, 10)
    assert raised.value.position == "second"
    assert str(raised.value) == "'x' is not a valid floating point value (at index 'second')"


def test_domain_errors_warn_with_the_box_text_count_and_first_position():
    # The arcsine's domain error lets the distance go on (NaN); the triangle then faults.
    lat = np.array([0.0, 6e17, 1.0, 7e17])
    with pytest.warns(varnosk.DomainWarning) as caught:
        distance, bearing = varnosk.gps(lat, 0.0, 0.0, 0.0)
    assert [(w.message.text, w.message.count, w.message.position) for w in caught] == \
        [("asin: DOMAIN error", 2, 1)]
    assert str(caught[0].message) == "asin: DOMAIN error in 2 elements, the first at position 1"
    assert np.isnan(distance[[1, 3]]).all() and varnosk.text(bearing[1]) == "180"
    # Raised: the warnings cover the elements up to the fault, then it raises.
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        with pytest.raises(varnosk.EInvalidOp):
            varnosk.triangle([200, 2.9, 2.9], [180, 3.3, 3.3], [10, 90, 90], threads=2)
    assert [(w.message.text, w.message.count) for w in caught] == [("asin: DOMAIN error", 1)]
    # Warnings made errors stop the call as the warning.
    with warnings.catch_warnings():
        warnings.simplefilter("error", varnosk.DomainWarning)
        with pytest.raises(varnosk.DomainWarning):
            varnosk.gps(6e17, 0, 0, 0)


def test_read_number_and_text_follow_the_entry_and_display_rules(no_warnings):
    texts = ["1E400", " 200 ", "-0", ".", "1e+", "1E-400", "22,5", "2.4703282292062328e-324"]
    values = varnosk.read_number(texts[1:6])
    assert bits(values).tolist() == bits([200.0, -0.0, 0.0, 1.0, 0.0]).tolist()
    assert varnosk.read_number("22,5", decimal=",") == 22.5
    assert varnosk.text([200, 1e-4, 1e-5, 1e15, 123456789012345678, 190.7878402833895,
                         float("nan"), float("-inf")]).tolist() == \
        ["200", "0.0001", "1E-5", "1E15", "1.23456789012346E17", "190.78784028339", "NAN",
         "-INF"]
    assert varnosk.text(0.5, decimal=",") == "0,5"
    assert varnosk.text(pd.Series([1.5], index=["x"], name="v")).tolist() == ["1.5"]
    with pytest.raises(varnosk.EOverflow):
        varnosk.read_number(texts)
    assert varnosk.text(varnosk.read_number(texts[-1:])).tolist() == ["4.94065645841247E-324"]
