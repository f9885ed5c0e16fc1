"""Varnosk's digits for arrays: great-circle distance, bearing and triangles over numpy arrays,
pandas columns and Dask.

    >>> import varnosk
    >>> distance, bearing = varnosk.gps("22.53458", "113.920587", "22.5246", "113.92195167")
    >>> varnosk.text(distance), varnosk.text(bearing)
    ('1119.7950070891', '172.801392194187')

Every result is the one the Varnosk window and varnosk-calc give for the same input, digit for
digit, on every processor: the computations follow fixed rounding points in 80-bit extended
arithmetic with correctly rounded functions of their own, not the platform's sin and cos.

Arguments may be scalars, sequences, numpy arrays (broadcast together as numpy broadcasts) or
pandas Series (the results are then Series with their index). float64 values are taken as they
are; texts (str, numpy str arrays, object arrays, pandas string columns) are read by the window's
number-entry rule, so they give the window's digits; other numbers are converted to float64 as
numpy converts them.

Missing values in, missing values out: an element with a NaN, None, pandas.NA or masked operand
gives NaN (masked) in each of its results, with no fault and no warning.

Faults are the window's, element by element. With errors="raise" (the default) the first element
that fails raises an Error subclass (EConvertError, EInvalidOp, EZeroDivide, EOverflow) with the
window's message and the element's position, and nothing is returned. With errors="coerce" a
failed element gives NaN in each of its results, and one FaultWarning says how many failed. A domain
error of asin or sqrt is a DomainWarning ("asin: DOMAIN error"); the computation goes on.

gps_ufunc and triangle_ufunc are the tools as numpy ufuncs on float64 (numpy's broadcasting,
casting, out= and where=, and its dispatch to masked arrays, Series and DataArrays); an element
that cannot be computed gives NaN and numpy's "invalid value encountered" warning.

The computation runs without the GIL, in its own floating-point environment, which it sets and
restores around each call; threads=N splits a large call across N threads (0: every core), with
the same results.
"""

from . import _dispatch, _varnosk
from ._arguments import Call as _Call
from ._arguments import check_choices as _check_choices
from ._errors import (DomainWarning, EConvertError, EExternal, EInvalidOp, EMathError,
                      EOverflow, Error, EZeroDivide, FaultWarning)
from ._frames import dask_frame, frame, frame_meta
from ._varnosk import gps_scalar as _gps_scalar
from ._varnosk import gps_ufunc, triangle_ufunc
from ._varnosk import triangle_scalar as _triangle_scalar

__version__ = _varnosk.__version__

__all__ = ["gps", "triangle", "gps_ufunc", "triangle_ufunc", "text", "read_number", "frame",
           "frame_meta", "dask_frame", "Error",
           "EConvertError", "EExternal", "EMathError", "EInvalidOp", "EZeroDivide", "EOverflow",
           "DomainWarning", "FaultWarning", "__version__"]


def _tool(name, arguments, errors, threads, decimal, nan_operands, out):
    table = _varnosk.TOOLS[name]
    threads = _check_choices(errors, threads, decimal, nan_operands=nan_operands)
    options = dict(errors=errors, threads=threads, decimal=decimal, nan_operands=nan_operands)
    wrapped = _dispatch.wrapped(name, arguments, len(table.results), options, out)
    if wrapped is not None:
        return wrapped
    call = _Call(name, arguments, table.operands)
    results, _ = call.run(errors, threads, decimal, stacklevel=3, nan_operands=nan_operands)
    shaped = tuple(call.shaped(result, result_name)
                   for result, result_name in zip(results, table.results))
    return shaped if out is None else _dispatch.filled(out, shaped, table.results)


