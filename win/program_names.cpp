/*
 * Derives the names shown in box captions from the path of the running program, working on plain
 * strings after the one system call.
 */
#include "program_names.h"

#include <windows.h>

namespace varnosk::win {

namespace {

constexpr DWORD pathBufferSize = 256;

std::string_view afterLast(std::string_view text, char separator) {
    const std::size_t at = text.rfind(separator);
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

}  // namespace

std::string programFilePath() {
    char buffer[pathBufferSize] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, pathBufferSize);
    // Older systems leave a cut path without its terminating zero.
    buffer[pathBufferSize - 1] = '\0';
    // A cut path reports the full buffer size, 256, so 255 characters are kept; a failed call
    // gives 0 and an empty string.
    return std::string(buffer, length < pathBufferSize ? length : pathBufferSize - 1);
}

std::string applicationTitleOf(std::string_view path) {
    std::string title(afterLast(path, '\\'));
    // Cuts at the first dot: "C:\X\UNIT1.A.EXE" becomes "UNIT1", then "Unit1".
    title = title.substr(0, title.find('.'));
    if (title.size() > 1) {
        CharLowerBuffA(title.data() + 1, static_cast<DWORD>(title.size() - 1));
    }
    return title;
}

std::string programFileNameOf(std::string_view path) {
    // The colon counts only without a backslash: "C:app.exe" gives "app.exe".
    return std::string(path.find('\\') != std::string_view::npos ? afterLast(path, '\\')
                                                                 : afterLast(path, ':'));
}

}  // namespace varnosk::win
