#pragma once
// A program's output taken apart at its line ends, for the tests that compare it line by line.

#include <string>
#include <vector>

namespace varnosk::testing {

// The lines of `text` without their '\n'; a last line without one counts too, and an empty text
// has none.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace varnosk::testing