def gps(lat1, lon1, lat2, lon2, *, errors="raise", threads=1, decimal=".",
        nan_operands="missing", out=None):
    """Great-circle distance and bearing from a start point to an end point.

    Parameters
    ----------
    lat1, lon1 : start point latitude and longitude, decimal degrees
    lat2, lon2 : end point latitude and longitude, decimal degrees
        Latitude grows northward, longitude eastward; nothing brings them into +-90 or +-180.
        Each a scalar, sequence, numpy array (float32 and integers widen to float64 as numpy
        widens them), masked array, pandas Series, xarray DataArray or dask array, of shapes
        that broadcast together; numbers (float64 taken as they are) or texts (read as the
        window reads them, or in degrees, minutes and seconds as varnosk-calc reads them:
        22°32'4.488"N, 22d32m4.488s, 22:32.0748). NaN, None and pandas.NA are missing values; bool, Decimal and
        Fraction are refused (pass str(x) to have a Decimal read as the window reads it).
    errors : "raise" or "coerce" ("nan" is the same)
        What a failing element does: raise its exception (nothing is returned), or give NaN
        in both results with one FaultWarning for the call.
    threads : int
        Threads to split the call across, 0 (every core) to 4 a core. The results are the same.
    decimal : "." or ","
        The decimal separator of texts.
    nan_operands : "missing" or "window"
        "missing": an element with a missing operand gives NaN in both results, with no fault
        and no warning, as numpy and pandas propagate NaN. "window": a NaN goes into the
        computation as any value would, with the window's domain errors and faults.
    out : a tuple of two float64 arrays of the broadcast shape, filled and returned

    Returns
    -------
    distance_m : the great-circle distance in metres: the haversine formula on a sphere of
        radius 6378137 m, degrees converted to radians with pi = 3.1415926, so it differs from
        pyproj's and geopy's from about the 8th significant digit (they use the ellipsoid or
        the full pi)
    bearing_deg : 0 to 360 degrees clockwise from north; not the great-circle initial azimuth
        but the direction on a flat map around the mean latitude: atan of the longitude
        difference, scaled by the cosine of the mean latitude, over the latitude difference.
        Equal latitudes give 90 whatever the longitudes (due west too); longitudes are not
        wrapped, so a pair across the 180th meridian is taken the long way round.
        float64 arrays of the broadcast shape (numpy scalars for scalar arguments, Series with
        the arguments' index, masked arrays with the union of the masks, DataArrays with their
        coordinates, lazy dask arrays).

    Raises
    ------
    EConvertError : a text that is not a number
    EOverflow : a text beyond the float64 range, an infinite operand (as the window's field of
        1E400); a bearing whose quotient leaves the range
    EInvalidOp : latitudes of about 5.16e17 degrees and beyond, where the cosine gives NaN
    RuntimeError : the system refused to start the threads asked for
    KeyboardInterrupt : Ctrl-C during the call; nothing is returned

    Exception messages are the window's without the final "." its error box adds.

    Warns
    -----
    DomainWarning : "asin: DOMAIN error" or "sqrt: DOMAIN error"; that distance is NaN
    FaultWarning : with errors="coerce", the elements that failed
    """
    if (out is None and threads == 1 and errors == "raise" and decimal == "."
            and nan_operands == "missing"):
        # Plain numbers with nothing to report need no arrays.
        results = _gps_scalar(lat1, lon1, lat2, lon2)
        if results is not None:
            return results
    return _tool("gps", (lat1, lon1, lat2, lon2), errors, threads, decimal, nan_operands, out)


def triangle(a, b, angle, *, errors="raise", threads=1, decimal=".", nan_operands="missing",
             out=None):
    """The third side and the two other angles of a triangle from two sides and the angle
    between them.

    Parameters
    ----------
    a, b : the two sides, in any one unit
    angle : the angle A between a and b, in degrees
        Each of the kinds gps takes (scalars, sequences, numpy and masked arrays, pandas
        Series, xarray DataArrays, dask arrays), of shapes that broadcast together; numbers
        (float64 taken as they are) or texts (read as the window reads them).
    errors, threads, decimal, nan_operands, out : as for gps

    Returns
    -------
    c : the side opposite A, in the unit of a and b
    angle_B : the angle opposite a, in degrees
    angle_C : the angle opposite b, in degrees
        float64 arrays of the broadcast shape, of the arguments' kind as for gps.

    Raises
    ------
    EConvertError : a text that is not a number
    EInvalidOp : a side of 0, a triangle of no area, a NaN reaching the obtuse-angle rule
    EOverflow : a value or a square beyond the float64 range, an infinite operand
    RuntimeError, KeyboardInterrupt : as for gps

    Warns
    -----
    DomainWarning : "asin: DOMAIN error" or "sqrt: DOMAIN error" (the triangle then fails)
    FaultWarning : with errors="coerce", the elements that failed
    """
    if (out is None and threads == 1 and errors == "raise" and decimal == "."
            and nan_operands == "missing"):
        results = _triangle_scalar(a, b, angle)
        if results is not None:
            return results
    return _tool("triangle", (a, b, angle), errors, threads, decimal, nan_operands, out)


def read_number(texts, *, errors="raise", threads=1, decimal="."):
    """Texts read as the window reads its fields and stored as float64.

    The number-entry rule: blanks (spaces only), an optional sign, digits with at most one
    decimal separator (at least a digit or the separator), an optional exponent ("E" or "e",
    an optional sign, digits), blanks. The value is the extended value of the text, then stored
    as a double. Numbers pass as float64.

    Raises EConvertError for a text outside the rule ("'1,5' is not a valid floating point
    value"), EOverflow for one beyond the float64 range ("1E400"); errors="coerce" gives NaN
    for them instead, with one FaultWarning.

    Returns float64 values of the argument's shape (a numpy scalar for a scalar, a Series with
    its index and name for a Series).
    """
    threads = _check_choices(errors, threads, decimal)
    call = _Call("read", (texts,), ("texts",))
    (values,), _ = call.run(errors, threads, decimal, stacklevel=2)
    return call.shaped(values, getattr(texts, "name", None))


def text(values, *, errors="raise", decimal="."):
    """The texts the window shows for numbers: 15 significant digits, "0", "NAN", "INF".

    Fixed notation for decimal exponents -3 to 15 ("0.0001", "1119.7950070891"), the exponent
    form otherwise ("1E-5", "1.23456789012346E17"). Texts among the values are read first, as
    read_number reads them.

    Returns a str for a scalar, a numpy str array of the argument's shape, or a Series of str
    with its index and name.
    """
    threads = _check_choices(errors, 1, decimal)
    call = _Call("read", (values,), ("values",))
    (numbers,) = call.operands
    if not (getattr(numbers, "dtype", None) == "float64"):
        (numbers,), _ = call.run(errors, threads, decimal, stacklevel=2)
    texts = _varnosk.display_texts(numbers, decimal)
    if call.index is not None:
        return call.shaped(texts.astype(object), getattr(values, "name", None))
    if texts.ndim == 0:
        return str(texts[()])
    return texts
