# Signatures of the varnosk package for editors and type checkers; the docstrings are in
# __init__.py.
from typing import Any, Literal, Sequence, overload

import numpy as np
import numpy.typing as npt
import pandas as pd  # type: ignore[import]  # Debian's pandas has no stubs

_Errors = Literal["raise", "coerce", "nan"]
_NanOperands = Literal["missing", "window"]
_Decimal = Literal[".", ","]
# What frame(), dask_frame() and frame_meta() take.
_Tool = Literal["gps", "triangle"]
_FrameErrors = Literal["raise", "coerce", "nan", "column"]
_DomainErrors = Literal["warn", "column"]
# A float64 value or a text to read; sequences and arrays of them.
_Scalar = float | int | str | np.generic
_Values = _Scalar | Sequence[Any] | npt.NDArray[Any]

__version__: str

gps_ufunc: np.ufunc
triangle_ufunc: np.ufunc

class Error(Exception):
    message: str
    position: Any
    def __init__(self, message: str, position: Any = ..., labelled: bool = ...) -> None: ...

class EConvertError(Error, ValueError): ...
class EExternal(Error): ...
class EMathError(EExternal, ArithmeticError): ...
class EInvalidOp(EMathError): ...
class EZeroDivide(EMathError, ZeroDivisionError): ...
class EOverflow(EMathError, OverflowError): ...

class DomainWarning(RuntimeWarning):
    text: str
    count: int
    position: Any

class FaultWarning(RuntimeWarning):
    count: int
    position: Any
    error: type[Error]
    message: str

_Float64s = npt.NDArray[np.float64]

# Scalars first, then arrays, then Series: where pandas has no stubs a Series is Any, and an
# overload that took it first would match every call. A str is a sequence too, so the scalar
# overloads overlap the array ones: the first that matches is the one meant.
@overload
def gps(lat1: _Scalar, lon1: _Scalar, lat2: _Scalar, lon2: _Scalar, *, errors: _Errors = ...,  # type: ignore[misc]
        threads: int = ..., decimal: _Decimal = ..., nan_operands: _NanOperands = ...,
        out: None = ...) -> tuple[np.float64, np.float64]: ...
@overload
def gps(lat1: _Values, lon1: _Values, lat2: _Values, lon2: _Values, *, errors: _Errors = ...,
        threads: int = ..., decimal: _Decimal = ..., nan_operands: _NanOperands = ...,
        out: tuple[_Float64s, _Float64s] | None = ...) -> tuple[_Float64s, _Float64s]: ...
@overload
def gps(lat1: pd.Series, lon1: pd.Series | _Values, lat2: pd.Series | _Values,
        lon2: pd.Series | _Values, *, errors: _Errors = ..., threads: int = ...,
        decimal: _Decimal = ..., nan_operands: _NanOperands = ...,
        out: None = ...) -> tuple[pd.Series, pd.Series]: ...

@overload
def triangle(a: _Scalar, b: _Scalar, angle: _Scalar, *, errors: _Errors = ...,  # type: ignore[misc]
             threads: int = ..., decimal: _Decimal = ..., nan_operands: _NanOperands = ...,
             out: None = ...) -> tuple[np.float64, np.float64, np.float64]: ...
@overload
def triangle(a: _Values, b: _Values, angle: _Values, *, errors: _Errors = ...,
             threads: int = ..., decimal: _Decimal = ..., nan_operands: _NanOperands = ...,
             out: tuple[_Float64s, _Float64s, _Float64s] | None = ...
             ) -> tuple[_Float64s, _Float64s, _Float64s]: ...
@overload
def triangle(a: pd.Series, b: pd.Series | _Values, angle: pd.Series | _Values, *,
             errors: _Errors = ..., threads: int = ..., decimal: _Decimal = ...,
             nan_operands: _NanOperands = ...,
             out: None = ...) -> tuple[pd.Series, pd.Series, pd.Series]: ...

@overload
def read_number(texts: _Scalar, *, errors: _Errors = ..., threads: int = ...,  # type: ignore[misc]
                decimal: _Decimal = ...) -> np.float64: ...
@overload
def read_number(texts: _Values, *, errors: _Errors = ..., threads: int = ...,
                decimal: _Decimal = ...) -> _Float64s: ...
@overload
def read_number(texts: pd.Series, *, errors: _Errors = ..., threads: int = ...,
                decimal: _Decimal = ...) -> pd.Series: ...

@overload
def text(values: _Scalar, *, errors: _Errors = ..., decimal: _Decimal = ...) -> str: ...  # type: ignore[misc]
@overload
def text(values: _Values, *, errors: _Errors = ...,
         decimal: _Decimal = ...) -> npt.NDArray[np.str_]: ...
@overload
def text(values: pd.Series, *, errors: _Errors = ..., decimal: _Decimal = ...) -> pd.Series: ...

def frame(data: pd.DataFrame, tool: _Tool, columns: Sequence[Any] | dict[str, Any] | None = ...,
          *, errors: _FrameErrors = ..., texts: bool = ..., threads: int = ...,
          decimal: _Decimal = ..., nan_operands: _NanOperands = ...,
          domain_errors: _DomainErrors = ...) -> pd.DataFrame: ...

def dask_frame(points: Any, tool: _Tool, columns: Sequence[Any] | dict[str, Any] | None = ...,
               *, errors: _FrameErrors = ..., texts: bool = ..., threads: int = ...,
               decimal: _Decimal = ..., nan_operands: _NanOperands = ...,
               domain_errors: _DomainErrors = ...) -> Any: ...

def frame_meta(tool: _Tool, *, errors: _FrameErrors = ..., texts: bool = ...,
               domain_errors: _DomainErrors = ...) -> pd.DataFrame: ...
