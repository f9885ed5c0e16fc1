#pragma once
// The cases of a block of batch lines, their stored operands in columns, computed together by the
// library's array calls: for each case the results, the fault and the domain-error reports that
// the command step gives for it alone.
//
// The array calls name the element of a fault but not that of a domain-error report, so a stretch
// of cases in which one is reported is computed again case by case, each report then taken with
// its case. Every computation is free of side effects but its reports and faults, so the second
// computation replaces the first whole.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/tool_command.h"
#include "varnosk/varnosk.h"

namespace varnosk::cli {

class CaseColumns {
  public:
    // Cases a block holds at most.
    static constexpr std::size_t capacity = 4096;

    // For gps and triangle; std::invalid_argument for a tool without an array call.
    explicit CaseColumns(const ToolCommand& tool);

    std::size_t size() const { return count_; }
    bool full() const { return count_ == capacity; }

    // Adds a case of stored operands, one an operand in reading order; gives its element number.
    std::size_t add(std::span<const double> stored);

    // Computes every case added since the last clear(), inside `batch`.
    void compute(const Batch& batch);

    // After compute(): the results of case `element`, one a result row in writing order, when it
    // did not fault.
    double result(std::size_t element, std::size_t row) const { return results_[row][element]; }

    struct Report {
        std::size_t element;
        std::string text;  // a domain error's, or a fault's message as an error box shows it
    };
    // After compute(): in element order, each case's in the order the step gives them.
    const std::vector<Report>& domainErrors() const { return domainErrors_; }
    const std::vector<Report>& faults() const { return faults_; }

    void clear();

  private:
    enum class Tool { gps, triangle };

    void computeInLanes(const Batch& batch, std::size_t start, std::size_t length);
    void computeEachAlone(const Batch& batch, std::size_t start, std::size_t length);
    void computeAlone(const Batch& batch, std::size_t element);

    Tool tool_;
    std::size_t operandCount_;
    std::vector<std::vector<double>> operands_;  // a column an operand, `capacity` long
    std::vector<std::vector<double>> results_;   // a column a result
    std::size_t count_ = 0;
    std::vector<Report> domainErrors_;
    std::vector<Report> faults_;
};

}  // namespace varnosk::cli
