#include "batch.h"

#include <array>
#include <string>

#include "line_reader.h"
#include "numeric/exceptions.h"
#include "numeric/math_functions.h"

namespace varnosk::cli {

namespace {

constexpr std::size_t flushThreshold = 64 * 1024;

// Room for one field more than any tool takes, to tell "too many" from "enough".
constexpr std::size_t maxFields = 5;

struct Fields {
    std::array<std::string_view, maxFields> items;
    std::size_t count = 0;  // may exceed maxFields; only the first maxFields are kept

    void add(std::string_view field) {
        if (count < maxFields) {
            items[count] = field;
        }
        ++count;
    }
};

Fields splitFields(std::string_view line) {
    Fields fields;
    if (line.find('\t') != std::string_view::npos) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            fields.add(line.substr(start, tab - start));
            if (tab == std::string_view::npos) {
                break;
            }
            start = tab + 1;
        }
        return fields;
    }
    std::size_t start = line.find_first_not_of(' ');
    while (start != std::string_view::npos) {
        const std::size_t end = line.find(' ', start);
        fields.add(line.substr(start, end - start));
        start = line.find_first_not_of(' ', end);
    }
    return fields;
}

class BatchRun {
  public:
    BatchRun(const CalcTool& tool, std::FILE* output, std::FILE* errors, char separator,
             bool flushEachLine)
        : tool_(tool),
          output_(output),
          errors_(errors),
          separator_(separator),
          flushEachLine_(flushEachLine) {
        out_.reserve(flushThreshold + 4096);
    }

    ~BatchRun() { flush(); }

    bool ok() const { return ok_; }

    void process(const Line& line) {
        ++lineNumber_;
        if (line.tooLong) {
            fail("line is longer than " + std::to_string(LineReader::defaultMaxLength) + " bytes");
        } else if (line.text.empty() || line.text.front() == '#') {
            out_.append(line.text);
        } else {
            compute(line.text);
        }
        out_ += '\n';
        if (flushEachLine_ || out_.size() >= flushThreshold) {
            flush();
        }
    }

    void report(const std::string& message) {
        const std::string text = "line " + std::to_string(lineNumber_) + ": " + message + '\n';
        std::fwrite(text.data(), 1, text.size(), errors_);
    }

  private:
    void compute(std::string_view text) {
        const Fields fields = splitFields(text);
        if (fields.count != tool_.operands.size()) {
            fail("expected " + std::to_string(tool_.operands.size()) + " fields (" +
                 operandList(tool_) + "), found " + std::to_string(fields.count));
            return;
        }
        try {
            tool_.run(std::span(fields.items.data(), fields.count), separator_, out_);
        } catch (const Exception& failure) {
            fail(errorBoxText(failure.message()));
        }
    }

    void fail(const std::string& message) {
        ok_ = false;
        out_ += "ERROR\t";
        out_ += message;
        report(message);
    }

    void flush() {
        std::fwrite(out_.data(), 1, out_.size(), output_);
        out_.clear();
        if (flushEachLine_) {
            std::fflush(output_);
        }
    }

    const CalcTool& tool_;
    std::FILE* output_;
    std::FILE* errors_;
    char separator_;
    bool flushEachLine_;
    std::string out_;
    unsigned long long lineNumber_ = 0;
    bool ok_ = true;
};

}  // namespace

bool runBatch(const CalcTool& tool, std::FILE* input, std::FILE* output, std::FILE* errors,
              char decimalSeparator, bool flushEachLine) {
    BatchRun run(tool, output, errors, decimalSeparator, flushEachLine);
    const ScopedDomainErrorHook reports([&run](const std::string& text) { run.report(text); });
    LineReader reader(input);
    Line line;
    while (reader.next(line)) {
        run.process(line);
    }
    return run.ok();
}

}  // namespace varnosk::cli
