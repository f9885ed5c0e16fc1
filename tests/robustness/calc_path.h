#pragma once

#include <string>

namespace varnosk::testing {

inline const std::string calc = VARNOSK_CALC;

// The sanitizers keep freed memory back for a while on purpose; a memory measurement of an
// instrumented command says little in absolute terms, only in comparison with another run.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool instrumented = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool instrumented = true;
#else
inline constexpr bool instrumented = false;
#endif
#else
inline constexpr bool instrumented = false;
#endif

// A cross build's tests start varnosk-calc through its emulator (qemu-user), whose own memory (its
// code and its cache of translated code) is part of the peak that the kernel reports: some 17 MB
// before the program has read a line, where the program alone takes 3 MB.
#if defined(VARNOSK_CALC_EMULATED)
inline constexpr bool emulated = true;
#else
inline constexpr bool emulated = false;
#endif

}  // namespace varnosk::testing
