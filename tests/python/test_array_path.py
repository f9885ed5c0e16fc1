"""Runs of float64 elements go through the library's array calls: the friendly functions' loop
and the ufuncs' inner loops give the element loop's bits, faults, missing values and domain-error
reports, with awkward elements at every position of a run, and the array calls are really
taken (the module counts the elements it hands them)."""

import warnings

import numpy as np
import pytest

import varnosk
from varnosk import _varnosk
from conftest import bits

NAN = float("nan")
INF = float("inf")

# Elements the tools fault on, report a domain error for, or find missing, beside ordinary
# hard ones (the worked examples' exact digits, zeros, poles, antimeridian, subnormals).
AWKWARD = {
    "gps": [
        (22.53458, 113.920587, 22.5246, 113.92195167),
        (0.0, 0.0, 0.0, 180.0),
        (0.0, 0.0, 1.0, -1e-16),
        (90.0, 0.0, 89.0, 90.0),
        (0.0, 179.5, 1.0, -179.5),
        (22.5, 113.9, 22.5, 113.9),
        (6e17, 0.0, 0.0, 0.0),            # asin: DOMAIN error, the distance NaN
        (7e17, 0.0, 1.0, 0.0),            # the same
        (1e-300, 0.0, 0.0, 1e10),         # EOverflow from the bearing
        (2e18, 0.0, 0.0, 0.0),            # EInvalidOp
        (NAN, 1.0, 2.0, 3.0),             # missing
        (1.0, 2.0, 3.0, NAN),             # missing
        (INF, 1.0, 2.0, 3.0),             # EOverflow before the tool
        (1.0, NAN, -INF, 3.0),            # missing: the NaN comes first
        (5e-324, -0.0, 0.0, 5e-324),
    ],
    "triangle": [
        (200.0, 180.0, 10.0),
        (100.0, 99.7, 4.0),
        (1e-100, 1e-100, 10.0),
        (-200.0, 180.0, 10.0),
        (200.0, 180.0, 0.0),
        (3.0, 4.0, 90.0),
        (0.0, 180.0, 10.0),               # EInvalidOp
        (2.9, 3.3, 90.0),                 # asin: DOMAIN error, then EInvalidOp
        (1e78, 1e78, 10.0),               # EOverflow
        (150.0, 150.0, 0.0),
        (NAN, 1.0, 1.0),                  # missing
        (1.0, INF, 1.0),                  # EOverflow before the tool
        (5e-324, 5e-324, 10.0),
    ],
}

# An element of AWKWARD that faults in the tool, for each tool.
FIRST_FAULTS = {"gps": [(2e18, 0.0, 0.0, 0.0)], "triangle": [(0.0, 180.0, 10.0)]}

# Longer than one array call (4096 elements) and than numpy's buffer (8192): runs end and begin
# between the awkward elements. 23 is prime to 8 and to 4096, so each awkward element falls at
# every lane of every block.
LENGTH = 3 * 4096 + 123
SPACING = 23


def operands(tool, seed=5, awkward_from=0):
    """Ordinary random elements with the awkward ones at every SPACING-th place from
    `awkward_from` on, cycling."""
    random = np.random.default_rng(seed)
    awkward = AWKWARD[tool]
    if tool == "gps":
        columns = [random.uniform(-90, 90, LENGTH), random.uniform(-180, 180, LENGTH)]
        columns += [columns[0] + random.uniform(-1, 1, LENGTH),
                    columns[1] + random.uniform(-1, 1, LENGTH)]
    else:
        columns = [random.uniform(0.01, 1000, LENGTH), random.uniform(0.01, 1000, LENGTH),
                   random.uniform(0.001, 179.999, LENGTH)]
    for k, place in enumerate(range(awkward_from, LENGTH, SPACING)):
        for column, value in zip(columns, awkward[k % len(awkward)]):
            column[place] = value
    return columns


def ready(columns, nan_operands):
    """Where an element goes into an array call: no operand missing or infinite."""
    usable = [np.isfinite(c) | (np.isnan(c) if nan_operands == "window" else False)
              for c in columns]
    return np.logical_and.reduce(usable)


def run(tool, columns, policy, nan_operands="missing", threads=1, array_calls=True):
    """The module's loop on the columns, and how many elements it handed to array calls."""
    shape = np.broadcast_shapes(*(np.shape(c) for c in columns))
    before = _varnosk.array_call_elements()
    results, report = _varnosk.compute(
        tool, list(columns), list(shape), getattr(_varnosk.Policy, policy),
        getattr(_varnosk.NanOperands, nan_operands), threads, ".", True, array_calls)
    return results, report, _varnosk.array_call_elements() - before


def described(report):
    fault = lambda f: (f.index, f.error_class, f.message)  # noqa: E731
    return dict(
        faults=(report.fault_count, report.missing_count,
                report.first_fault and fault(report.first_fault),
                [fault(f) for f in report.faults]),
        domain=[(t.text, t.elements, t.first) for t in report.domain_errors],
        rows=[fault(f) for f in report.domain_rows])


def assert_same(got, expected):
    (got_results, got_report), (results, report) = got, expected
    for mine, theirs in zip(got_results, results):
        assert bits(mine).tolist() == bits(theirs).tolist()
    assert described(got_report) == described(report)


