#pragma once
// How varnosk-calc writes the bytes of a typed text that a terminal would act on: as \xNN, two
// upper-case hexadecimal digits. A message quotes an operand exactly as it was typed, and an
// escape sequence or a carriage return inside it can neither drive the terminal nor hide part
// of the line.

#include <string>
#include <string_view>

namespace varnosk::cli {

// A control character: below 0x20, or 0x7F (DEL).
inline bool isControlCharacter(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// Appends "\x" and the byte's two hexadecimal digits.
void appendHexEscape(std::string& out, unsigned char byte);

// A message as the command writes it, on standard output and standard error: every control
// character but the tab escaped. A text without any comes back as it is.
std::string messageForTerminal(std::string_view message);

}  // namespace varnosk::cli
