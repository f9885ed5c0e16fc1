"""Bad input gets a clear exception, never a crash or a silent wrong result; a table of cases
and properties drawn by hypothesis over shapes, values and forms."""

import decimal
import fractions
import warnings

import numpy as np
import pandas as pd
import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp

import varnosk
from conftest import bits

# (what, argument given as lat1 of gps, exception, words of its message)
BAD_ARGUMENTS = [
    ("bytes", b"22.5", TypeError, "bytes are not texts"),
    ("numpy bytes array", np.array([b"22.5"]), TypeError, "bytes are not texts"),
    ("bytes among texts", ["1", b"2"], TypeError, "position 1 is bytes"),
    ("True", True, TypeError, "lat1: True is a bool"),
    ("bool array", np.array([True, False]), TypeError, "bool values"),
    ("bool among texts", ["1", False], TypeError, "position 1 is bool"),
    ("Decimal", [decimal.Decimal("22.5")], TypeError, "position 0 is decimal.Decimal"),
    ("Fraction", [fractions.Fraction(1, 3)], TypeError, "position 0 is Fraction"),
    ("complex", [1 + 2j], TypeError, "complex"),
    ("complex array", np.array([1 + 2j]), TypeError, "complex128 values"),
    ("numpy complex scalar", np.array([np.complex64(1)], dtype=object), TypeError, "complex64"),
    ("dates", np.array(["2024-01-01"], dtype="datetime64[D]"), TypeError, "datetime64"),
    ("an object", [object()], TypeError, "position 0 is object"),
    ("an int beyond float64", [10**400], OverflowError, "beyond the float64 range"),
    ("a DataFrame", pd.DataFrame({"x": [1.0]}), TypeError, "a DataFrame"),
    ("a structured array", np.zeros(2, dtype=[("x", "f8")]), TypeError, "neither numbers"),
]


@pytest.mark.parametrize("what, argument, error, words",
                         BAD_ARGUMENTS, ids=[row[0] for row in BAD_ARGUMENTS])
def test_bad_arguments_raise_clearly(what, argument, error, words):
    with pytest.raises(error, match=words):
        varnosk.gps(argument, 0, 0, 0)


BAD_CALLS = [
    ("shapes that do not broadcast", lambda: varnosk.gps([1, 2, 3], [1, 2], 0, 0), ValueError,
     r"do not broadcast together: lat1 \(3,\), lon1 \(2,\)"),
    ("Series and a longer array", lambda: varnosk.gps(pd.Series([1.0]), [1, 2], 0, 0), ValueError,
     "the Series have 1 elements"),
    ("unknown errors", lambda: varnosk.gps(0, 0, 0, 0, errors="ignore"), ValueError, "errors"),
    ("negative threads", lambda: varnosk.gps(0, 0, 0, 0, threads=-1), ValueError, "threads"),
    ("threads not an int", lambda: varnosk.gps(0, 0, 0, 0, threads=1.5), TypeError, "threads"),
    ("a separator of no locale", lambda: varnosk.read_number("1", decimal=";"), ValueError,
     "decimal"),
    ("frame of an unknown tool", lambda: varnosk.frame(pd.DataFrame(), "sine"), ValueError,
     "tool"),
    ("frame without the columns", lambda: varnosk.frame(pd.DataFrame({"a": [1]}), "gps"),
     ValueError, "has no lat1, lon1, lat2, lon2"),
    ("frame of a dict", lambda: varnosk.frame({"a": [1]}, "gps"), TypeError, "DataFrame"),
]


@pytest.mark.parametrize("what, call, error, words", BAD_CALLS, ids=[row[0] for row in BAD_CALLS])
def test_bad_calls_raise_clearly(what, call, error, words):
    with pytest.raises(error, match=words):
        call()


