"""The window's faults as exceptions, its domain-error box and failed elements as warnings."""

__all__ = ["Error", "EConvertError", "EExternal", "EMathError", "EInvalidOp", "EZeroDivide",
           "EOverflow", "DomainWarning", "FaultWarning"]


def _where(position, labelled):
    """Where an element stands, as a message says it."""
    return f"at index {position!r}" if labelled else f"at position {position}"


class Error(Exception):
    """A computation that failed as the window's does.

    message: the window's message ("Floating point overflow").
    position: the element that failed: its position in the broadcast result (an int, or a tuple
    for more than one dimension), its index label when the result is a pandas Series, or None
    for a call on scalars.
    """

    def __init__(self, message, position=None, labelled=False):
        self.message = message
        self.position = position
        text = message if position is None else f"{message} ({_where(position, labelled)})"
        super().__init__(text)


class EConvertError(Error, ValueError):
    """A text that is not a number: "'<text>' is not a valid floating point value"."""


class EExternal(Error):
    """A fault of the arithmetic."""


class EMathError(EExternal, ArithmeticError):
    """A floating-point fault."""


class EInvalidOp(EMathError):
    """"Invalid floating point operation": 0/0, or a NaN reaching an ordered comparison."""


class EZeroDivide(EMathError, ZeroDivisionError):
    """"Floating point division by zero"."""


class EOverflow(EMathError, OverflowError):
    """"Floating point overflow": a value beyond the float64 range where one is stored."""


ERROR_CLASSES = {cls.__name__: cls for cls in (Error, EConvertError, EExternal, EMathError,
                                               EInvalidOp, EZeroDivide, EOverflow)}
ERROR_CLASSES["Exception"] = Error


class DomainWarning(RuntimeWarning):
    """The arcsine or the square root outside its domain; the computation went on with NaN.

    text: the window's box text ("asin: DOMAIN error"); count: how many elements reported it;
    position: the first of them (as Error.position).
    """

    def __init__(self, text, count, position=None, labelled=False):
        self.text, self.count, self.position = text, count, position
        if position is None:
            message = text
        else:
            elements = "1 element" if count == 1 else f"{count} elements"
            first = "" if count == 1 else "the first "
            message = f"{text} in {elements}, {first}{_where(position, labelled)}"
        super().__init__(message)


class FaultWarning(RuntimeWarning):
    """With errors="coerce" (or "nan"): elements that failed and gave NaN in each of their results.

    count: how many; position, error (the Error subclass) and message: the first of them.
    """

    def __init__(self, count, position, error, message, labelled=False):
        self.count, self.position, self.error, self.message = count, position, error, message
        elements = "1 element" if count == 1 else f"{count} elements"
        where = "" if position is None else f"; the first {_where(position, labelled)}"
        super().__init__(f"{elements} failed and gave NaN{where}: {error.__name__}: {message}")


# Shown as the package's own, where they are found.
for _cls in (Error, EConvertError, EExternal, EMathError, EInvalidOp, EZeroDivide, EOverflow,
             DomainWarning, FaultWarning):
    _cls.__module__ = "varnosk"
