#pragma once

#include <string>

namespace varnosk::win {

// Throws an Exception whose message is `what`, a colon and the system's text for the last error.
[[noreturn]] void failWithSystemError(const std::string& what);

}  // namespace varnosk::win
