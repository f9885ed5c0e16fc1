# GoogleTest for a cross build (Windows, aarch64, WebAssembly): Debian's libgtest-dev installs
# libraries for the build machine only, and its sources in /usr/src/googletest, which are built
# here with the target's compiler.
# Defines GTest::gtest and GTest::gtest_main as find_package(GTest) does.
set(VARNOSK_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest's sources, built for the target with the tests")
if(NOT EXISTS ${VARNOSK_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not at ${VARNOSK_GOOGLETEST_SOURCE}: install "
                        "libgtest-dev (scripts/install-deps.sh test) or set VARNOSK_GOOGLETEST_SOURCE")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VARNOSK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
