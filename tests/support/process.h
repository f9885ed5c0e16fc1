#pragma once
// Runs a program as a user's shell would, with a given standard input and environment, and
// collects what it printed and how it exited.

#include <string>
#include <utility>
#include <vector>

namespace varnosk::testing {

struct ProcessResult {
    int exitCode = -1;  // -1: did not exit normally
    std::string out;
    std::string err;
};

// `environment` entries are "NAME=value" set on top of a cleared locale (LC_ALL, LC_NUMERIC and
// LANG are unset first, so a test sees "." unless it names a locale).
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input = {},
                         const std::vector<std::string>& environment = {});

// For a forked child whose standard streams are in place: clears the locale variables, applies
// `environment` and executes `argv`. Returns only when the program could not be started.
void execWithEnvironment(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment);

}  // namespace varnosk::testing
