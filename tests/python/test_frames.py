"""varnosk.frame: the tools over a DataFrame's columns, as Dask's map_partitions calls it."""

import numpy as np
import pandas as pd
import pytest

import varnosk
from conftest import GPS_CASES, columns


def points(rows, index=None):
    operands, _ = columns(rows)
    return pd.DataFrame(dict(zip(["lat1", "lon1", "lat2", "lon2"], operands)), index=index)


def test_results_have_the_csv_names_and_the_inputs_index(no_warnings):
    data = points(GPS_CASES, index=pd.RangeIndex(100, 100 + len(GPS_CASES)))
    result = varnosk.frame(data, "gps")
    assert list(result.columns) == ["distance_m", "bearing_deg"]
    assert result.index.equals(data.index)
    assert result.dtypes.tolist() == [np.float64, np.float64]
    texts = varnosk.frame(data, "gps", texts=True)
    assert [list(pair) for pair in texts.itertuples(index=False)] == \
        [list(case[1]) for case in GPS_CASES]
    # Named columns in another order of the frame, and other columns beside them.
    shuffled = data[["lon2", "lat2", "lon1", "lat1"]].assign(note="x")
    again = varnosk.frame(shuffled, "gps", ["lat1", "lon1", "lat2", "lon2"], texts=True)
    assert again.equals(texts)


def test_errors_column_names_each_failed_row_as_the_error_box_does(no_warnings):
    rows = [GPS_CASES[0], (("x", "0", "0", "0"), None), (("1e-300", "0", "0", "1e10"), None),
            GPS_CASES[1]]
    data = points([(r[0], ("", "")) for r in rows], index=list("abcd"))
    result = varnosk.frame(data, "gps", errors="column", texts=True)
    assert result["error"].tolist() == ["", "'x' is not a valid floating point value.",
                                        "Floating point overflow.", ""]
    assert result["distance_m"].tolist() == [GPS_CASES[0][1][0], None, None, GPS_CASES[1][1][0]]
    numbers = varnosk.frame(data, "gps", errors="column")
    assert np.isnan(numbers["bearing_deg"]["b"]) and numbers["error"]["c"] != ""
    with pytest.warns(varnosk.FaultWarning, match="2 elements failed"):
        nan_texts = varnosk.frame(data, "gps", errors="nan", texts=True)
    assert nan_texts["bearing_deg"].tolist()[1:3] == [None, None]
    with pytest.raises(varnosk.EConvertError, match="at index 'b'"):
        varnosk.frame(data, "gps")


def test_meta_matches_what_frame_gives():
    data = points(GPS_CASES[:2])
    for texts in (False, True):
        for errors in ("raise", "column"):
            meta = varnosk.frame_meta("gps", texts=texts, errors=errors)
            result = varnosk.frame(data, "gps", texts=texts, errors=errors)
            assert list(meta.columns) == list(result.columns)
            assert meta.dtypes.tolist() == result.dtypes.tolist()
    assert list(varnosk.frame_meta("triangle").columns) == ["c", "angle_B", "angle_C"]


def test_operands_are_taken_by_name_in_any_order_among_other_columns(no_warnings):
    # The columns in another order than the operands', with others around them.
    data = pd.DataFrame({"track": [7], "lon1": [113.920587], "time": [3.0], "lat1": [22.53458],
                         "lon2": [113.92195167], "lat2": [22.5246]})
    result = varnosk.frame(data, "gps", texts=True)
    assert result.iloc[0].tolist() == ["1119.7950070891", "172.801392194187"]
    # varnosk-calc's names, and a mapping for names of one's own.
    upper = data.rename(columns={"lat1": "LAT1", "lon1": "LON1", "lat2": "LAT2", "lon2": "LON2"})
    assert varnosk.frame(upper, "gps", texts=True).equals(result)
    own = data.rename(columns={"lat1": "start_lat", "lon2": "end_lon"})
    mapped = varnosk.frame(own, "gps", {"lat1": "start_lat", "lon2": "end_lon"}, texts=True)
    assert mapped.equals(result)
    sides = pd.DataFrame({"angle": ["10"], "b": ["180"], "a": ["200"]})
    assert varnosk.frame(sides, "triangle", texts=True).iloc[0].tolist() == \
        ["38.650249457423", "116.030345875717", "53.9696541242827"]


@pytest.mark.parametrize("data, columns, words", [
    (pd.DataFrame({"lat": [1.0], "lon": [2.0], "lat2": [0.0], "lon2": [0.0]}), None,
     "has no lat1, lon1 "),
    (pd.DataFrame({"lat1": [1.0], "lon1": [2.0], "lat2": [0.0], "lon2": [0.0]}),
     {"lat1": "start"}, "has no 'start' \\(for lat1\\)"),
    (pd.DataFrame({"lat1": [1.0]}), {"latitude": "lat1"}, "'latitude', which gps does not take"),
])
def test_a_frame_without_the_operands_is_refused_with_their_names(data, columns, words):
    with pytest.raises(ValueError, match=words):
        varnosk.frame(data, "gps", columns)
