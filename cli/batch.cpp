#include "batch.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch_fields.h"
#include "case_columns.h"
#include "checked_input.h"
#include "checked_output.h"
#include "degrees_minutes_seconds.h"
#include "escaped_text.h"
#include "line_reader.h"
#include "operand_list.h"
#include "stored_operands.h"
#include "tools/front_end.h"

namespace varnosk::cli {

namespace {

constexpr std::size_t flushThreshold = 64 * 1024;

// The output and reports a block of lines may hold before they are written, beside its cases.
constexpr std::size_t stagedThreshold = 1024 * 1024;

// Spreadsheets write one at the start of a file saved as UTF-8 text.
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// A number, or a coordinate in degrees, minutes and seconds.
bool isNumber(std::string_view text, char decimalSeparator) {
    return looksLikeDegreesMinutesSeconds(text, decimalSeparator) ||
           readsAsNumber(text, decimalSeparator);
}

// A separated line of names, such as "lat1,lon1,lat2,lon2": no field is a number and some field
// is more than blanks. A line with a mistyped number still has numbers in it and is reported as
// the case it is meant to be, and so is a line of numbers with the other decimal mark, such as
// 22.5,113.9 under a comma locale: taken for a header, its case would vanish without an error.
bool isHeader(std::string_view line, LineFormat format, char decimalSeparator,
              std::string& scratch) {
    bool named = false;
    bool numbers = false;
    scratch.clear();
    scratch.reserve(line.size());
    forEachSeparatedField(line, fieldSeparatorOf(format), [&](std::string_view field) {
        const std::string_view text = unquotedField(field, scratch);
        named = named || text.find_first_not_of(' ') != std::string_view::npos;
        numbers = numbers || isNumber(text, decimalSeparator) || isNumber(text, '.') ||
                  isNumber(text, ',');
    });
    return named && !numbers;
}

class BatchRun {
  public:
    BatchRun(const ToolCommand& tool, std::FILE* output, std::FILE* errors, char separator,
             bool flushEachLine, OutputOptions options)
        : tool_(tool),
          output_(output),
          errors_(errors),
          separator_(separator),
          flushEachLine_(flushEachLine),
          cases_(tool, separator, options),
          reading_(commandOperandReading(separator)) {
        out_.reserve(flushThreshold + 4096);
        // A terminal's user waits for each answer, and the trace and JSON record each step: those
        // take the step case by case.
        if (options.arrays && !flushEachLine && !options.trace && !options.json) {
            batch_.emplace();
            columns_.emplace(tool);
            staged_.reserve(CaseColumns::capacity);
        }
    }

    bool ok() const { return ok_; }

    // Writes what is left; a failure to write throws OutputError, and so does any write before.
    void finish() {
        writeBlock();
        flush();
    }

    void process(const Line& line) {
        ++lineNumber_;
        std::string_view text = line.text;
        if (lineNumber_ == 1 && text.starts_with(byteOrderMark)) {
            text.remove_prefix(byteOrderMark.size());
        }
        if (line.tooLong) {
            // Its text is gone; the error takes the form of the lines before it.
            casesSeen_ = true;
            fail("line is longer than " + std::to_string(LineReader::defaultMaxLength) + " bytes");
        } else if (text.empty() || text.front() == '#') {
            if (!cases_.json()) {
                out_.append(text);
                out_ += '\n';
            }
        } else if (const std::optional<LineFormat> header = headerFormat(text)) {
            casesSeen_ = true;
            format_ = *header;
            if (!cases_.json()) {
                appendHeader();
                out_ += '\n';
            }
        } else {
            casesSeen_ = true;
            compute(text);
        }
        if (columns_) {
            stage();
        } else {
            finishLine();
        }
    }

    // Kept until the line is done, so that the domain-error hook, called from inside the
    // computation, never meets a failed write.
    void report(const std::string& message) {
        reports_ += "line " + std::to_string(lineNumber_) + ": " + messageForTerminal(message);
        reports_ += '\n';
    }

  private:
    // A line of the block at hand: where its output and its reports end among the staged ones,
    // and the case it waits for, if any.
    struct StagedLine {
        std::size_t outputEnd;
        std::size_t reportsEnd;
        unsigned long long number;
        LineFormat format;
        std::optional<std::size_t> element;
    };

