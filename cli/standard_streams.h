#pragma once
// How varnosk-calc's standard streams are set up before anything is read or written.
//
// The line reader takes the bytes of standard input as they come and drops the "\r" of a CRLF
// line end itself; output lines end in "\n", which the system's own text convention turns into
// what a line end is there.

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace varnosk::cli {

#ifdef _WIN32
// Standard input binary, so that the C run-time neither rewrites line ends nor stops at a
// Ctrl+Z byte; standard output and error in text mode, so that every "\n" goes out as CRLF.
void prepareStandardStreams();
#else
// The bytes go through unchanged: nothing to do.
inline void prepareStandardStreams() {}
#endif

// Whether someone may be typing the cases: then each answer is written at once.
#ifdef __EMSCRIPTEN__
bool standardInputIsTerminal();  // standard_streams_node.cpp
#else
inline bool standardInputIsTerminal() {
    return isatty(STDIN_FILENO) == 1;
}
#endif

}  // namespace varnosk::cli
