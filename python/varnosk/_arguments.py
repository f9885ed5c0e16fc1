"""From a call's arguments to the compiled loop and back: operands, broadcasting, the pandas
index, masks, faults and domain errors."""

import decimal as _decimal
import fractions
import operator
import os
import sys
import warnings

import numpy as np

from . import _varnosk
from ._errors import ERROR_CLASSES, DomainWarning, FaultWarning

# "nan" is the first spelling of "coerce", kept for the callers that use it.
ERRORS = ("raise", "coerce", "nan")
POLICIES = {"raise": _varnosk.Policy.raise_, "coerce": _varnosk.Policy.nan,
            "nan": _varnosk.Policy.nan, "collect": _varnosk.Policy.collect}
NAN_OPERANDS = {"missing": _varnosk.NanOperands.missing, "window": _varnosk.NanOperands.window}
SEPARATORS = (".", ",")

# Types that float() takes but whose value it would change or make up: complex numbers and
# times; truth values, which are no coordinates or lengths; and exact numbers, which float()
# rounds once where the window's reading of their text rounds twice (pass str(x) for that).
_REFUSED = (np.complexfloating, np.datetime64, np.timedelta64, np.bool_, _decimal.Decimal,
            fractions.Fraction)

# How many threads a call may ask for, per core: more only adds their cost.
_THREADS_PER_CORE = 4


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
            pandas.api.types.is_numeric_dtype(dtype) and not pandas.api.types.is_bool_dtype(dtype)):
        # Nullable numbers (Int64, Float64): a missing value is NaN, as numpy has it.
        return series.to_numpy(dtype=np.float64, na_value=np.nan)
    return series.to_numpy()


def _as_array(value, name):
    """The argument as a numpy array, numbers as numbers and texts as texts."""
    if isinstance(value, (bool, np.bool_)):
        _refuse(name, f"{value!r} is a bool, neither a number nor a text")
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


def _absent():
    """The objects that stand for a missing value besides None."""
    pandas = _pandas()
    return (pandas.NA,) if pandas is not None else ()


def unmasked(value):
    """A masked array's values with its masked elements missing (NaN, or None among texts),
    and its mask; anything else as it is, with no mask."""
    if not isinstance(value, np.ma.MaskedArray):
        return value, None
    mask = np.ma.getmaskarray(value)
    data = np.ma.getdata(value)
    if not mask.any():
        return data, mask
    if data.dtype.kind in "fiu":
        return np.where(mask, np.nan, data.astype(np.float64)), mask
    objects = data.astype(object)
    objects[mask] = None
    return objects, mask


def operand(value, name):
    """What the compiled loop takes for one argument: a native float64 or str array, or an
    object array's texts and numbers taken out."""
    labels = value.index if _is_series(value) else None
    array = _as_array(value, name)
    kind = array.dtype.kind
    if kind == "f" and array.dtype.itemsize == 8:
        return array if array.dtype.isnative else array.astype(np.float64)
    if kind == "b":
        _refuse(name, "bool values are neither numbers nor texts")
    if kind in "fiu":
        # float32 and integers widen to float64 exactly, as numpy widens them.
        return array.astype(np.float64)
    if kind == "U":
        return array if array.dtype.isnative else array.astype(array.dtype.newbyteorder("="))
    if kind == "O":
        objects = array if array.flags.c_contiguous else array.copy(order="C")
        column, index, what, too_large = _varnosk.object_column(objects, _REFUSED, _absent())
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


def _cores():
    return len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (
        os.cpu_count() or 1)


def check_choices(errors, threads, decimal, error_choices=ERRORS, nan_operands="missing"):
    if errors not in error_choices:
        raise ValueError(f"errors must be one of {', '.join(map(repr, error_choices))}, "
                         f"not {errors!r}")
    if nan_operands not in NAN_OPERANDS:
        raise ValueError(f"nan_operands must be 'missing' or 'window', not {nan_operands!r}")
    if isinstance(threads, bool):
        raise TypeError("threads must be an int, not bool")
    try:
        threads = operator.index(threads)
    except TypeError:
        raise TypeError(f"threads must be an int, not {type(threads).__name__}") from None
    cores = _cores()
    most = _THREADS_PER_CORE * cores
    if not 0 <= threads <= most:
        raise ValueError(f"threads must be 0 (every core) to {most} ({_THREADS_PER_CORE} for "
                         f"each of the {cores} cores), not {threads}")
    if decimal not in SEPARATORS:
        raise ValueError(f"decimal must be '.' or ',', not {decimal!r}")
    return threads or cores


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
        unmasked_arguments = [unmasked(argument) for argument in arguments]
        masks = [mask for _, mask in unmasked_arguments if mask is not None]
        prepared = [operand(argument, name)
                    for (argument, _), name in zip(unmasked_arguments, names)]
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
        # A masked argument makes masked results: an element is masked where any of its
        # operands is.
        self.mask = None
        if masks:
            self.mask = np.zeros(self.shape, dtype=bool)
            for mask in masks:
                self.mask = self.mask | np.broadcast_to(mask, self.shape)

    def position(self, flat):
        """Where element `flat` (C order) stands, as users name it."""
        if self.index is not None:
            return self.index[flat]
        if len(self.shape) == 0:
            return None
        if len(self.shape) == 1:
            return int(flat)
        return tuple(int(k) for k in np.unravel_index(flat, self.shape))

    def run(self, policy, threads, decimal, stacklevel, warn_faults=None, nan_operands="missing",
            domain_rows=False):
        """Computes; raises the first fault (policy "raise") or warns of the failed elements
        (policy "coerce", or warn_faults with "collect"). Domain errors are warnings, or with
        domain_rows listed element by element in the report. Gives the result arrays and the
        report."""
        if warn_faults is None:
            warn_faults = policy in ("coerce", "nan")
        results, report = _varnosk.compute(self.kernel, self.operands, self.shape,
                                           POLICIES[policy], NAN_OPERANDS[nan_operands],
                                           threads, decimal, domain_rows)
        labelled = self.index is not None
        for tally in [] if domain_rows else report.domain_errors:
            warnings.warn(DomainWarning(tally.text, tally.elements, self.position(tally.first),
                                        labelled), stacklevel=stacklevel + 1)
        first = report.first_fault
        if first is not None:
            error = ERROR_CLASSES[first.error_class]
            if policy == "raise":
                raise error(first.message, self.position(first.index), labelled)
            if warn_faults:
                warnings.warn(FaultWarning(report.fault_count, self.position(first.index), error,
                                           first.message, labelled), stacklevel=stacklevel + 1)
        return results, report

    def shaped(self, array, name):
        """A result as the arguments ask for it: a Series with their index, an array, or a
        numpy scalar for scalar arguments."""
        if self.index is not None:
            return _pandas().Series(array, index=self.index, name=name, copy=False)
        if self.mask is not None:
            return np.ma.MaskedArray(array, mask=self.mask.copy())
        if array.ndim == 0:
            return array[()]
        return array
