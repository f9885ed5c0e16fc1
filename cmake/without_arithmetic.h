// Forced in first into every file of the two windows (varnosk_front_end() in CMakeLists.txt).
// Their code reaches the core through tools/front_end.h alone and never sees the arithmetic: a
// file that includes numeric/extended.h, directly or through any other header, stops the build
// at the line of that header which defines this name.
#pragma GCC poison VARNOSK_EXTENDED_IN_SOFTWARE
