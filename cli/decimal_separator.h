#pragma once

namespace varnosk::cli {

// The decimal separator of the locale that LC_ALL, LC_NUMERIC and LANG name, in that order of
// precedence; "." when none is set, when the locale is not installed, or when its separator is
// longer than one byte. Leaves the process locale as it found it. On Windows: the separator of the
// user's locale (decimal_separator_windows.cpp).
char decimalSeparatorFromEnvironment();

}  // namespace varnosk::cli
