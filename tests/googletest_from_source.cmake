# GoogleTest built with the cross compiler from Debian's sources (libgtest-dev), for the builds
# whose tests run elsewhere than on this machine directly: under Wine, under Node.
set(VARNOSK_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest's sources, built for the target with the tests")
if(NOT EXISTS ${VARNOSK_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not at ${VARNOSK_GOOGLETEST_SOURCE}: install "
                        "libgtest-dev (scripts/install-deps.sh test) or set VARNOSK_GOOGLETEST_SOURCE")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VARNOSK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