def test_nan_and_infinities_go_as_the_core_takes_them_with_nan_operands_window():
    # The distance of NaN is a domain error and NaN; the bearing compares it and faults.
    with pytest.warns(varnosk.DomainWarning):
        with pytest.raises(varnosk.EInvalidOp):
            varnosk.gps(np.nan, 0, 0, 0, nan_operands="window")
    with pytest.warns(varnosk.DomainWarning):
        distance, bearing = varnosk.gps(0, np.nan, 0, 0, nan_operands="window")
    assert np.isnan(distance) and bearing == 90   # equal latitudes: no comparison is made
    # An infinity is no value the window can hold: its field of 1E400 overflows.
    with pytest.raises(varnosk.EOverflow, match="Floating point overflow"):
        varnosk.gps(0, np.inf, 0, 0, nan_operands="window")
    assert varnosk.text([np.inf, -np.inf, np.nan]).tolist() == ["INF", "-INF", "NAN"]


def scalar_outcome(function, operands):
    """One element through the scalar call: its results, or NaN for each where it faults."""
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            return [bits(r) for r in function(*operands)]
    except varnosk.Error:
        return None


float64s = st.floats(allow_nan=True, allow_infinity=True) | st.sampled_from(
    [0.0, -0.0, 5e-324, -1e-310, 90.0, 1e300, 6e17, 200.0, 180.0, 10.0])


def in_form(array, form):
    """The same values as float64, as the window's texts, as objects, or as a view with steps."""
    if form == "texts":
        return varnosk.text(array)
    if form == "objects":
        return array.astype(object)
    if form == "strided":
        padded = np.repeat(array[..., np.newaxis], 2, axis=-1)
        return padded[..., 0]
    return array


@settings(max_examples=60, deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(shapes=hnp.mutually_broadcastable_shapes(num_shapes=4, max_dims=3, max_side=3),
       data=st.data())
def test_broadcast_calls_give_each_element_its_scalar_call(shapes, data):
    arrays = [data.draw(hnp.arrays(np.float64, shape, elements=float64s))
              for shape in shapes.input_shapes]
    forms = [data.draw(st.sampled_from(["floats", "texts", "objects", "strided"]))
             for _ in arrays]
    # The display texts of NaN, infinities and the largest doubles (rounded up beyond the range)
    # do not read back: those stay numbers.
    forms = [form if form != "texts" or (np.abs(array) < 1e308).all() else "floats"
             for array, form in zip(arrays, forms)]
    threads = data.draw(st.sampled_from([1, 2]))
    operands = [in_form(array, form) for array, form in zip(arrays, forms)]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        results = varnosk.gps(*operands, errors="nan", threads=threads)
    assert [r.shape for r in results] == [shapes.result_shape] * 2
    # Each element as a scalar call on the values the operands stand for.
    values = [varnosk.read_number(o) if f == "texts" else a
              for o, a, f in zip(operands, arrays, forms)]
    for position in np.ndindex(*shapes.result_shape):
        scalars = [float(np.broadcast_to(v, shapes.result_shape)[position]) for v in values]
        expected = scalar_outcome(varnosk.gps, scalars)
        got = [bits(r[position]) for r in results]
        if expected is None:
            assert all(np.isnan(r[position]) for r in results)
        else:
            assert got == expected


@settings(max_examples=200, deadline=None)
@given(text=st.text(max_size=12) | st.from_regex(r"\A ?[+-]?[0-9]{0,4}[.,]?[0-9]{0,4}([eE][+-]?[0-9]{0,3})? ?\Z"))
def test_any_text_is_a_number_or_the_windows_conversion_error(text):
    try:
        value = varnosk.read_number(text)
    except varnosk.EConvertError as error:
        assert error.message == f"'{text}' is not a valid floating point value"
        return
    except varnosk.EOverflow:
        return
    assert isinstance(value, np.float64)
    # Only the entry rule's characters make a number: no other digits, marks or blanks.
    assert set(text) <= set(" +-.0123456789eE")
    assert bits(varnosk.read_number([text, text])).tolist() == [bits(value)] * 2
