#pragma once
// Streams over memory, so that the batch code reads and writes the FILEs it expects without
// touching the disk.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace varnosk::fuzz {

// Reads the given bytes; they must outlive it.
class InputBytes {
  public:
    explicit InputBytes(std::string_view bytes)
        : stream_(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r")) {}
    ~InputBytes() {
        if (stream_) {
            std::fclose(stream_);
        }
    }
    InputBytes(const InputBytes&) = delete;
    InputBytes& operator=(const InputBytes&) = delete;

    std::FILE* stream() const { return stream_; }

  private:
    std::FILE* stream_;
};

// Collects what is written to stream() until text() closes it.
class OutputBytes {
  public:
    OutputBytes() : stream_(open_memstream(&data_, &size_)) {}
    ~OutputBytes() {
        close();
        std::free(data_);
    }
    OutputBytes(const OutputBytes&) = delete;
    OutputBytes& operator=(const OutputBytes&) = delete;

    std::FILE* stream() const { return stream_; }

    std::string text() {
        close();
        return std::string(data_, size_);
    }

  private:
    void close() {
        if (stream_) {
            std::fclose(stream_);
            stream_ = nullptr;
        }
    }

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

// The lines of `bytes`: each ends at "\n", and a last line may lack it. For input as the batch
// reader defines it, the "\r" of a "\r\n" end is not part of the line.
inline std::vector<std::string_view> splitLines(std::string_view bytes, bool dropCarriageReturn) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
        if (dropCarriageReturn && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace varnosk::fuzz
