// Compares every operation of the software extended type with the x87, bit for bit, on seeded
// cases from arithmetic_cases.h.
//
//   arithmetic_comparison compare --cases N --seed S [--operation NAME]
//       x86-64: N cases of each operation (or of the one named), the software type against the
//       x87 unit itself.
//   arithmetic_comparison record --cases N --seed S --output FILE
//       x86-64: the x87's results of those cases, for a machine without an x87.
//   arithmetic_comparison check --input FILE
//       anywhere: the same cases (regenerated from the seed, checked against a digest of them)
//       through the software type, against the recorded results.
//
// Prints one line per operation with its count of differences, and the first differences in
// full; exit status 1 when any result differs.

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "arithmetic_cases.h"
#include "software_results.h"
#if VARNOSK_HAS_X87_REFERENCE
#include "x87_results.h"
#endif

namespace {

using namespace varnosk;
using namespace varnosk::extended_test;

// Eight characters with no terminating zero, so the magic is written by its sizeof and compared
// with memcmp, not as a string.
constexpr char fileMagic[8] = {'V', 'A', 'R', 'N', 'X', '8', '7', '1'};
// The limit holds for each operation separately; later differences are still counted, just not
// printed.
constexpr int differencesShown = 10;

// Settings from the command line, with defaults for what it leaves out. In check mode the seed and
// the number of cases come from the recorded file instead, so --seed and --cases have no effect
// there.
struct Options {
    std::string mode;
    std::uint64_t cases = 1000000;
    std::uint64_t seed = 20261215;
    // Written by record and read by check; --output and --input both fill it, and the last one
    // given wins.
    std::string file;
    std::string operation;  // compare: only this one; empty for all
};

// Status 2 keeps a wrong command line apart from status 1, which reports differences or an
// unusable file. Since this never returns, callers need no return of their own.
[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: arithmetic_comparison compare|record|check [--cases N] [--seed S] "
                 "[--operation NAME] [--output FILE | --input FILE]\n");
    std::exit(2);
}

Options parse(int argc, char** argv) {
    if (argc < 2) {
        usage();
    }
    Options options;
    options.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--cases") {
            options.cases = std::strtoull(value, nullptr, 10);
        } else if (flag == "--seed") {
            options.seed = std::strtoull(value, nullptr, 10);
        } else if (flag == "--output" || flag == "--input") {
            options.file = value;
        } else if (flag == "--operation") {
            options.operation = value;
        } else {
            usage();
        }
    }
    const auto named = [&](Operation operation) { return nameOf(operation) == options.operation; };
    // One operation can be chosen only in compare mode: a recorded file holds results for the
    // whole list in order, and skipping an operation while checking would leave its bytes to be
    // read as the next one's. An unknown name is refused here because it would match nothing in
    // compareAll, which would then report success without comparing a case.
    if (!options.operation.empty() &&
        (options.mode != "compare" ||
         std::none_of(std::begin(allOperations), std::end(allOperations), named))) {
        usage();
    }
    return options;
}

std::string text(ExtendedBits bits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04X:%016" PRIX64, bits.signAndExponent,
                  bits.significand);
    return buffer;
}

// Gives only the operands the operation reads, so a printed difference can be reproduced from its
// line. Operations not named in the switch read both a and b.
std::string describe(Operation operation, const Case& c) {
    switch (operation) {
        case Operation::fromDouble:
        case Operation::fromInteger: {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "%s %016" PRIX64,
                          c.wordIsSigned ? "int64" : "word", c.word);
            return buffer;
        }
        case Operation::squareRoot:
        case Operation::toDouble:
        case Operation::negate:
        case Operation::magnitude:
            return text(c.a);
        default:
            return text(c.a) + " " + text(c.b);
    }
}

// FNV-1a over the fields of every case: the recorded results belong to exactly these cases.
class Digest {
  public:
    void add(std::uint64_t word) {
        // Bytes are taken from the low end by shifting, so the digest does not depend on the
        // machine's byte order.
        for (int k = 0; k < 8; ++k) {
            value_ = (value_ ^ ((word >> (8 * k)) & 0xFF)) * 0x100000001B3u;
        }
    }
    void add(const Case& c) {
        // Each field is widened to a full word, so a case feeds 48 bytes into the digest and
        // struct padding never enters it. Changing the fields or their order makes files recorded
        // earlier fail the check.
        add(c.a.signAndExponent);
        add(c.a.significand);
        add(c.b.signAndExponent);
        add(c.b.significand);
        add(c.word);
        add(c.wordIsSigned ? 1 : 0);
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xCBF29CE484222325u;
};

// Runs every operation over its cases, asks `expected` for each result, and counts where the
// software type differs.
bool compareAll(const Options& options,
                const std::function<Result(Operation, const Case&, std::uint64_t)>& expected,
                const std::function<void(Operation, std::uint64_t)>& digestOf) {
    bool same = true;
    for (const Operation operation : allOperations) {
        if (!options.operation.empty() && nameOf(operation) != options.operation) {
            continue;
        }
        // A fresh generator per operation keeps its cases the same whichever others run: with seed
        // 20261215, add starts from 20261215 and subtract from 20261216. record has to seed in the
        // same way, and reordering the enumerators changes the cases.
        CaseGenerator generator(options.seed + static_cast<std::uint64_t>(operation));
        Digest digest;
        std::uint64_t differences = 0;
        for (std::uint64_t i = 0; i < options.cases; ++i) {
            const Case c = generator.next(operation);
            digest.add(c);
            // Called once per case, in order, and before digestOf; check relies on this, because
            // its callback reads the file sequentially.
            const Result want = expected(operation, c, i);
            const Result got = softwareResult(operation, c);
            if (!(want == got)) {
                if (differences < differencesShown) {
                    std::printf("  %s %s: expected %s, software %s\n",
                                std::string(nameOf(operation)).c_str(),
                                describe(operation, c).c_str(), text(want).c_str(),
                                text(got).c_str());
                }
                ++differences;
            }
        }
        digestOf(operation, digest.value());
        std::printf("%-12s %" PRIu64 " cases, %" PRIu64 " differences\n",
                    std::string(nameOf(operation)).c_str(), options.cases, differences);
        same = same && differences == 0;
    }
    return same;
}

// Least significant byte first on every machine: the bytes 34 12 read as 0x1234. A file that ends
// early stops the program with status 1, so callers never get a partial word.
std::uint64_t readWord(std::FILE* file, int bytes) {
    std::uint64_t word = 0;
    for (int k = 0; k < bytes; ++k) {
        const int byte = std::fgetc(file);
        if (byte == EOF) {
            std::fprintf(stderr, "arithmetic_comparison: the recorded file ends early\n");
            std::exit(1);
        }
        word |= static_cast<std::uint64_t>(byte) << (8 * k);
    }
    return word;
}

#if VARNOSK_HAS_X87_REFERENCE
// Mirror of readWord: byte order and widths must agree between the two.
void writeWord(std::FILE* file, std::uint64_t word, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        std::fputc(static_cast<int>((word >> (8 * k)) & 0xFF), file);
    }
}

