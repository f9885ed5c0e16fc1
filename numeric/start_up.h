#pragma once
// What a program of our own does once at start-up, before anything computes. Without the
// extended type, so that the windows' code may call it (floating_point_environment.h says what
// the environment is and how a call from someone else's program gets it).

namespace varnosk {

// Sets the program's floating-point environment in the calling thread.
void useProgramFloatingPointEnvironment();

}  // namespace varnosk
