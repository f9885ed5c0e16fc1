# Runs the table generator into OUTPUT and fails unless every header it writes equals the one
# checked in under CHECKED_IN.
file(REMOVE_RECURSE ${OUTPUT})
file(MAKE_DIRECTORY ${OUTPUT})
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the table generator failed: ${status}")
endif()
file(GLOB written RELATIVE ${OUTPUT} ${OUTPUT}/*.h)
if(NOT written)
    message(FATAL_ERROR "the table generator wrote nothing")
endif()
foreach(name ${written})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT}/${name}
                            ${CHECKED_IN}/${name}
                    RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "numeric/tables/${name} differs from what the generator writes now")
    endif()
endforeach()
message(STATUS "all ${written} reproduced")
