# The tests of the web build run under Node. Included by tests/CMakeLists.txt before any test
# target exists: GoogleTest is built for WebAssembly from Debian's sources, without threads, and
# every test program is a Node program whose exit code is its own (CMAKE_CROSSCOMPILING_EMULATOR,
# from emscripten's toolchain, starts it with node).
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
include(${CMAKE_CURRENT_LIST_DIR}/../googletest_from_source.cmake)
# One .js file each, the WebAssembly inside: Node 20 cannot fetch a file path.
add_link_options(-sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
                 -sSINGLE_FILE=1)
