// Under Node the C library knows no locale but C: the separator is taken from the locale that
// LC_ALL, LC_NUMERIC or LANG names, as Node's own locale data (ICU) formats a decimal number in
// it. "C" and "POSIX", an unset or malformed name, or a separator longer than one byte give ".".

#include <emscripten/emscripten.h>

#include "decimal_separator.h"

namespace {

// clang-format off
EM_JS(int, separatorOfEnvironmentLocale, (), {
    const env = process.env;
    const name = env.LC_ALL || env.LC_NUMERIC || env.LANG || "";
    const language = name.split(/[.@]/)[0].replace("_", "-");
    if (language === "" || language === "C" || language === "POSIX") {
        return 46;
    }
    try {
        const parts = new Intl.NumberFormat(language).formatToParts(1.5);
        const decimal = parts.find(part => part.type === "decimal");
        const code = decimal ? decimal.value.charCodeAt(0) : 46;
        return decimal && decimal.value.length === 1 && code < 128 ? code : 46;
    } catch (error) {
        return 46;
    }
});
// clang-format on

}  // namespace

namespace varnosk::cli {

char decimalSeparatorFromEnvironment() {
    return static_cast<char>(separatorOfEnvironmentLocale());
}

}  // namespace varnosk::cli
