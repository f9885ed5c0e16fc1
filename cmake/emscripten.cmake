# Builds the web page and the Node command with Debian's emscripten (3.1.6, package emscripten).
#
# The core reports faults by throwing, so every object is compiled with WebAssembly's own
# exception handling, which Debian ships prebuilt run-time libraries for (its cache is frozen:
# nothing else can be built into it). emscripten's JavaScript optimiser, which runs at every
# link, finds the parser acorn only in Debian's folder of Node modules, where node-acorn puts it.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Its C++ library is libc++ 13, a release before two C++20 functions that the core uses:
# libcxx13_compat.h supplies them.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -include ${CMAKE_CURRENT_LIST_DIR}/emscripten/libcxx13_compat.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
