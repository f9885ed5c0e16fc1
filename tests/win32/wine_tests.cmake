# The tests of the Windows build run under Wine. Included by tests/CMakeLists.txt before any test
# target exists: every test program started through add_test runs under the Wine session of the
# fixture `wine` (tests/win32/CMakeLists.txt starts and stops it).
set(VARNOSK_WINE_SESSION ${CMAKE_BINARY_DIR}/wine-session CACHE INTERNAL "The tests' Wine session")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${VARNOSK_WINE_SESSION})

# MinGW's <cmath> names M_PI and its kin in strict C++ mode only when asked to; glibc always does.
add_compile_definitions(_USE_MATH_DEFINES)
