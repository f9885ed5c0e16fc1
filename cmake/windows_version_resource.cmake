# The version resource every Windows program of the product carries: product Varnosk, its
# version, and what the program is. Explorer shows it under Properties > Details.
#   varnosk_windows_version_resource(target "description")
function(varnosk_windows_version_resource target description)
    set(VARNOSK_FILE_DESCRIPTION "${description}")
    set(VARNOSK_FILE_NAME "${target}.exe")
    set(VARNOSK_INTERNAL_NAME "${target}")
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in ${generated} @ONLY)
    target_sources(${target} PRIVATE ${generated})
endfunction()
