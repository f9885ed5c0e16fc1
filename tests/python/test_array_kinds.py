"""The tools on other libraries' arrays as numpy's functions treat them: xarray keeps dimensions
and coordinates, dask stays lazy and chunked, out= fills the caller's arrays, float32 widens."""

import dask
import dask.array as da
import numpy as np
import pytest
import xarray as xr

import varnosk
from conftest import GPS_CASES, TRIANGLE_CASES, bits, columns


def gps_numbers():
    operands, expected = columns(GPS_CASES)
    return [varnosk.read_number(texts) for texts in operands], expected


def test_a_dataarray_keeps_its_dimensions_and_coordinates(no_warnings):
    (lat1, lon1, lat2, lon2), expected = gps_numbers()
    points = xr.DataArray(lat1, dims=("leg",), coords={"leg": np.arange(len(lat1)) * 10},
                          attrs={"units": "degrees"})
    distance, bearing = varnosk.gps(points, lon1, lat2, lon2)
    for result, texts in zip((distance, bearing), expected):
        assert isinstance(result, xr.DataArray) and result.dims == ("leg",)
        assert result.coords["leg"].values.tolist() == points.coords["leg"].values.tolist()
        assert varnosk.text(result.values).tolist() == texts
    # Two DataArrays of other dimensions broadcast by name, as xarray broadcasts.
    a = xr.DataArray([200.0, 100.0], dims=("a",))
    angle = xr.DataArray([10.0, 60.0, 4.0], dims=("angle",))
    c, _, _ = varnosk.triangle(a, 180, angle)
    assert c.dims == ("a", "angle") and c.shape == (2, 3)
    assert varnosk.text(c.values[0, 0]) == "38.650249457423"


def test_a_dask_array_stays_lazy_and_each_chunk_gives_the_same_bits(no_warnings):
    (lat1, lon1, lat2, lon2), _ = gps_numbers()
    eager = varnosk.gps(lat1, lon1, lat2, lon2)
    lazy = varnosk.gps(da.from_array(lat1, chunks=4), lon1, lat2, lon2, threads=2)
    assert all(isinstance(r, da.Array) and r.chunks == ((4, 4, 1),) for r in lazy)
    computed = dask.compute(*lazy, scheduler="threads")
    for got, want in zip(computed, eager):
        assert bits(got).tolist() == bits(want).tolist()
    # A fault comes when the chunk is computed.
    bad = varnosk.gps(da.from_array(np.array(["1", "x"]), chunks=1), 0, 0, 0)
    with pytest.raises(varnosk.EConvertError, match="'x' is not a valid"):
        bad[0].compute(scheduler="sync")
    # A DataArray over a dask array: both kinds kept.
    wrapped = varnosk.gps(xr.DataArray(da.from_array(lat1, chunks=3), dims=("leg",)), lon1,
                          lat2, lon2)
    assert isinstance(wrapped[0].data, da.Array)
    assert bits(wrapped[1].values).tolist() == bits(eager[1]).tolist()


def test_out_fills_the_callers_arrays_and_returns_them(no_warnings):
    operands, expected = columns(TRIANGLE_CASES)
    out = tuple(np.full(len(TRIANGLE_CASES), -1.0) for _ in range(3))
    returned = varnosk.triangle(*operands, out=out)
    assert all(r is o for r, o in zip(returned, out))
    assert [varnosk.text(o).tolist() for o in out] == expected
    with pytest.raises(ValueError, match=r"out: c has the shape \(2,\)"):
        varnosk.triangle(*operands, out=(np.empty(2), np.empty(2), np.empty(2)))
    with pytest.raises(TypeError, match="out must be a tuple of 3 arrays"):
        varnosk.triangle(*operands, out=out[:2])


def test_float32_widens_exactly_as_numpy_widens_it(no_warnings):
    lat = np.array([22.53458, 45.1], dtype=np.float32)
    narrow = varnosk.gps(lat, 113.920587, 22.5246, 113.92195167)
    wide = varnosk.gps(lat.astype(np.float64), 113.920587, 22.5246, 113.92195167)
    assert [bits(r).tolist() for r in narrow] == [bits(r).tolist() for r in wide]
    # Widening keeps float32's value, which is not the text's: the digits differ from "22.53458".
    assert varnosk.text(narrow[0][0]) != "1119.7950070891"
