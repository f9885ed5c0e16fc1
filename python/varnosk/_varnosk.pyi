# The compiled part of varnosk; the package's own functions are the ones to call.
from typing import Any, Sequence

import numpy as np
import numpy.typing as npt

__version__: str

class _ObjectColumn: ...

def compute(kernel: str, operands: Sequence[npt.NDArray[Any] | _ObjectColumn],
            shape: Sequence[int], policy: str, threads: int,
            decimal: str) -> tuple[list[npt.NDArray[np.float64]], dict[str, Any]]: ...
def object_column(objects: npt.NDArray[np.object_],
                  refused: tuple[type, ...]) -> tuple[_ObjectColumn | None, int | None,
                                                      str | None, bool]: ...
def display_texts(values: npt.NDArray[np.float64], decimal: str) -> npt.NDArray[np.str_]: ...