@pytest.mark.parametrize("tool", ["gps", "triangle"])
@pytest.mark.parametrize("policy, nan_operands, threads",
                         [("collect", "missing", 1), ("nan", "window", 1),
                          ("collect", "missing", 3), ("collect", "window", 2)])
def test_array_calls_give_the_element_loops_results_and_reports(tool, policy, nan_operands,
                                                                 threads):
    columns = operands(tool)
    results, report, handed = run(tool, columns, policy, nan_operands, threads)
    expected_results, expected_report, alone = run(tool, columns, policy, nan_operands, threads,
                                                   array_calls=False)
    assert alone == 0
    assert handed == ready(columns, nan_operands).sum()
    assert_same((results, report), (expected_results, expected_report))
    # The awkward elements were there to see.
    assert report.fault_count > 100 and report.domain_errors and report.domain_rows
    assert report.missing_count > 30 or nan_operands == "window"


@pytest.mark.parametrize("tool", ["gps", "triangle"])
@pytest.mark.parametrize("threads", [1, 2])
def test_a_raised_fault_reports_what_the_element_loop_reports_up_to_it(tool, threads):
    # The first fault well into the second array call; before it missing elements (and for
    # GPS, domain errors), and more of them after it in the same call, which count for nothing.
    first = 4096 + 7 * SPACING
    columns = operands(tool, awkward_from=first)
    if tool == "gps":
        for column, value in zip(columns, (6e17, 0.0, 0.0, 0.0)):
            column[3:first:11] = value
    columns[1][5:first:7] = NAN
    fault = next(k for k, row in enumerate(AWKWARD[tool]) if row in FIRST_FAULTS[tool])
    for column, value in zip(columns, AWKWARD[tool][fault]):
        column[first] = value
    got = run(tool, columns, "raise_", threads=threads)
    expected = run(tool, columns, "raise_", threads=threads, array_calls=False)
    assert_same(([], got[1]), ([], expected[1]))
    assert got[1].fault_count == 1 and got[1].first_fault.index == first
    assert got[1].missing_count == len(range(5, first, 7))
    assert bool(got[1].domain_errors) == (tool == "gps")


@pytest.mark.parametrize("tool", ["gps", "triangle"])
def test_strided_broadcast_and_text_operands_give_the_element_loops_results(tool):
    columns = operands(tool)
    strided = [np.repeat(c, 3)[::3] if k % 2 else np.ascontiguousarray(c[::-1])[::-1]
               for k, c in enumerate(columns)]
    broadcast = [columns[0][:200, None]] + [c[None, :150] for c in columns[1:]]
    # Texts, with some that do not read, go through the readers first.
    texts = [np.array([repr(v) for v in c[:3000]]) for c in columns]
    texts[1][::97] = "x"
    texts[0][5::89] = "1E400"
    for case in (strided, broadcast, texts):
        got = run(tool, case, "collect")
        assert got[2] > 0
        assert_same(got[:2], run(tool, case, "collect", array_calls=False)[:2])


def invalid_warnings(caught):
    return [w for w in caught if issubclass(w.category, RuntimeWarning)
            and "invalid value" in str(w.message)]


@pytest.mark.parametrize("tool", ["gps", "triangle"])
def test_ufunc_loops_give_the_element_loops_results(tool):
    ufunc = getattr(varnosk, f"{tool}_ufunc")
    columns = operands(tool)
    expected, _, _ = run(tool, columns, "nan", array_calls=False)
    before = _varnosk.array_call_elements()
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        got = ufunc(*columns)
    assert _varnosk.array_call_elements() - before == ready(columns, "missing").sum()
    assert [bits(r).tolist() for r in got] == [bits(r).tolist() for r in expected]
    assert len(invalid_warnings(caught)) == 1
    # Missing elements alone are no invalid values; strided operands and results the same.
    _, report, _ = run(tool, columns, "collect", array_calls=False)
    good = ready(columns, "missing")
    good[[f.index for f in report.faults] + [f.index for f in report.domain_rows]] = False
    missing = [np.where(good, c, NAN) for c in columns]
    strided = [np.repeat(c, 2)[::2] for c in missing]
    out = tuple(np.zeros(2 * LENGTH)[::2] for _ in expected)
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        ufunc(*strided, out=out)
    assert invalid_warnings(caught) == []
    for result, reference in zip(out, expected):
        assert bits(result[good]).tolist() == bits(reference[good]).tolist()
        assert np.isnan(result[~good]).all()


@pytest.mark.parametrize("tool", ["gps", "triangle"])
def test_ufunc_results_written_over_their_operands_and_where(tool):
    ufunc = getattr(varnosk, f"{tool}_ufunc")
    columns = operands(tool)
    expected, _, _ = run(tool, columns, "nan", array_calls=False)
    # out= the operands themselves: every operand is read before a result is written.
    own = [c.copy() for c in columns]
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        ufunc(*own, out=tuple(own[:len(expected)]))
    for result, reference in zip(own, expected):
        assert bits(result).tolist() == bits(reference).tolist()
    where = np.arange(LENGTH) % 5 != 2
    out = tuple(np.full(LENGTH, -1.0) for _ in expected)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        ufunc(*columns, out=out, where=where)
    for result, reference in zip(out, expected):
        assert bits(result[where]).tolist() == bits(reference[where]).tolist()
        assert (result[~where] == -1.0).all()
