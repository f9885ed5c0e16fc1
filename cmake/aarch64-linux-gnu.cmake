# Cross-builds the Linux programs for 64-bit ARM with Debian's g++-aarch64-linux-gnu, and runs what
# the tests start under qemu-user (qemu-aarch64).
#
# There long double is not the 80-bit extended format, so numeric/extended.h computes it with our
# own software type. The programs are linked statically: each one then runs under plain
# `qemu-aarch64 PROGRAM`, without a sysroot to point the emulator at, so that a program that a test
# starts as a process (through a wrapper script, as the build machine cannot start an aarch64
# program directly) needs nothing from the environment it inherits. It also makes the programs
# self-contained: a built varnosk-calc runs as it is on any aarch64 Linux.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(VARNOSK_CROSS_TRIPLET aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER ${VARNOSK_CROSS_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER ${VARNOSK_CROSS_TRIPLET}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VARNOSK_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and GoogleTest's test discovery start every program of the build through it.
find_program(VARNOSK_QEMU_AARCH64 qemu-aarch64)
if(VARNOSK_QEMU_AARCH64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VARNOSK_QEMU_AARCH64})
endif()
