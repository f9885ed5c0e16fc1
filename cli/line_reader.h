#pragma once
// Reads a stream line by line in constant memory: a fixed read buffer, plus one line's worth
// of text when a line straddles two reads. A line longer than the limit is reported as too long
// and its text dropped, so that no input can make the command grow without bound. A failed read
// throws InputError (checked_input.h); only a read of nothing ends the input.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace varnosk::cli {

struct Line {
    std::string_view text;  // without "\n" or "\r\n"; valid until the next call
    bool tooLong = false;   // text is empty then
};

class LineReader {
  public:
    static constexpr std::size_t defaultMaxLength = std::size_t{1} << 20;

    explicit LineReader(std::FILE* input, std::size_t maxLength = defaultMaxLength);

    // The next line, also a last one without its newline; false at the end of the input.
    bool next(Line& line);

  private:
    bool refill();
    bool finish(Line& line, std::string_view text, bool tooLong) const;

    std::FILE* input_;
    std::size_t maxLength_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string pending_;  // the start of a line that straddles reads
};

}  // namespace varnosk::cli
