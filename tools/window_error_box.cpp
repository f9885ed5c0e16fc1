#include "window_error_box.h"

#include <string_view>

namespace varnosk {

namespace {

constexpr std::string_view ellipsis = "...";

bool continuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The message with the quoted text between `open` and `close` (the apostrophes' places) cut to
// its two ends.
std::string shortened(std::string_view message, std::size_t open, std::size_t close) {
    std::size_t headEnd = open + 1 + quotedEndLength;
    while (headEnd > open + 1 && continuesCharacter(message[headEnd])) {
        --headEnd;
    }
    std::size_t tailStart = close - quotedEndLength;
    while (tailStart < close && continuesCharacter(message[tailStart])) {
        ++tailStart;
    }
    std::string text;
    text.reserve(headEnd + ellipsis.size() + (message.size() - tailStart));
    text.append(message.substr(0, headEnd));
    text.append(ellipsis);
    text.append(message.substr(tailStart));
    return text;
}

}  // namespace

std::string windowErrorBoxText(const Exception& failure) {
    const std::string& message = failure.message();
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open == std::string::npos || close <= open ||
        close - open - 1 <= 2 * quotedEndLength + ellipsis.size()) {
        return errorBoxText(message);
    }
    // The end of the message, which errorBoxText() looks at, is kept as it is.
    return errorBoxText(shortened(message, open, close));
}

}  // namespace varnosk
