"""The tools over a DataFrame's columns: what Dask's map_partitions calls on each partition."""

import sys

import numpy as np

from . import _varnosk
from ._arguments import Call, check_choices

# The result columns, as varnosk-calc's CSV header names them.
RESULT_NAMES = {"gps": ("distance_m", "bearing_deg"), "triangle": ("c", "angle_B", "angle_C"),
                "read": (None,)}
OPERAND_COUNTS = {"gps": 4, "triangle": 3}
ERROR_COLUMN = "error"


def _tool_name(tool):
    if tool not in OPERAND_COUNTS:
        raise ValueError(f"tool must be 'gps' or 'triangle', not {tool!r}")
    return tool


def frame(data, tool, columns=None, *, errors="raise", texts=False, threads=1, decimal="."):
    """The tool's results for each row of a DataFrame.

    Parameters
    ----------
    data : pandas.DataFrame
    tool : "gps" (lat1, lon1, lat2, lon2) or "triangle" (a, b, angle)
    columns : the names of the operand columns in that order; None takes the DataFrame's own
        columns when it has exactly as many
    errors : "raise", "nan" or "column"
        "column" adds a column "error" with the window's error-box text for each row that
        failed ("" for the others); the failed rows' results are NaN (None as texts).
    texts : give the results as the window's texts (str) instead of float64
    threads, decimal : as for varnosk.gps

    Returns
    -------
    A DataFrame with the input's index and the columns distance_m, bearing_deg (gps) or
    c, angle_B, angle_C (triangle), then "error" for errors="column". For Dask:

        points.map_partitions(varnosk.frame, "gps", meta=varnosk.frame_meta("gps"))
    """
    pandas = sys.modules.get("pandas")
    if pandas is None or not isinstance(data, pandas.DataFrame):
        raise TypeError(f"data must be a pandas DataFrame, not {type(data).__name__}")
    tool = _tool_name(tool)
    threads = check_choices(errors, threads, decimal, ("raise", "nan", "column"))
    wanted = OPERAND_COUNTS[tool]
    if columns is None:
        if len(data.columns) != wanted:
            raise ValueError(f"{tool} takes {wanted} columns and the DataFrame has "
                             f"{len(data.columns)}: name them with columns=")
        columns = list(data.columns)
    elif len(columns) != wanted:
        raise ValueError(f"{tool} takes {wanted} columns, not {len(columns)}")
    missing = [name for name in columns if name not in data.columns]
    if missing:
        raise KeyError(f"no such columns: {missing}")
    call = Call(tool, [data[name] for name in columns], [str(name) for name in columns])
    # Failed rows must be known one by one for their texts and their error column.
    collect = errors == "column" or (texts and errors == "nan")
    results, report = call.run("collect" if collect else errors, threads, decimal, stacklevel=2,
                               warn_faults=errors == "nan")
    failed = np.fromiter((fault[0] for fault in report["faults"]), dtype=np.intp,
                         count=len(report["faults"]))
    out = {}
    for name, values in zip(RESULT_NAMES[tool], results):
        if texts:
            values = _varnosk.display_texts(values, decimal).astype(object)
            values[failed] = None
        out[name] = values
    if errors == "column":
        messages = np.full(len(data), "", dtype=object)
        messages[failed] = [fault[2] for fault in report["faults"]]
        out[ERROR_COLUMN] = messages
    return pandas.DataFrame(out, index=data.index, copy=False)


def frame_meta(tool, *, errors="raise", texts=False):
    """An empty DataFrame with the columns and dtypes that frame() gives: the meta= of Dask's
    map_partitions."""
    import pandas

    columns = {name: pandas.Series(dtype=object if texts else np.float64)
               for name in RESULT_NAMES[_tool_name(tool)]}
    if errors == "column":
        columns[ERROR_COLUMN] = pandas.Series(dtype=object)
    return pandas.DataFrame(columns)
