#pragma once
// A locale whose decimal separator is ",", for tests that run varnosk-calc under it. It is
// compiled from the C library's sources into a folder of our own, so that nothing needs to be
// installed system-wide, and kept there for the next test process.

#include <string>
#include <vector>

namespace varnosk::testing {

// The environment entries ("LOCPATH=...", "<variable>=de_DE.UTF-8") that select the locale
// through `variable`: LC_ALL, LC_NUMERIC or LANG. Empty when the locale could not be made.
std::vector<std::string> commaLocale(const std::string& variable);

}  // namespace varnosk::testing
