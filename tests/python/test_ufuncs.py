"""gps_ufunc and triangle_ufunc: the tools as real numpy ufuncs on float64, with numpy's own
broadcasting, casting, out=, where= and dispatch, and numpy's convention for invalid values."""

import warnings

import numpy as np
import pandas as pd
import pytest
import xarray as xr
from hypothesis import given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp

import varnosk
from conftest import GPS_CASES, TRIANGLE_CASES, bits, columns

UFUNCS = {"gps": (varnosk.gps_ufunc, varnosk.gps, GPS_CASES),
          "triangle": (varnosk.triangle_ufunc, varnosk.triangle, TRIANGLE_CASES)}


@pytest.mark.parametrize("tool", UFUNCS)
def test_a_real_ufunc_with_the_tools_digits(tool, no_warnings):
    ufunc, _, cases = UFUNCS[tool]
    operands, expected = columns(cases)
    assert isinstance(ufunc, np.ufunc)
    assert (ufunc.nin, ufunc.nout) == {"gps": (4, 2), "triangle": (3, 3)}[tool]
    assert ufunc.types == ["d" * ufunc.nin + "->" + "d" * ufunc.nout]
    results = ufunc(*(varnosk.read_number(o) for o in operands))
    assert [varnosk.text(r).tolist() for r in results] == expected


finite = st.floats(min_value=-400, max_value=400) | st.sampled_from([0.0, -0.0, 90.0, 5e-324])


@settings(max_examples=40, deadline=None)
@given(shapes=hnp.mutually_broadcastable_shapes(num_shapes=4, max_dims=3, max_side=3),
       data=st.data())
def test_numpy_broadcasting_gives_the_friendly_functions_bits(shapes, data):
    arrays = [data.draw(hnp.arrays(np.float64, shape, elements=finite | st.just(np.nan)))
              for shape in shapes.input_shapes]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        got = varnosk.gps_ufunc(*arrays)
        want = varnosk.gps(*arrays, errors="coerce")
    assert [bits(r).tolist() for r in got] == [bits(r).tolist() for r in want]


def test_out_where_and_float32_as_numpy_has_them(no_warnings):
    out = (np.full(3, -1.0), np.full(3, -1.0))
    returned = varnosk.gps_ufunc([0.0, 1.0, 2.0], 0, 1, 1, out=out, where=[True, False, True])
    assert all(r is o for r, o in zip(returned, out))
    assert out[0][1] == -1.0 and varnosk.text(out[0][0]) == "157425.534423158"
    # float32 widens exactly; a text is refused by numpy's casting, not read.
    narrow = varnosk.gps_ufunc(np.float32(22.5), 0, 0, 0)
    assert bits(narrow[0]) == bits(varnosk.gps_ufunc(float(np.float32(22.5)), 0, 0, 0)[0])
    with pytest.raises(TypeError):
        varnosk.gps_ufunc(np.array(["1"]), 0, 0, 0)


def test_other_kinds_come_back_in_their_kind(no_warnings):
    series = pd.Series([200.0, 3.0], index=["p", "q"])
    c, angle_B, _ = varnosk.triangle_ufunc(series, [180.0, 4.0], 10.0)
    assert isinstance(angle_B, pd.Series) and list(angle_B.index) == ["p", "q"]
    masked = np.ma.masked_array([200.0, 3.0], mask=[False, True])
    c, _, _ = varnosk.triangle_ufunc(masked, 180.0, 10.0)
    assert isinstance(c, np.ma.MaskedArray) and c.mask.tolist() == [False, True]
    grid = xr.DataArray([[200.0, 3.0]], dims=("x", "y"), coords={"y": [7, 8]})
    c, _, _ = varnosk.triangle_ufunc(grid, 180.0, 10.0)
    assert c.dims == ("x", "y") and c.coords["y"].values.tolist() == [7, 8]
    assert varnosk.text(float(c[0, 0])) == "38.650249457423"


def test_missing_is_quiet_and_a_fault_is_numpys_invalid_value():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        distance, bearing = varnosk.gps_ufunc([np.nan, 22.5], 113.9, 22.6, 113.9)
    assert np.isnan(distance[0]) and np.isnan(bearing[0]) and not np.isnan(distance[1])
    # An overflowing bearing, an infinity, a side of 0: NaN and numpy's warning.
    with pytest.warns(RuntimeWarning, match="invalid value encountered in gps_ufunc"):
        distance, _ = varnosk.gps_ufunc([1e-300, np.inf, 1.0], 0, [0, 0, 0], [1e10, 0, 0])
    assert np.isnan(distance[:2]).all() and varnosk.text(distance[2]) == "111319.488894368"
    with np.errstate(invalid="raise"):
        with pytest.raises(FloatingPointError):
            varnosk.triangle_ufunc(0.0, 180.0, 10.0)
    with np.errstate(invalid="ignore"):
        c, _, _ = varnosk.triangle_ufunc([0.0, 200.0], 180.0, 10.0)
    assert np.isnan(c[0]) and varnosk.text(c[1]) == "38.650249457423"
