#pragma once
// Inputs for the benchmarks, the same on every run: GPS points as a receiver logs them (a start
// anywhere on the globe, an end within about a degree of it, six decimals) and triangles with
// sides up to 1000 and an included angle strictly between 0 and 180 degrees.

#include <cstdint>
#include <string>
#include <vector>

namespace varnosk::bench {

// One case as the text of its operands, in the command's reading order and separated by
// spaces: "LAT1 LON1 LAT2 LON2" or "A B ANGLE".
using CaseLine = std::string;

enum class Tool { gps, triangle };

// The `index`-th case of a tool. Cases are independent of one another, so a file of any length
// is produced line by line without holding it.
CaseLine caseLine(Tool tool, std::uint64_t index);

std::vector<CaseLine> caseLines(Tool tool, std::size_t count);

}  // namespace varnosk::bench
