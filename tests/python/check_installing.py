#!/usr/bin/env python3
"""What a user does to install the module, offline, with Debian's packages: in a copy of the
source tree, `python3 -m build --wheel --no-isolation` makes a wheel, and in a virtual
environment with the system's packages `pip install --no-build-isolation .` installs the
package; the installed package then computes, shows its signatures and docstrings, and has its
type stubs. The environment is kept for the Dask test, and so is the optimised varnosk-calc that
the same CMake build folder then makes, which the Dask test compares with.

usage: check_installing.py --source DIR --work DIR
"""

import argparse
import os
import shutil
import subprocess
import sys
import zipfile

# What a copy of the source tree leaves out: builds and what Python and git keep for themselves.
LEFT_OUT = shutil.ignore_patterns("build", "build-*", ".git", "__pycache__", "*.egg-info", "dist",
                                  ".hypothesis")

CHECK = r"""
import inspect, os, sys, varnosk
assert varnosk.__file__.startswith(sys.prefix), varnosk.__file__
print(inspect.signature(varnosk.gps))
assert str(inspect.signature(varnosk.gps)) == ("(lat1, lon1, lat2, lon2, *, errors='raise', "
    "threads=1, decimal='.', nan_operands='missing', out=None)")
assert "metres" in varnosk.gps.__doc__ and "DomainWarning" in varnosk.gps.__doc__
folder = os.path.dirname(varnosk.__file__)
assert {"__init__.pyi", "_varnosk.pyi", "py.typed"} <= set(os.listdir(folder))
texts = varnosk.text(varnosk.gps("22.53458", "113.920587", "22.5246", "113.92195167"))
assert texts.tolist() == ["1119.7950070891", "172.801392194187"], texts
print("installed at", folder)
"""


def run(command, **options):
    print("$", " ".join(command), flush=True)
    subprocess.run(command, check=True, **options)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    source = os.path.join(work, "source")
    shutil.copytree(args.source, source, ignore=LEFT_OUT, symlinks=True)
    # Offline: pip must never reach for an index; two compiler jobs, as the machine has.
    environment = dict(os.environ, PIP_NO_INDEX="1", PIP_DISABLE_PIP_VERSION_CHECK="1",
                       CMAKE_BUILD_PARALLEL_LEVEL="2", PYTHONDONTWRITEBYTECODE="1")
    environment.pop("PYTHONPATH", None)
    cmake_build = os.path.join(work, "cmake-build")
    environment["VARNOSK_CMAKE_BUILD_DIR"] = cmake_build

    dist = os.path.join(work, "dist")
    run([sys.executable, "-m", "build", "--wheel", "--no-isolation", "--outdir", dist],
        cwd=source, env=environment)
    (wheel,) = os.listdir(dist)
    names = zipfile.ZipFile(os.path.join(dist, wheel)).namelist()
    wanted = {"varnosk/__init__.py", "varnosk/__init__.pyi", "varnosk/_varnosk.pyi",
              "varnosk/py.typed"}
    missing = wanted - set(names)
    if missing or not any(n.startswith("varnosk/_varnosk.cpython-") for n in names):
        raise SystemExit(f"FAIL: the wheel {wheel} lacks {sorted(missing)} or the module: {names}")
    print(f"{wheel}: {len(names)} files")

    venv = os.path.join(work, "venv")
    run([sys.executable, "-m", "venv", "--system-site-packages", venv], env=environment)
    python = os.path.join(venv, "bin", "python")
    # pip install . reuses the compiled part of the wheel's build in the same source tree.
    run([python, "-m", "pip", "install", "--no-build-isolation", "."], cwd=source,
        env=environment)
    run([python, "-c", CHECK], cwd=work, env=environment)
    # The build/ of one's own CMake builds stays one's own.
    if os.path.exists(os.path.join(source, "build")):
        raise SystemExit("FAIL: building the package made build/ in the source tree")
    run(["cmake", "--build", cmake_build, "--target", "varnosk-calc", "-j", "2"], env=environment)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except subprocess.CalledProcessError as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
