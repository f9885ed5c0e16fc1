#include "comma_locale.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace varnosk::testing {

namespace {

namespace fs = std::filesystem;

const char* const localeName = "de_DE.UTF-8";

// Made in a scratch folder and renamed into place, so that test processes running at the same
// time never see a locale half written.
fs::path compiledLocales() {
    const fs::path folder =
        fs::temp_directory_path() / ("varnosk-locales-" + std::to_string(getuid()));
    if (fs::exists(folder / localeName / "LC_NUMERIC")) {
        return folder;
    }
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const fs::path scratch = folder / ("making-" + std::to_string(getpid()));
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + scratch.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0 || fs::exists(scratch / "LC_NUMERIC")) {
        fs::rename(scratch, folder / localeName, ignored);
    }
    fs::remove_all(scratch, ignored);  // left only when another process was first
    return folder;
}

}  // namespace

std::vector<std::string> commaLocale(const std::string& variable) {
    static const fs::path folder = compiledLocales();
    if (!fs::exists(folder / localeName / "LC_NUMERIC")) {
        return {};
    }
    return {"LOCPATH=" + folder.string(), variable + "=" + localeName};
}

}  // namespace varnosk::testing
