"""The floating-point environment: the module computes in its own and hands the caller's back
exactly; numpy's own arithmetic before and after a call gives the same bits, under a caller's
environment that flushes subnormals to zero, reads them as zero and rounds upwards."""

import ctypes
import os

import numpy as np
import pytest

import varnosk
from conftest import GPS_CASES, TRIANGLE_CASES, bits, columns

if "VARNOSK_FP_REGISTERS" not in os.environ:
    pytest.skip("the registers are read on x86-64 only", allow_module_level=True)
registers = ctypes.CDLL(os.environ["VARNOSK_FP_REGISTERS"])
registers.varnosk_test_mxcsr.restype = ctypes.c_uint32
registers.varnosk_test_set_mxcsr.argtypes = [ctypes.c_uint32]
registers.varnosk_test_x87_control.restype = ctypes.c_uint16
registers.varnosk_test_set_x87_control.argtypes = [ctypes.c_uint16]
registers.varnosk_test_x87_flags.restype = ctypes.c_uint16

# Flush to zero (bit 15), subnormals read as zero (6), rounding upwards (14), and the inexact
# flag (5) raised; the x87 in 53-bit precision.
FOREIGN_MXCSR = 0x1F80 | 0x8000 | 0x0040 | 0x4000 | 0x0020
FOREIGN_X87 = 0x027F


def state():
    return (registers.varnosk_test_mxcsr(), registers.varnosk_test_x87_control(),
            registers.varnosk_test_x87_flags())


def numpy_arithmetic():
    """Results that the environment decides: a subnormal halved, a third rounded, the same in
    long double."""
    tiny = np.array([1e-310, 3e-320]) * np.array([0.5, 1.0])
    third = np.ones(4) / np.array([3.0, 7.0, 11.0, 13.0])
    long_third = np.longdouble(1) / np.longdouble(3)
    return bits(tiny).tolist(), bits(third).tolist(), long_third.tobytes()


@pytest.fixture
def foreign_environment():
    saved = (registers.varnosk_test_mxcsr(), registers.varnosk_test_x87_control())
    registers.varnosk_test_set_mxcsr(FOREIGN_MXCSR)
    registers.varnosk_test_set_x87_control(FOREIGN_X87)
    try:
        yield
    finally:
        registers.varnosk_test_set_mxcsr(saved[0])
        registers.varnosk_test_set_x87_control(saved[1])


def test_a_caller_with_flush_to_zero_gets_the_windows_digits_and_its_registers(
        foreign_environment):
    before = state()
    assert before[0] == FOREIGN_MXCSR and before[1] == FOREIGN_X87
    arithmetic = numpy_arithmetic()
    # The caller's environment is in force for numpy: the subnormal is flushed.
    assert arithmetic[0][0] == 0
    gps_operands, gps_expected = columns(GPS_CASES)
    triangle_operands, triangle_expected = columns(TRIANGLE_CASES)
    tiny = ["1e-160", "2.4703282292062328e-324", "1e-155"]
    for threads in (1, 2):
        results = varnosk.gps(*gps_operands, threads=threads)
        assert state() == before
        assert [varnosk.text(r).tolist() for r in results] == gps_expected
        results = varnosk.triangle(*triangle_operands, threads=threads)
        assert [varnosk.text(r).tolist() for r in results] == triangle_expected
        with pytest.warns(varnosk.FaultWarning):  # the smallest subnormal: no area
            c, _, _ = varnosk.triangle(tiny, tiny, 10, errors="nan", threads=threads)
        assert state() == before
        assert varnosk.text(c[[0, 2]]).tolist() == ["1.73603008027845E-161",
                                                    "1.74311485495308E-156"]
        assert varnosk.read_number(tiny)[1] == 5e-324
        assert numpy_arithmetic() == arithmetic
    with pytest.raises(varnosk.EInvalidOp):
        varnosk.triangle(0, 0, 0)
    assert state() == before and numpy_arithmetic() == arithmetic


def test_the_programs_own_environment_stays_as_it_was():
    # numpy's arithmetic first: its subnormal raises underflow, and numpy clears that through
    # glibc's feclearexcept, which on x86-64 also clears the x87's denormal flag. Then that flag
    # raised again (a subnormal loaded into the x87), so that the call must hand back a flag
    # whatever ran before this test.
    arithmetic = numpy_arithmetic()
    latitudes = np.linspace(0, 80, 9000)
    np.array([5e-324]).astype(np.longdouble)
    before = state()
    assert before[2] & 0x02
    varnosk.gps(latitudes, 1.5, 2.5, "3.5", threads=2)
    assert state() == before and numpy_arithmetic() == arithmetic


def test_the_ufuncs_and_the_calls_on_plain_numbers_hand_the_registers_back(foreign_environment):
    before = state()
    arithmetic = numpy_arithmetic()
    gps_operands, gps_expected = columns(GPS_CASES)
    numbers = [varnosk.read_number(o) for o in gps_operands]
    assert state() == before
    results = varnosk.gps_ufunc(*numbers)
    assert state() == before
    assert [varnosk.text(r).tolist() for r in results] == gps_expected
    for k in range(len(GPS_CASES)):
        scalars = varnosk.gps(*(float(n[k]) for n in numbers))
        assert state() == before
        assert [varnosk.text(s) for s in scalars] == [texts[k] for texts in gps_expected]
    # A fault of the ufunc leaves numpy's invalid flag, numpy's own way of reporting it, and
    # nothing else of the module's environment.
    with np.errstate(invalid="ignore"):
        varnosk.triangle_ufunc(0.0, 180.0, 10.0)
    assert state()[1:2] == before[1:2]
    assert state()[0] & ~0x3F == before[0] & ~0x3F
    assert numpy_arithmetic() == arithmetic
