"""gps and triangle: the window's digits for every kind of argument, broadcasting, pandas."""

import numpy as np
import pandas as pd
import pytest

import varnosk
from conftest import TOOLS, bits, columns


def as_pandas_strings(texts):
    return pd.Series(texts, dtype="string", index=[f"r{k}" for k in range(len(texts))])


# One argument in each of the forms a user passes texts in.
TEXT_FORMS = {
    "list of str": list,
    "tuple of str": tuple,
    "numpy str array": np.array,
    "numpy big-endian str array": lambda t: np.array(t).astype(np.array(t).dtype.newbyteorder(">")),
    "object array": lambda t: np.array(t, dtype=object),
    "object Series": lambda t: pd.Series(t, dtype=object, index=[f"r{k}" for k in range(len(t))]),
    "pandas string Series": as_pandas_strings,
}


@pytest.mark.parametrize("tool", TOOLS)
@pytest.mark.parametrize("form", TEXT_FORMS)
def test_texts_give_the_windows_texts(tool, form, no_warnings):
    function, cases = TOOLS[tool]
    operands, expected = columns(cases)
    results = function(*(TEXT_FORMS[form](texts) for texts in operands))
    assert [list(varnosk.text(result)) for result in results] == expected


@pytest.mark.parametrize("tool", TOOLS)
def test_doubles_are_the_stored_values_of_the_texts(tool, no_warnings):
    function, cases = TOOLS[tool]
    operands, expected = columns(cases)
    from_texts = function(*operands)
    doubles = [varnosk.read_number(texts) for texts in operands]
    from_doubles = function(*doubles)
    for left, right in zip(from_texts, from_doubles):
        assert (bits(left) == bits(right)).all()
    # One at a time, as Python floats: numpy scalars come back.
    for k, case in enumerate(cases):
        single = function(*(float(d[k]) for d in doubles))
        assert all(isinstance(r, np.float64) for r in single)
        assert [varnosk.text(r) for r in single] == list(case[1])


def test_other_numbers_convert_as_numpy_converts_them(no_warnings):
    a, b, angle = np.array([200, 3]), np.array([180, 4], dtype=np.uint16), np.float32(90)
    expected = varnosk.triangle(a.astype(float), b.astype(float), float(np.float32(90)))
    for got, want in zip(varnosk.triangle(a, b, angle), expected):
        assert (bits(got) == bits(want)).all()
    big_endian = np.array([22.53458, 22.5246], dtype=">f8")
    distance, _ = varnosk.gps(big_endian, 113.920587, big_endian[::-1], 113.92195167)
    assert list(varnosk.text(distance)) == ["1119.7950070891", "1119.7950070891"]
    # Mixed sequences keep their numbers as numbers: 0.1 is not read from a text of it.
    mixed = varnosk.read_number([0.1, "0.1", 10**20])
    assert list(mixed) == [0.1, 0.1, 1e20]


def test_arguments_broadcast_as_numpy_broadcasts(no_warnings):
    lat1 = np.array([[0.0], [1.0], [2.0]])          # (3, 1)
    lon2 = np.array(["0", "1", "2", "3"])          # (4,)
    distance, bearing = varnosk.gps(lat1, 0.0, 5.0, lon2)
    assert distance.shape == bearing.shape == (3, 4)
    for i in range(3):
        for j in range(4):
            d, b = varnosk.gps(lat1[i, 0], 0.0, 5.0, float(j))
            assert bits(distance[i, j]) == bits(d) and bits(bearing[i, j]) == bits(b)
    # A view with steps and a transposed array are read in place, element by element.
    grid = np.arange(1, 25, dtype=np.float64).reshape(4, 6)
    c, _, _ = varnosk.triangle(grid[:, ::2], grid.T[::2, :].T, 10.0)
    want, _, _ = varnosk.triangle(np.ascontiguousarray(grid[:, ::2]),
                                  np.ascontiguousarray(grid.T[::2, :].T), 10.0)
    assert (bits(c) == bits(want)).all()


def test_empty_and_zero_dimensional_arguments(no_warnings):
    empty = varnosk.gps(np.array([]), [], np.empty(0), 1.0)
    assert [r.shape for r in empty] == [(0,), (0,)]
    assert varnosk.text(np.empty((0, 3))).shape == (0, 3)
    assert varnosk.text(varnosk.triangle(np.array(200.0), np.array("180"), 10)[0]) == \
        "38.650249457423"
    frame = varnosk.frame(pd.DataFrame({"a": [], "b": [], "angle": []}, dtype=str), "triangle")
    assert list(frame.columns) == ["c", "angle_B", "angle_C"] and len(frame) == 0


