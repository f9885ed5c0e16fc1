/*
 * Works on the path's text alone, the title starting from the file name.
 */
#include "program_names.h"

namespace varnosk::app {

QString programFileNameOf(const QString& programPath) {
    // Without a "/" lastIndexOf gives -1, so the whole path is kept.
    return programPath.mid(programPath.lastIndexOf(u'/') + 1);
}

QString applicationTitleOf(const QString& programPath) {
    QString name = programFileNameOf(programPath);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        name.truncate(dot);
    }
    return name.left(1) + name.mid(1).toLower();
}

}  // namespace varnosk::app
