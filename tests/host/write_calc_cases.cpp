// Writes the reference comparison's seeded cases as batch input for varnosk-calc, so that the same
// lines can be fed to the Linux and the Windows program.
//
// usage: write_calc_cases CASES SEED OUTPUT_DIRECTORY
//
// One file a tool and decimal separator, since a run of varnosk-calc has one separator:
// gps-point.txt, gps-comma.txt, triangle-point.txt, triangle-comma.txt. Fields are separated by
// tabs, so that blanks inside a field text reach the number entry as typed.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "case_generator.h"

namespace {

using varnosk::reference::Case;

struct Output {
    std::FILE* file = nullptr;
    std::string path;
};

bool writeLine(Output& output, const std::vector<const std::string*>& fields) {
    std::string line;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (fields[k]->find_first_of("\t\r\n") != std::string::npos) {
            std::fprintf(stderr, "a field text holds a tab or a line end: cannot write it\n");
            return false;
        }
        if (k > 0) {
            line += '\t';
        }
        line += *fields[k];
    }
    line += '\n';
    return std::fwrite(line.data(), 1, line.size(), output.file) == line.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CASES SEED OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const unsigned long long cases = std::strtoull(argv[1], nullptr, 10);
    const std::string directory = argv[3];
    Output outputs[2][2];  // [gps, triangle][point, comma]
    const char* names[2][2] = {{"gps-point.txt", "gps-comma.txt"},
                               {"triangle-point.txt", "triangle-comma.txt"}};
    for (int tool = 0; tool < 2; ++tool) {
        for (int separator = 0; separator < 2; ++separator) {
            Output& output = outputs[tool][separator];
            output.path = directory + "/" + names[tool][separator];
            output.file = std::fopen(output.path.c_str(), "wb");
            if (output.file == nullptr) {
                std::perror(output.path.c_str());
                return 1;
            }
        }
    }
    varnosk::reference::CaseGenerator generator(std::strtoull(argv[2], nullptr, 10));
    for (unsigned long long i = 0; i < cases; ++i) {
        const Case c = generator.make(i);
        Output& output = outputs[c.isGps ? 0 : 1][c.decimalSeparator == '.' ? 0 : 1];
        const bool written =
            c.isGps ? writeLine(output, {&c.gps.startLatitude, &c.gps.startLongitude,
                                         &c.gps.endLatitude, &c.gps.endLongitude})
                    : writeLine(output, {&c.triangle.a, &c.triangle.b, &c.triangle.angleA});
        if (!written) {
            return 1;
        }
    }
    for (auto& tool : outputs) {
        for (Output& output : tool) {
            if (std::fclose(output.file) != 0) {
                std::perror(output.path.c_str());
                return 1;
            }
        }
    }
    return 0;
}