int compare(const Options& options) {
    useX87Reference();
    // Both sides receive the same Case object here, so the digest has nothing to guard and is
    // dropped.
    const bool same = compareAll(
        options,
        [](Operation operation, const Case& c, std::uint64_t) { return x87Result(operation, c); },
        [](Operation, std::uint64_t) {});
    return same ? 0 : 1;
}

int record(const Options& options) {
    useX87Reference();
    std::FILE* file = std::fopen(options.file.c_str(), "wb");
    if (file == nullptr) {
        std::perror(options.file.c_str());
        return 1;
    }
    std::fwrite(fileMagic, 1, sizeof fileMagic, file);
    // After the magic come seed and case count, then for each operation its digest and 10 bytes
    // per result, unpadded. With 1000 cases that is 24 + 11 * (8 + 10000) = 110112 bytes.
    writeWord(file, options.seed, 8);
    writeWord(file, options.cases, 8);
    for (const Operation operation : allOperations) {
        CaseGenerator generator(options.seed + static_cast<std::uint64_t>(operation));
        Digest digest;
        std::vector<Result> results;
        // The digest precedes the results in the file but is known only after the last case, so
        // one operation's results wait in memory.
        results.reserve(options.cases);
        for (std::uint64_t i = 0; i < options.cases; ++i) {
            const Case c = generator.next(operation);
            digest.add(c);
            results.push_back(x87Result(operation, c));
        }
        writeWord(file, digest.value(), 8);
        for (const Result& result : results) {
            writeWord(file, result.signAndExponent, 2);
            writeWord(file, result.significand, 8);
        }
    }
    const bool written = std::fclose(file) == 0;
    std::printf("recorded %" PRIu64 " cases of each operation in %s\n", options.cases,
                options.file.c_str());
    return written ? 0 : 1;
}
#endif

// Takes its options by value because the file's seed and case count replace those of the command
// line before compareAll regenerates the cases.
int check(Options options) {
    std::FILE* file = std::fopen(options.file.c_str(), "rb");
    if (file == nullptr) {
        std::perror(options.file.c_str());
        return 1;
    }
    char magic[sizeof fileMagic];
    if (std::fread(magic, 1, sizeof magic, file) != sizeof magic ||
        std::memcmp(magic, fileMagic, sizeof magic) != 0) {
        std::fprintf(stderr, "arithmetic_comparison: %s holds no recorded results\n",
                     options.file.c_str());
        return 1;
    }
    options.seed = readWord(file, 8);
    options.cases = readWord(file, 8);
    // The results of one operation follow its digest; they are read as the cases are made.
    Operation current = allOperations[0];
    bool digestRead = false;
    std::uint64_t recordedDigest = 0;
    bool casesMatch = true;
    const bool same = compareAll(
        options,
        [&](Operation operation, const Case&, std::uint64_t) {
            // The first case of an operation finds digestRead false and takes the 8-byte digest
            // before its own result; later cases read just their 10 bytes.
            if (!digestRead || operation != current) {
                current = operation;
                recordedDigest = readWord(file, 8);
                digestRead = true;
            }
            Result result;
            result.signAndExponent = static_cast<std::uint16_t>(readWord(file, 2));
            result.significand = readWord(file, 8);
            return result;
        },
        [&](Operation operation, std::uint64_t digest) {
            // Results of different cases say nothing about the arithmetic, so a digest mismatch
            // fails the run even if no result differed.
            if (digest != recordedDigest) {
                std::printf("%s: the cases differ from the recorded ones\n",
                            std::string(nameOf(operation)).c_str());
                casesMatch = false;
            }
            digestRead = false;
        });
    std::fclose(file);
    return same && casesMatch ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // check is tried outside the conditional block because it needs no x87. A mode without its
    // file, or an unknown mode, falls through to usage.
    if (options.mode == "check" && !options.file.empty()) {
        return check(options);
    }
#if VARNOSK_HAS_X87_REFERENCE
    if (options.mode == "compare") {
        return compare(options);
    }
    if (options.mode == "record" && !options.file.empty()) {
        return record(options);
    }
#else
    if (options.mode == "compare" || options.mode == "record") {
        std::fprintf(stderr, "arithmetic_comparison: this build has no x87 to compare with\n");
        return 2;
    }
#endif
    usage();
}
