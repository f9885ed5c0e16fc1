"""From a call's arguments to the compiled loop and back: operands, broadcasting, the pandas
index, faults and domain errors."""

import operator
import os
import sys
import warnings

import numpy as np

from . import _varnosk
from ._errors import ERROR_CLASSES, DomainWarning, FaultWarning

ERRORS = ("raise", "nan")
SEPARATORS = (".", ",")

# Types that float() takes but whose value it would change or make up.
_REFUSED = (np.complexfloating, np.datetime64, np.timedelta64)


def _pandas():
    """pandas if the caller has imported it; an argument from pandas means it has."""
    return sys.modules.get("pandas")


def _is_series(value):
    pandas = _pandas()
    return pandas is not None and isinstance(value, pandas.Series)


def _refuse(name, problem, error=TypeError):
    raise error(f"{name}: {problem}")


def _series_values(series):
    pandas = _pandas()
    dtype = series.dtype
    if isinstance(dtype, pandas.api.extensions.ExtensionDtype) and (
            pandas.api.types.is_numeric_dtype(dtype) or pandas.api.types.is_bool_dtype(dtype)):
        # Nullable numbers (Int64, Float64, boolean): a missing value is NaN, as numpy has it.
        return series.to_numpy(dtype=np.float64, na_value=np.nan)
    return series.to_numpy()


def _as_array(value, name):
    """The argument as a numpy array, numbers as numbers and texts as texts."""
    if value is None:
        _refuse(name, "None is not a number or a text")
    if isinstance(value, (bytes, bytearray, memoryview)):
        _refuse(name, "bytes are not texts; decode them first")
    pandas = _pandas()
    if pandas is not None and isinstance(value, pandas.DataFrame):
        _refuse(name, "a DataFrame; pass one of its columns, or use varnosk.frame")
    if _is_series(value):
        return _series_values(value)
    if isinstance(value, np.ndarray):
        return value
    array = np.asarray(value)
    if array.dtype.kind in "USO":
        # A sequence with texts in it: numpy would turn its numbers into texts.
        array = np.array(value, dtype=object)
    return array


def operand(value, name):
    """What the compiled loop takes for one argument: a native float64 or str array, or an
    object array's texts and numbers taken out."""
    labels = value.index if _is_series(value) else None
    array = _as_array(value, name)
    kind = array.dtype.kind
    if kind == "f" and array.dtype.itemsize == 8:
        return array if array.dtype.isnative else array.astype(np.float64)
    if kind in "fiub":
        return array.astype(np.float64)
    if kind == "U":
        return array if array.dtype.isnative else array.astype(array.dtype.newbyteorder("="))
    if kind == "O":
        objects = array if array.flags.c_contiguous else array.copy(order="C")
        column, index, what, too_large = _varnosk.object_column(objects, _REFUSED)
        if column is None:
            if labels is not None:
                position = f" at index {labels[index]!r}"
            elif objects.ndim == 0:
                position = ""
            elif objects.ndim == 1:
                position = f" at position {index}"
            else:
                where = tuple(int(k) for k in np.unravel_index(index, objects.shape))
                position = f" at position {where}"
            if too_large:
                _refuse(name, f"the element{position} is {what}", OverflowError)
            _refuse(name, f"the element{position} is {what}, neither a number nor a str")
        return column, objects.shape
    if kind == "S":
        _refuse(name, "bytes are not texts; decode them first (numpy: .astype(str))")
    _refuse(name, f"{array.dtype} values are neither numbers nor texts")


def check_choices(errors, threads, decimal, error_choices=ERRORS):
    if errors not in error_choices:
        raise ValueError(f"errors must be one of {', '.join(map(repr, error_choices))}, "
                         f"not {errors!r}")
    try:
        threads = operator.index(threads)
    except TypeError:
        raise TypeError(f"threads must be an int, not {type(threads).__name__}") from None
    if threads < 0:
        raise ValueError(f"threads must be 0 (every core) or more, not {threads}")
    if decimal not in SEPARATORS:
        raise ValueError(f"decimal must be '.' or ',', not {decimal!r}")
    if threads == 0:
        threads = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (
            os.cpu_count() or 1)
    return threads


class Call:
    """One call of the tools on arguments: its operands, shape, index and results."""

    def __init__(self, kernel, arguments, names):
        self.kernel = kernel
        self.index = None
        for argument, name in zip(arguments, names):
            if _is_series(argument):
                if self.index is None:
                    self.index = argument.index
                elif not self.index.equals(argument.index):
                    raise ValueError(f"{name}: its index differs from that of the other Series; "
                                     "align them first")
        prepared = [operand(argument, name) for argument, name in zip(arguments, names)]
        self.operands = [p[0] if isinstance(p, tuple) else p for p in prepared]
        shapes = [p[1] if isinstance(p, tuple) else p.shape for p in prepared]
        try:
            self.shape = np.broadcast_shapes(*shapes)
        except ValueError:
            described = ", ".join(f"{name} {shape}" for name, shape in zip(names, shapes))
            raise ValueError(f"the shapes do not broadcast together: {described}") from None
        if self.index is not None and self.shape != (len(self.index),):
            raise ValueError(f"the Series have {len(self.index)} elements and the result would "
                             f"have the shape {self.shape}")

    def position(self, flat):
        """Where element `flat` (C order) stands, as users name it."""
        if self.index is not None:
            return self.index[flat]
        if len(self.shape) == 0:
            return None
        if len(self.shape) == 1:
            return int(flat)
        return tuple(int(k) for k in np.unravel_index(flat, self.shape))

    def run(self, policy, threads, decimal, stacklevel, warn_faults=None):
        """Computes; raises the first fault (policy "raise") or warns of the failed elements
        (policy "nan", or warn_faults with "collect"). Gives the result arrays and the report."""
        if warn_faults is None:
            warn_faults = policy == "nan"
        results, report = _varnosk.compute(self.kernel, self.operands, self.shape, policy,
                                           threads, decimal)
        labelled = self.index is not None
        for text, count, first in report["domain_errors"]:
            warnings.warn(DomainWarning(text, count, self.position(first), labelled),
                          stacklevel=stacklevel + 1)
        first = report["first_fault"]
        if first is not None:
            index, class_name, message = first
            error = ERROR_CLASSES[class_name]
            if policy == "raise":
                raise error(message, self.position(index), labelled)
            if warn_faults:
                warnings.warn(FaultWarning(report["fault_count"], self.position(index), error,
                                           message, labelled), stacklevel=stacklevel + 1)
        return results, report

    def shaped(self, array, name):
        """A result as the arguments ask for it: a Series with their index, an array, or a
        numpy scalar for scalar arguments."""
        if self.index is not None:
            return _pandas().Series(array, index=self.index, name=name, copy=False)
        if array.ndim == 0:
            return array[()]
        return array
