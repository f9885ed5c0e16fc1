"""The tools on the array kinds of other libraries, as numpy's functions treat them: an xarray
DataArray keeps its dimensions and coordinates (through xarray.apply_ufunc), a dask array stays
lazy and chunked (through dask.array.apply_gufunc, each chunk computed by the module); and
results written into arrays of the caller's (out=)."""

import sys

import numpy as np


def _is_instance(value, module, kind):
    loaded = sys.modules.get(module)
    return loaded is not None and isinstance(value, getattr(loaded, kind))


def wrapped(name, arguments, result_count, options, out):
    """The tool over DataArrays or dask arrays among `arguments`; None when there are none."""
    from . import gps, triangle
    function = {"gps": gps, "triangle": triangle}[name]

    def on_arrays(*blocks):
        return function(*blocks, **options)

    if any(_is_instance(a, "xarray", "DataArray") for a in arguments):
        if out is not None:
            raise TypeError("out= takes numpy arrays; an xarray DataArray gives its own results")
        xarray = sys.modules["xarray"]
        # dask="allowed": a DataArray over a dask array comes back here and stays lazy.
        return xarray.apply_ufunc(on_arrays, *arguments, output_core_dims=[[]] * result_count,
                                  dask="allowed")
    if any(_is_instance(a, "dask.array", "Array") for a in arguments):
        if out is not None:
            raise TypeError("out= takes numpy arrays; a dask array gives its own results")
        dask_array = sys.modules["dask.array"]
        arguments = _chunked_alike(dask_array, arguments)
        signature = ",".join(["()"] * len(arguments)) + "->" + ",".join(["()"] * result_count)
        return tuple(dask_array.apply_gufunc(on_arrays, signature, *arguments,
                                             output_dtypes=[np.float64] * result_count))
    return None


def _chunked_alike(dask_array, arguments):
    """The arguments as dask arrays of the broadcast shape, chunked as the first dask array
    among them is: apply_gufunc takes no arguments of other chunks."""
    lazy = [dask_array.asarray(a) if not isinstance(a, dask_array.Array) else a
            for a in arguments]
    lazy = dask_array.broadcast_arrays(*lazy)
    first = next(b for a, b in zip(arguments, lazy) if isinstance(a, dask_array.Array))
    return [b.rechunk(first.chunks) for b in lazy]


def filled(out, results, names):
    """`results` written into the arrays of `out`, one for each, which are returned."""
    if not isinstance(out, tuple) or len(out) != len(results):
        raise TypeError(f"out must be a tuple of {len(results)} arrays "
                        f"({', '.join(names)}), not {type(out).__name__}")
    for target, result, name in zip(out, results, names):
        if not isinstance(target, np.ndarray) or target.dtype != np.float64:
            raise TypeError(f"out: {name} must be a float64 numpy array")
        if target.shape != np.shape(result):
            raise ValueError(f"out: {name} has the shape {target.shape}, the results "
                             f"{np.shape(result)}")
        if isinstance(target, np.ma.MaskedArray):
            target[...] = result
        else:
            np.copyto(target, np.ma.getdata(result))
    return out
