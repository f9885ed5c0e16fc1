#pragma once
// The sentences of varnosk-calc's help text that differ from one system to the other.

#include <string_view>

namespace varnosk::cli {

// Where the decimal separator comes from, one sentence.
std::string_view decimalSeparatorNote();

// Where to read more, one sentence; empty where there is nothing more.
std::string_view furtherReadingNote();

}  // namespace varnosk::cli
