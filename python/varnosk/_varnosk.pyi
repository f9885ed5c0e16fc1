# The compiled part of varnosk; the package's own functions are the ones to call.
import enum
from typing import Any, Sequence

import numpy as np
import numpy.typing as npt

__version__: str
TEXT_WIDTH: int

class _ObjectColumn: ...

class Policy(enum.Enum):
    raise_ = ...
    nan = ...
    collect = ...

class NanOperands(enum.Enum):
    missing = ...
    window = ...

class Fault:
    index: int
    error_class: str
    message: str
    box_text: str

class DomainTally:
    text: str
    elements: int
    first: int

class Report:
    fault_count: int
    missing_count: int
    first_fault: Fault | None
    faults: list[Fault]
    domain_errors: list[DomainTally]
    domain_rows: list[Fault]

class Tool:
    name: str
    operands: list[str]
    operand_headers: list[str]
    results: list[str]

TOOLS: dict[str, Tool]

def compute(kernel: str, operands: Sequence[npt.NDArray[Any] | _ObjectColumn],
            shape: Sequence[int], policy: Policy, nan_operands: NanOperands, threads: int,
            decimal: str, domain_rows: bool = ..., array_calls: bool = ...
            ) -> tuple[list[npt.NDArray[np.float64]], Report]: ...
def array_call_elements() -> int: ...
def object_column(objects: npt.NDArray[np.object_], refused: tuple[type, ...],
                  absent: tuple[Any, ...]) -> tuple[_ObjectColumn | None, int | None,
                                                    str | None, bool]: ...
def gps_scalar(lat1: Any, lon1: Any, lat2: Any, lon2: Any, /
               ) -> tuple[np.float64, np.float64] | None: ...
def triangle_scalar(a: Any, b: Any, angle: Any, /
                    ) -> tuple[np.float64, np.float64, np.float64] | None: ...
gps_ufunc: np.ufunc
triangle_ufunc: np.ufunc
def display_texts(values: npt.NDArray[np.float64], decimal: str) -> npt.NDArray[np.str_]: ...
