# What the tests of a cross build (Windows, web) run on the build machine itself: the Linux
# varnosk-calc that the cross-built command is compared with, and the writer of the comparison's
# cases, from a nested build with the host's compiler. Gives VARNOSK_HOST_CALC and
# VARNOSK_HOST_CASE_WRITER, built by the target varnosk_host_tools.
include(ExternalProject)
set(host_tools ${CMAKE_BINARY_DIR}/host)
ExternalProject_Add(varnosk_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_tools}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVARNOSK_BUILD_WINDOW=OFF -DVARNOSK_BUILD_TESTS=OFF
               -DVARNOSK_TEST_HOST_TOOLS=ON
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
set(VARNOSK_HOST_CALC ${host_tools}/cli/varnosk-calc)
set(VARNOSK_HOST_CASE_WRITER ${host_tools}/tests/host/write_calc_cases)
