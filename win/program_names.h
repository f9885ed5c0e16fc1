#pragma once
// The names a Windows program derives from the path of its own program file.

#include <string>
#include <string_view>

namespace varnosk::win {

// The full path of the running program file, read through a buffer of 256 characters in the
// system's ANSI code page: a longer path comes back cut to 255 characters.
std::string programFilePath();

// The application title, the caption of the error box: what follows the last backslash, cut
// before its first ".", the second and later characters in lower case by the system's ANSI rules.
// C:\Tools\SAMPLE.EXE gives "Sample", D:\x\tri.tool.exe gives "tri".
std::string applicationTitleOf(std::string_view path);

// The program file's name, the caption of the domain-error box: what follows the last backslash,
// or the last colon when there is no backslash, extension included.
std::string programFileNameOf(std::string_view path);

}  // namespace varnosk::win
