"""The tools over a DataFrame's columns: what Dask's map_partitions calls on each partition."""

import sys

import numpy as np

from . import _varnosk
from ._arguments import Call, check_choices

ERROR_COLUMN = "error"
DOMAIN_COLUMN = "domain_error"


def tool_named(tool):
    """The compiled module's description of a tool: its operand and result names."""
    found = _varnosk.TOOLS.get(tool) if isinstance(tool, str) else None
    if found is None:
        raise ValueError(f"tool must be one of {', '.join(map(repr, _varnosk.TOOLS))}, "
                         f"not {tool!r}")
    return found


def _operand_columns(data, table, columns):
    """The column of each operand: named as the operand (lat1) or as varnosk-calc's usage line
    names it (LAT1), or as `columns` maps it (a dict from operand to column, or a sequence of
    columns in the operands' order)."""
    operands = table.operands
    if columns is not None and not isinstance(columns, dict):
        columns = list(columns)
        if len(columns) != len(operands):
            raise ValueError(f"{table.name} takes {len(operands)} columns "
                             f"({', '.join(operands)}), not {len(columns)}")
        columns = dict(zip(operands, columns))
    mapped = dict(columns or {})
    unknown = [name for name in mapped if name not in operands]
    if unknown:
        raise ValueError(f"columns= maps {', '.join(map(repr, unknown))}, which {table.name} "
                         f"does not take; its operands are {', '.join(operands)}")
    chosen, missing = [], []
    for operand, header in zip(operands, table.operand_headers):
        if operand in mapped:
            name = mapped[operand]
            if name not in data.columns:
                missing.append(f"{name!r} (for {operand})")
            chosen.append(name)
        elif operand in data.columns:
            chosen.append(operand)
        elif header in data.columns:
            chosen.append(header)
        else:
            missing.append(operand)
            chosen.append(None)
    if missing:
        raise ValueError(f"{table.name} takes the columns {', '.join(operands)}; the DataFrame "
                         f"has no {', '.join(missing)} (name other columns with columns=)")
    return chosen


def frame(data, tool, columns=None, *, errors="raise", texts=False, threads=1, decimal=".",
          nan_operands="missing", domain_errors="warn"):
    """The tool's results for each row of a DataFrame.

    Parameters
    ----------
    data : pandas.DataFrame
    tool : "gps" (lat1, lon1, lat2, lon2) or "triangle" (a, b, angle)
    columns : None takes each operand from the column of its name, in any order and among any
        other columns (varnosk-calc's names LAT1, LON1, LAT2, LON2, A, B, ANGLE as well); a dict
        maps operands to other columns ({"lat1": "start_lat"}); a sequence names the operand
        columns in the operands' order
    errors : "raise", "coerce" (or "nan") or "column"
        "column" adds a column "error" with the window's error-box text for each row that
        failed ("" for the others); the failed rows' results are NaN (None as texts).
    texts : give the results as the window's texts (str) instead of float64
    threads, decimal, nan_operands : as for varnosk.gps
    domain_errors : "warn" or "column"
        "warn": one DomainWarning for each text, with how many rows reported it. "column": a
        column "domain_error" (after the results, before "error") with the text of each row's
        domain errors ("" for the others, several joined by "; "), and no warning: where the
        rows are computed elsewhere (Dask's workers), the reports come back with them.

    Returns
    -------
    A DataFrame with the input's index and the columns distance_m, bearing_deg (gps) or
    c, angle_B, angle_C (triangle), then "domain_error" for domain_errors="column" and "error"
    for errors="column". For Dask:

        points.map_partitions(varnosk.frame, "gps", meta=varnosk.frame_meta("gps"))
    """
    pandas = sys.modules.get("pandas")
    if pandas is None or not isinstance(data, pandas.DataFrame):
        raise TypeError(f"data must be a pandas DataFrame, not {type(data).__name__}")
    table = tool_named(tool)
    threads = check_choices(errors, threads, decimal, ("raise", "coerce", "nan", "column"),
                            nan_operands)
    if domain_errors not in ("warn", "column"):
        raise ValueError(f"domain_errors must be 'warn' or 'column', not {domain_errors!r}")
    chosen = _operand_columns(data, table, columns)
    call = Call(table.name, [data[name] for name in chosen], [str(name) for name in chosen])
    # Failed rows must be known one by one for their texts and their error column.
    collect = errors == "column" or (texts and errors != "raise")
    results, report = call.run("collect" if collect else errors, threads, decimal, stacklevel=2,
                               warn_faults=errors in ("coerce", "nan"),
                               nan_operands=nan_operands,
                               domain_rows=domain_errors == "column")
    failed = np.fromiter((fault.index for fault in report.faults), dtype=np.intp,
                         count=len(report.faults))
    out = {}
    for name, values in zip(table.results, results):
        if texts:
            values = _varnosk.display_texts(values, decimal).astype(object)
            values[failed] = None
        out[name] = values
    if domain_errors == "column":
        reports = np.full(len(data), "", dtype=object)
        for row in report.domain_rows:
            reports[row.index] = (f"{reports[row.index]}; {row.message}" if reports[row.index]
                                  else row.message)
        out[DOMAIN_COLUMN] = reports
    if errors == "column":
        messages = np.full(len(data), "", dtype=object)
        messages[failed] = [fault.box_text for fault in report.faults]
        out[ERROR_COLUMN] = messages
    return pandas.DataFrame(out, index=data.index, copy=False)


def frame_meta(tool, *, errors="raise", texts=False, domain_errors="warn"):
    """An empty DataFrame with the columns and dtypes that frame() gives: the meta= of Dask's
    map_partitions."""
    import pandas

    columns = {name: pandas.Series(dtype=object if texts else np.float64)
               for name in tool_named(tool).results}
    if domain_errors == "column":
        columns[DOMAIN_COLUMN] = pandas.Series(dtype=object)
    if errors == "column":
        columns[ERROR_COLUMN] = pandas.Series(dtype=object)
    return pandas.DataFrame(columns)


def dask_frame(points, tool, columns=None, **options):
    """frame() over each partition of a dask DataFrame, its rows numbered as the files hold them.

    A dask DataFrame read from files numbers the rows of each partition from 0, so that a fault
    would name a row within its partition. Here the rows are counted first (one pass over the
    files), and each partition's index continues the one before: a fault names its row of the
    data, counted from 0 across the files in their order, and so does the result's index.
    The options are frame()'s; gives a lazy dask DataFrame.
    """
    import pandas

    lengths = points.map_partitions(len).compute()
    starts = np.concatenate([[0], np.cumsum(lengths)[:-1]]).astype(np.int64)

    def numbered(data, partition_info=None):
        start = int(starts[partition_info["number"]]) if partition_info else 0
        rows = pandas.RangeIndex(start, start + len(data))
        return frame(data.set_axis(rows, axis=0), tool, columns, **options)

    meta = frame_meta(tool, errors=options.get("errors", "raise"),
                      texts=options.get("texts", False),
                      domain_errors=options.get("domain_errors", "warn"))
    return points.map_partitions(numbered, meta=meta, align_dataframes=False)