    // Writes the line's reports, and its output once a block of it is complete.
    void finishLine() {
        if (!reports_.empty()) {
            writeAll(errors_, reports_);
            reports_.clear();
        }
        if (flushEachLine_) {
            flush();
        } else if (out_.size() >= flushThreshold) {
            flushWholeBlocks();
        }
    }

    // The line is held with its block, its output and reports after those of the lines before
    // it, until the block's cases are computed.
    void stage() {
        staged_.push_back(
            {out_.size() - blockStart_, reports_.size(), lineNumber_, format_, element_});
        element_.reset();
        if (columns_->full() || staged_.size() == CaseColumns::capacity ||
            out_.size() - blockStart_ + reports_.size() >= stagedThreshold) {
            writeBlock();
        }
    }

    // Computes the block's cases, then finishes its lines in order as if each had been computed
    // on its own: the same output and reports, written at the same points.
    void writeBlock() {
        if (!columns_ || staged_.empty()) {
            return;
        }
        columns_->compute(*batch_);
        const std::string output = out_.substr(blockStart_);
        out_.resize(blockStart_);
        std::string reports;
        reports.swap(reports_);
        const unsigned long long lastNumber = lineNumber_;
        const LineFormat lastFormat = format_;
        const std::vector<CaseColumns::Report>& domainErrors = columns_->domainErrors();
        const std::vector<CaseColumns::Report>& faults = columns_->faults();
        auto domainError = domainErrors.begin();
        auto fault = faults.begin();
        std::size_t outputStart = 0;
        std::size_t reportsStart = 0;
        for (const StagedLine& line : staged_) {
            out_.append(output, outputStart, line.outputEnd - outputStart);
            reports_.append(reports, reportsStart, line.reportsEnd - reportsStart);
            outputStart = line.outputEnd;
            reportsStart = line.reportsEnd;
            if (line.element) {
                lineNumber_ = line.number;
                format_ = line.format;
                for (; domainError != domainErrors.end() && domainError->element == *line.element;
                     ++domainError) {
                    report(domainError->text);
                }
                if (fault != faults.end() && fault->element == *line.element) {
                    fail(fault->text);
                    ++fault;
                } else {
                    appendResults(*line.element);
                }
            }
            finishLine();
        }
        lineNumber_ = lastNumber;
        format_ = lastFormat;
        staged_.clear();
        columns_->clear();
        blockStart_ = out_.size();
    }

    void appendResults(std::size_t element) {
        ResultTexts results;
        for (std::size_t row = 0; row < tool_.table.results.size(); ++row) {
            results.append(columns_->result(element, row), separator_);
        }
        appendResults(results);
    }
    // The format of `text` if it is a header: a line of names before the first case.
    std::optional<LineFormat> headerFormat(std::string_view text) {
        if (casesSeen_) {
            return std::nullopt;
        }
        const LineFormat format = headerFormatOf(text, separator_);
        if (format == LineFormat::blankSeparated ||
            !isHeader(text, format, separator_, unquoted_)) {
            return std::nullopt;
        }
        return format;
    }

    void appendHeader() {
        const char fieldSeparator = fieldSeparatorOf(format_);
        bool first = true;
        for (const ResultRow& column : tool_.table.results) {
            if (!first) {
                out_ += fieldSeparator;
            }
            appendField(out_, column.name, fieldSeparator);
            first = false;
        }
    }

    void compute(std::string_view text) {
        const Fields fields = splitFields(text, separator_, unquoted_);
        format_ = fields.format;
        if (fields.count != tool_.table.operands.size()) {
            // Named, because a decimal comma under a "." locale splits a line there.
            fail("expected " + std::to_string(tool_.table.operands.size()) + kindOfFields(format_) +
                 operandList(tool_) + "), found " + std::to_string(fields.count));
            return;
        }
        const std::span operands(fields.items.data(), fields.count);
        if (columns_) {
            std::array<double, maxFields> stored;
            try {
                readStoredOperands(tool_, operands, reading_, *batch_,
                                   std::span(stored.data(), fields.count));
            } catch (const Exception& failure) {
                fail(errorBoxText(failure.message()));
                return;
            }
            element_ = columns_->add(std::span(stored.data(), fields.count));
            return;
        }
        const CaseOutcome outcome = cases_.compute(operands, out_);
        if (cases_.json()) {
            cases_.appendJson(out_, operands, outcome, lineNumber_);
            if (!outcome.results) {
                ok_ = false;
                report(outcome.message);
            }
            return;
        }
        if (!outcome.results) {
            fail(outcome.message);
            return;
        }
        appendResults(*outcome.results);
    }

