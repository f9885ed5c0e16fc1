# The build machine's own programs that a cross build's tests run beside the cross-built ones,
# from a nested build with the build machine's compiler (tests/host/CMakeLists.txt). Sets
#   VARNOSK_HOST_CALC                 its varnosk-calc (x87 arithmetic on x86-64)
#   VARNOSK_HOST_CASE_WRITER          the writer of the calc comparison's cases
#   VARNOSK_HOST_ARITHMETIC_COMPARISON  the x87 recorder of tests/extended
# and gives varnosk_check_arithmetic_against_recorded_x87().
include_guard(GLOBAL)
include(ExternalProject)

set(host_tools ${CMAKE_BINARY_DIR}/host)
ExternalProject_Add(varnosk_host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_tools}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVARNOSK_BUILD_WINDOW=OFF -DVARNOSK_BUILD_TESTS=OFF
               -DVARNOSK_TEST_HOST_TOOLS=ON -DVARNOSK_WERROR=${VARNOSK_WERROR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)

set(VARNOSK_HOST_CALC ${host_tools}/cli/varnosk-calc)
set(VARNOSK_HOST_CASE_WRITER ${host_tools}/tests/host/write_calc_cases)
set(VARNOSK_HOST_ARITHMETIC_COMPARISON ${host_tools}/tests/host/extended/arithmetic_comparison)

# The x87's results of tests/extended's cases, recorded by the build machine's program, then every
# operation of the software type as the target computes it checked against them: `prefix` names
# the recording test (emulated, web).
function(varnosk_check_arithmetic_against_recorded_x87 prefix)
    set(x87_results ${CMAKE_CURRENT_BINARY_DIR}/x87-results.bin)
    add_test(NAME ${prefix}.record_x87_results
             COMMAND ${VARNOSK_HOST_ARITHMETIC_COMPARISON} record --cases 1000000 --seed 20261215
                     --output ${x87_results})
    add_test(NAME extended_arithmetic_matches_recorded_x87
             COMMAND arithmetic_comparison check --input ${x87_results})
    set_tests_properties(${prefix}.record_x87_results PROPERTIES FIXTURES_SETUP x87_results)
    set_tests_properties(extended_arithmetic_matches_recorded_x87 PROPERTIES
                         FIXTURES_REQUIRED x87_results TIMEOUT 900)
endfunction()
