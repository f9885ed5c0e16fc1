// The batch line reader on arbitrary bytes: it gives exactly the lines of the input, in order,
// each whole or, beyond the length limit, marked too long and without its text.
//
// Input: a byte that sets the limit (0 to 127 bytes, or 1 to 128 KiB above that, so that long
// lines straddle the reader's 64 KiB reads when the fuzzer is allowed long inputs), then the
// stream.

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "line_reader.h"
#include "memory_streams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varnosk::fuzz;
    if (size == 0) {
        return 0;
    }
    const std::size_t maxLength = data[0] < 128 ? data[0] : (data[0] - 127u) * 1024u;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string_view> expected = splitLines(input, true);

    InputBytes stream(input);
    varnosk::cli::LineReader reader(stream.stream(), maxLength);
    varnosk::cli::Line line;
    std::size_t count = 0;
    while (reader.next(line)) {
        FUZZ_REQUIRE(count < expected.size(), "more lines than the input has");
        const std::string_view want = expected[count];
        const bool tooLong = want.size() > maxLength;
        FUZZ_REQUIRE(line.tooLong == tooLong,
                     "line " + std::to_string(count + 1) + " of " + std::to_string(want.size()) +
                         " bytes, limit " + std::to_string(maxLength) +
                         (tooLong ? ", not" : ", wrongly") + " marked too long");
        FUZZ_REQUIRE(line.text == (tooLong ? std::string_view{} : want),
                     "line " + std::to_string(count + 1) + " read as " + quoted(line.text) +
                         ", expected " + quoted(want));
        ++count;
    }
    FUZZ_REQUIRE(count == expected.size(),
                 std::to_string(count) + " lines read of " + std::to_string(expected.size()));
    return 0;
}