    void appendResults(const ResultTexts& results) {
        const char fieldSeparator = fieldSeparatorOf(format_);
        if (fieldSeparator != separator_) {
            results.appendTo(out_, fieldSeparator);
        } else {
            // Comma-separated under a comma locale: each result holds the separator and is quoted.
            for (std::size_t k = 0; k < results.size(); ++k) {
                if (k > 0) {
                    out_ += fieldSeparator;
                }
                appendField(out_, results[k], fieldSeparator);
            }
        }
        out_ += '\n';
    }

    static const char* kindOfFields(LineFormat format) {
        switch (format) {
            case LineFormat::commaSeparated:
                return " comma-separated fields (";
            case LineFormat::semicolonSeparated:
                return " semicolon-separated fields (";
            case LineFormat::blankSeparated:
                break;
        }
        return " fields (";
    }

    // In a separated line the message is one quoted field, so that the output stays a table
    // that a spreadsheet reads: it may hold separators and quotes of its own.
    void fail(const std::string& message) {
        ok_ = false;
        if (cases_.json()) {
            cases_.appendJsonNoCase(out_, lineNumber_, message);
        } else {
            out_ += "ERROR";
            const std::string shown = messageForTerminal(message);
            if (format_ == LineFormat::blankSeparated) {
                out_ += '\t';
                out_ += shown;
            } else {
                out_ += fieldSeparatorOf(format_);
                appendQuoted(out_, shown);
            }
            out_ += '\n';
        }
        report(message);
    }

    void flush() {
        writeAll(output_, out_);
        out_.clear();
        blockStart_ = 0;
    }

    // Whole blocks of flushThreshold bytes, the rest kept for the next: a file then takes whole
    // pages, as it did from the C library's buffer. A line cut at a block's end is finished by
    // the next write, unless that write fails and ends the run.
    void flushWholeBlocks() {
        const std::size_t whole = out_.size() - out_.size() % flushThreshold;
        writeAll(output_, std::string_view(out_).substr(0, whole));
        out_.erase(0, whole);
    }

    const ToolCommand& tool_;
    std::FILE* output_;
    std::FILE* errors_;
    char separator_;
    bool flushEachLine_;
    CaseOutput cases_;
    OperandReading reading_;
    // The plain batch's: its cases computed a block at a time by the array calls.
    std::optional<Batch> batch_;
    std::optional<CaseColumns> columns_;
    std::vector<StagedLine> staged_;
    std::size_t blockStart_ = 0;          // in out_: the block's output after this
    std::optional<std::size_t> element_;  // the case of the line at hand, in columns_
    std::string out_;
    std::string reports_;                             // of the line at hand, for `errors`
    std::string unquoted_;                            // quoted fields with a quote inside
    LineFormat format_ = LineFormat::blankSeparated;  // of the last line that held a case
    bool casesSeen_ = false;                          // a header comes before them, or not at all
    unsigned long long lineNumber_ = 0;
    bool ok_ = true;
};

}  // namespace

bool runBatch(const ToolCommand& tool, std::FILE* input, std::FILE* output, std::FILE* errors,
              char decimalSeparator, bool flushEachLine, OutputOptions options) {
    BatchRun run(tool, output, errors, decimalSeparator, flushEachLine, options);
    const ScopedDomainErrorHook reports([&run](const std::string& text) { run.report(text); });
    LineReader reader(input);
    Line line;
    try {
        while (reader.next(line)) {
            run.process(line);
        }
    } catch (const InputError&) {
        run.finish();  // the lines read before the failure keep their answers
        throw;
    }
    run.finish();
    return run.ok();
}

}  // namespace varnosk::cli
