/*
 * Turns the calling thread's last Windows error into an exception message, falling back to the
 * bare number when the system has no text for it.
 */
#include "system_error.h"

#include <windows.h>

#include "tools/front_end.h"

namespace varnosk::win {

void failWithSystemError(const std::string& what) {
    // Read first, because later API calls may overwrite it.
    const DWORD code = GetLastError();
    char text[512] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                          text[length - 1] == '.' || text[length - 1] == ' ')) {
        --length;
    }
    throw Exception(what + ": " +
                    (length > 0 ? std::string(text, length) : "error " + std::to_string(code)));
}

}  // namespace varnosk::win
