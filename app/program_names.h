#pragma once
// The two names derived from the program file's path.

#include <QString>

namespace varnosk::app {

// The program file's name: what follows the last "/", extension included. It is the caption of
// the domain-error box.
QString programFileNameOf(const QString& programPath);

// The application title: the file name cut before its first ".", its first character kept as
// it is and the rest in lower case ("/opt/SAMPLE.EXE" gives "Sample"). It is the caption of the
// error box.
QString applicationTitleOf(const QString& programPath);

}  // namespace varnosk::app
