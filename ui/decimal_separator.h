#pragma once

#include <QLocale>

namespace varnosk::ui {

// The decimal separator that number entry and display use under `locale`: its decimal point
// when that is a single ASCII character, "." otherwise. Number text is handled as bytes, so a
// separator that takes more than one byte cannot serve.
char decimalSeparatorOf(const QLocale& locale);

}  // namespace varnosk::ui
