// The floating-point control registers of the calling thread, for the Python tests (through
// ctypes): what a caller of the module had must be what it has afterwards.

#include <cstdint>

#include <xmmintrin.h>

extern "C" {

std::uint32_t varnosk_test_mxcsr() {
    return _mm_getcsr();
}

void varnosk_test_set_mxcsr(std::uint32_t value) {
    _mm_setcsr(value);
}

std::uint16_t varnosk_test_x87_control() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void varnosk_test_set_x87_control(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word));
}

// The exception flags of the status word.
std::uint16_t varnosk_test_x87_flags() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstsw %0" : "=m"(word));
    return word & 0x3F;
}
}
