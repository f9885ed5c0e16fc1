#include "line_reader.h"

#include <cstring>

#include "checked_input.h"

namespace varnosk::cli {

namespace {

constexpr std::size_t readSize = 64 * 1024;

std::string_view withoutCarriageReturn(std::string_view text) {
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

LineReader::LineReader(std::FILE* input, std::size_t maxLength)
    : input_(input), maxLength_(maxLength), buffer_(readSize) {}

bool LineReader::refill() {
    begin_ = 0;
    end_ = readAvailable(input_, buffer_.data(), buffer_.size());
    return end_ > 0;
}

// Ends a line: drops the "\r" of a CRLF line end and applies the length limit.
bool LineReader::finish(Line& line, std::string_view text, bool tooLong) const {
    text = withoutCarriageReturn(text);
    line = (tooLong || text.size() > maxLength_) ? Line{{}, true} : Line{text, false};
    return true;
}

bool LineReader::next(Line& line) {
    pending_.clear();
    bool started = false;  // some byte of this line has been seen
    bool tooLong = false;
    for (;;) {
        if (begin_ == end_ && !refill()) {
            if (!started) {
                return false;
            }
            break;  // a last line without its newline
        }
        started = true;
        const char* first = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const auto* newline = static_cast<const char*>(std::memchr(first, '\n', available));
        const std::size_t length = newline ? static_cast<std::size_t>(newline - first) : available;
        begin_ += newline ? length + 1 : length;

        if (newline && pending_.empty() && !tooLong) {
            return finish(line, {first, length}, false);  // whole in the buffer: no copy
        }
        if (!tooLong) {
            // One byte over the limit is kept for a "\r" that finish() drops again.
            if (pending_.size() + length > maxLength_ + 1) {
                tooLong = true;
                pending_.clear();
            } else {
                pending_.append(first, length);
            }
        }
        if (newline) {
            break;
        }
    }
    return finish(line, pending_, tooLong);
}

}  // namespace varnosk::cli
