"""varnosk.dask_frame on a LocalCluster of two worker processes on 127.0.0.1: a CSV read in
several partitions, each numbered as the file holds its rows, so that a fault names its row of
the file and the error column reaches the client."""

import dask.dataframe as dd
import pytest
from dask.distributed import Client, LocalCluster

import varnosk

ROWS = 20_000
BAD_ROW = 17_321


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    workers = tmp_path_factory.mktemp("workers")
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None, local_directory=str(workers)) as cluster, \
            Client(cluster) as connected:
        yield connected


@pytest.fixture
def points_csv(tmp_path):
    path = tmp_path / "points.csv"
    lines = ["time,lat1,lon1,lat2,lon2"]
    for row in range(ROWS):
        lat1 = "22.5x" if row == BAD_ROW else "22.53458"
        lines.append(f"{row},{lat1},113.920587,22.5246,113.92195167")
    path.write_text("\n".join(lines) + "\n")
    return str(path)


def test_a_fault_names_its_row_of_the_file(client, points_csv):
    points = dd.read_csv(points_csv, dtype=str, keep_default_na=False, blocksize=100_000)
    assert points.npartitions > 3
    # Each partition of read_csv counts its rows from 0: a later one's row 0 is not the file's.
    with pytest.raises(varnosk.EConvertError, match=rf"'22.5x' .* \(at index {BAD_ROW}\)"):
        varnosk.dask_frame(points, "gps").compute()


def test_the_error_column_and_the_results_reach_the_client_in_file_order(client, points_csv):
    points = dd.read_csv(points_csv, dtype=str, keep_default_na=False, blocksize=100_000)
    results = varnosk.dask_frame(points, "gps", errors="column", texts=True).compute()
    assert results.index.tolist() == list(range(ROWS))
    failed = results[results["error"] != ""]
    assert failed.index.tolist() == [BAD_ROW]
    assert failed["error"].tolist() == ["'22.5x' is not a valid floating point value."]
    assert set(results.drop(index=BAD_ROW)["distance_m"]) == {"1119.7950070891"}


def test_domain_errors_come_back_with_their_rows(client, tmp_path):
    # Rows 2 and 5 are triangles whose arcsine leaves its domain and then fail.
    path = tmp_path / "triangles.csv"
    rows = ["a,b,angle"] + ["200,180,10", "3,4,90", "2.9,3.3,90"] * 2000
    path.write_text("\n".join(rows) + "\n")
    points = dd.read_csv(str(path), dtype=str, keep_default_na=False, blocksize=10_000)
    results = varnosk.dask_frame(points, "triangle", errors="column", texts=True,
                                 domain_errors="column").compute()
    assert list(results.columns) == ["c", "angle_B", "angle_C", "domain_error", "error"]
    reported = results[results["domain_error"] != ""]
    assert reported.index.tolist() == list(range(2, 6000, 3))
    assert set(reported["domain_error"]) == {"asin: DOMAIN error"}
    assert set(reported["error"]) == {"Invalid floating point operation."}