def test_series_keep_their_index_and_get_the_csv_names(no_warnings):
    index = pd.Index([10, 20, 30], name="row")
    lat = pd.Series(["0", "1", "2"], index=index)
    distance, bearing = varnosk.gps(lat, 0, 1, 1)
    assert distance.name == "distance_m" and bearing.name == "bearing_deg"
    assert distance.index.equals(index)
    c, b, a = varnosk.triangle(pd.Series([200.0, 3.0], index=["p", "q"]), 180, 10)
    assert [s.name for s in (c, b, a)] == ["c", "angle_B", "angle_C"]
    assert list(c.index) == ["p", "q"]
    with pytest.raises(ValueError, match="index differs"):
        varnosk.gps(lat, pd.Series([1, 2, 3]), 0, 0)


def test_threads_give_the_same_results_in_any_order(no_warnings):
    rng = np.random.default_rng(5)
    n = 40_000
    lat = rng.uniform(-90, 90, n)
    lon = rng.uniform(-180, 180, n)
    texts = varnosk.text(lon)
    one = varnosk.gps(lat, texts, lat[::-1], lon[::-1])
    for threads in (2, 3, 0):
        many = varnosk.gps(lat, texts, lat[::-1], lon[::-1], threads=threads)
        for left, right in zip(one, many):
            assert (bits(left) == bits(right)).all()


def test_float64_arguments_are_read_in_place(no_warnings):
    # What the call allocates, as numpy reports its memory to tracemalloc: the results, and no
    # copy of an argument, broadcast or taken with steps or from a Series.
    import tracemalloc
    n = 500_000
    lat = np.linspace(-60, 60, 2 * n)[::2]
    series = pd.Series(np.linspace(0, 1, n))
    row = np.linspace(10, 11, n)[np.newaxis, :]
    tracemalloc.start()
    try:
        varnosk.gps(lat, series.to_numpy(), row, 1.0)
        _, peak = tracemalloc.get_traced_memory()
    finally:
        tracemalloc.stop()
    results = 2 * n * 8
    assert results <= peak < results + n * 8 // 2


def test_python_threads_compute_side_by_side(no_warnings):
    from concurrent.futures import ThreadPoolExecutor
    rng = np.random.default_rng(9)
    parts = [rng.uniform(-80, 80, (4, 20_000)) for _ in range(4)]
    alone = [varnosk.gps(*part) for part in parts]
    with ThreadPoolExecutor(4) as pool:
        together = list(pool.map(lambda part: varnosk.gps(*part), parts))
    for one, other in zip(alone, together):
        assert all((bits(a) == bits(b)).all() for a, b in zip(one, other))


def test_coordinates_in_degrees_minutes_and_seconds_read_as_varnosk_calc_reads_them(no_warnings):
    # The default points written in three forms: the same digits as in decimal degrees.
    distance, bearing = varnosk.gps(["22°32'4.488\"N", "22d32m4.488s"], "113d55m14.1132s",
                                    "22:31.476", "113.92195167")
    assert varnosk.text(distance).tolist() == ["1119.7950070891"] * 2
    assert varnosk.text(bearing).tolist() == ["172.801392194187"] * 2
    with pytest.raises(varnosk.EConvertError, match="minutes must be below 60"):
        varnosk.gps("22°61'", 0, 0, 0)
    with pytest.raises(varnosk.EConvertError, match="'1N' is not a valid floating point value"):
        varnosk.frame(pd.DataFrame({"a": ["1N"], "b": ["1"], "angle": ["10"]}), "triangle")
    with pytest.raises(varnosk.EConvertError):
        varnosk.gps(0, "22N", 0, 0)    # a latitude's hemisphere on a longitude


@pytest.mark.parametrize("tool, operands", [
    ("gps", (22.53458, 113.920587, 22.5246, 113.92195167)), ("gps", (0, 0, 1, 1)),
    ("gps", (float("nan"), 0.0, 1.0, 1.0)), ("triangle", (200.0, 180, 10.0)),
    ("triangle", (1e-100, 1e-100, 10.0))])
def test_calls_on_plain_numbers_give_the_arrays_bits_as_numpy_scalars(tool, operands, no_warnings):
    function = getattr(varnosk, tool)
    scalars = function(*operands)
    arrays = function(*(np.array([value], dtype=np.float64) for value in operands))
    assert all(type(value) is np.float64 for value in scalars)
    assert [bits(value) for value in scalars] == [bits(array[0]) for array in arrays]


def test_plain_numbers_that_fault_or_warn_do_so_as_arrays_do():
    with pytest.warns(varnosk.DomainWarning, match="asin: DOMAIN error"):
        varnosk.triangle(2.9, 3.3, 90.0, errors="coerce")
    with pytest.raises(varnosk.EInvalidOp):
        varnosk.triangle(0.0, 180.0, 10.0)
    with pytest.raises(varnosk.EOverflow):
        varnosk.gps(float("inf"), 0.0, 0.0, 0.0)
    with pytest.raises(ValueError, match="errors must be one of"):
        varnosk.gps(1.0, 0.0, 0.0, 0.0, errors="ignore")
    with pytest.raises(TypeError, match="True is a bool"):
        varnosk.gps(True, 0.0, 0.0, 0.0)
