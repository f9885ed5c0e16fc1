"""Builds the Python package varnosk: the Python files of python/varnosk and the compiled part,
_varnosk, made by the project's own CMake (the target _varnosk of python/CMakeLists.txt).

    pip install --no-build-isolation .                  # into the active environment
    python3 -m build --wheel --no-isolation             # a wheel in dist/

Needs cmake, a C++20 compiler, pybind11, and Python's and numpy's headers (Debian: cmake g++
pybind11-dev python3-dev python3-numpy). VARNOSK_BUILD_TYPE chooses CMake's build type (default Release);
CMAKE_BUILD_PARALLEL_LEVEL the number of compiler jobs (default 4: a machine's every core would
also take its memory); VARNOSK_CMAKE_BUILD_DIR a CMake build folder of one's own (default: in
setuptools' build folder, build-python/, apart from the build/ of the project's own CMake
builds), where the other programs of the project can then be built as well.
"""

import os
import re
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent
DEFAULT_JOBS = 4


def project_version():
    """The version that CMakeLists.txt gives the project."""
    found = re.search(r"project\(Varnosk VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text())
    return found.group(1)


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        module_dir = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build_dir = Path(os.environ.get("VARNOSK_CMAKE_BUILD_DIR") or
                         Path(self.build_temp) / "cmake").resolve()
        build_dir.mkdir(parents=True, exist_ok=True)
        build_type = os.environ.get("VARNOSK_BUILD_TYPE", "Release")
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_dir),
                        f"-DCMAKE_BUILD_TYPE={build_type}", "-DVARNOSK_BUILD_PYTHON=ON",
                        "-DVARNOSK_BUILD_TESTS=OFF", "-DVARNOSK_BUILD_WINDOW=OFF",
                        f"-DVARNOSK_PYTHON_MODULE_DIR={module_dir}",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(DEFAULT_JOBS)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "_varnosk", "-j", jobs],
                       check=True)


setup(
    name="varnosk",
    version=project_version(),
    description="Great-circle distance, bearing and triangles over numpy, pandas and Dask, "
                "with the exact digits of the Varnosk calculator",
    long_description=(ROOT / "python" / "README.md").read_text(),
    long_description_content_type="text/markdown",
    url="https://github.com/varnosk/varnosk",
    license="See LICENSE",
    packages=["varnosk"],
    package_dir={"": "python"},
    package_data={"varnosk": ["*.pyi", "py.typed"]},
    ext_modules=[CMakeExtension("varnosk._varnosk")],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build-python"}},
    python_requires=">=3.9",
    install_requires=["numpy"],
    extras_require={"pandas": ["pandas"], "dask": ["dask[dataframe]", "distributed"]},
    zip_safe=False,
)
