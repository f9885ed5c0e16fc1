"""Missing data in, missing data out: a NaN, None, pandas.NA or masked operand makes every result
of its element NaN (masked), with no warning and no fault; infinities and the rules' faults stay
faults."""

import numpy as np
import pandas as pd
import pytest

import varnosk
from conftest import GPS_CASES, TRIANGLE_CASES, columns

def with_missing(values, position, form):
    """`values` (texts) with the element at `position` missing in `form`."""
    if form == "nan":
        numbers = np.array(values, dtype=float)
        numbers[position] = np.nan
        return numbers
    if form == "none":
        objects = np.array(values, dtype=object)
        objects[position] = None
        return objects
    if form == "pandas string":
        series = pd.Series(values, dtype="string")
        series[position] = pd.NA
        return series
    if form == "pandas Float64":
        series = pd.Series(np.array(values, dtype=float), dtype="Float64")
        series[position] = pd.NA
        return series
    raise AssertionError(form)


@pytest.mark.parametrize("form", ["nan", "none", "pandas string", "pandas Float64"])
@pytest.mark.parametrize("tool", ["gps", "triangle"])
def test_a_missing_operand_gives_nan_results_for_its_element_alone(tool, form, no_warnings):
    function, cases = {"gps": (varnosk.gps, GPS_CASES[:3]),
                       "triangle": (varnosk.triangle, TRIANGLE_CASES[:3])}[tool]
    operands, expected = columns(cases)
    for op in range(len(operands)):
        arguments = list(operands)
        arguments[op] = with_missing(operands[op], 1, form)
        results = function(*arguments)
        for result, texts in zip(results, expected):
            assert np.isnan(result[1])
            assert varnosk.text(np.asarray(result)[[0, 2]]).tolist() == [texts[0], texts[2]]


def test_the_first_missing_or_bad_operand_decides_in_reading_order(no_warnings):
    # lat1 is missing before lon1 is read: no fault. A bad lat1 is read before lon1 is missing.
    distance, bearing = varnosk.gps(np.nan, "x", 0, 0)
    assert np.isnan(distance) and np.isnan(bearing)
    with pytest.raises(varnosk.EConvertError, match="'x' is not a valid"):
        varnosk.gps("x", np.nan, 0, 0)


def test_a_shifted_track_gives_nan_for_its_first_leg(no_warnings):
    lat = pd.Series([22.53458, 22.5246, 22.5])
    lon = pd.Series([113.920587, 113.92195167, 113.9])
    distance, bearing = varnosk.gps(lat.shift(), lon.shift(), lat, lon)
    assert np.isnan(distance[0]) and np.isnan(bearing[0])
    assert varnosk.text(distance[1]) == "1119.7950070891"
    assert varnosk.text(bearing[1]) == "172.801392194187"


def test_masked_arrays_keep_their_mask_and_leave_masked_elements_uncomputed(no_warnings):
    lat1 = np.ma.masked_array([22.53458, 1e300, 0.0], mask=[False, True, False])
    lon2 = np.ma.masked_array(["113.92195167", "0", "x"], mask=[False, False, True])
    distance, bearing = varnosk.gps(lat1, 113.920587, 22.5246, lon2)
    for result in (distance, bearing):
        assert isinstance(result, np.ma.MaskedArray)
        assert result.mask.tolist() == [False, True, True]
    assert varnosk.text(distance.data[0]) == "1119.7950070891"
    # A mask that broadcasts: one masked row of a grid.
    grid = np.ma.masked_array([[0.0], [1.0]], mask=[[True], [False]])
    c, _, _ = varnosk.triangle(200, 180, grid + 10)
    assert c.shape == (2, 1) and c.mask.tolist() == [[True], [False]]


def test_infinities_and_the_rules_faults_stay_faults():
    with pytest.raises(varnosk.EOverflow, match=r"Floating point overflow \(at position 1\)"):
        varnosk.gps([0.0, np.inf], 0, 0, 0)
    with pytest.raises(varnosk.EOverflow):
        varnosk.triangle(200, -np.inf, 10)
    with pytest.warns(varnosk.FaultWarning, match="1 element failed"):
        c, _, _ = varnosk.triangle([200, 0, np.nan], 180, 10, errors="coerce")
    assert varnosk.text(c[0]) == "38.650249457423" and np.isnan(c[1:]).all()


def test_nan_operands_window_computes_with_the_nan():
    with pytest.warns(varnosk.DomainWarning, match="asin: DOMAIN error"):
        with pytest.raises(varnosk.EInvalidOp):
            varnosk.gps(np.nan, 0, 0, 0, nan_operands="window")
    with pytest.raises(ValueError, match="nan_operands must be 'missing' or 'window'"):
        varnosk.gps(0, 0, 0, 0, nan_operands="skip")


def test_a_frame_with_missing_cells_gives_nan_rows(no_warnings):
    operands, expected = columns(GPS_CASES[:3])
    data = pd.DataFrame(dict(zip(["lat1", "lon1", "lat2", "lon2"], operands)), dtype="string")
    data.loc[1, "lon2"] = pd.NA
    result = varnosk.frame(data, "gps", errors="column")
    assert np.isnan(result.loc[1, "distance_m"]) and result["error"].tolist() == ["", "", ""]
    assert varnosk.text(result["distance_m"][[0, 2]]).tolist() == [expected[0][0], expected[0][2]]
