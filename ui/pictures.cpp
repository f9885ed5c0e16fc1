/*
 * Turns XPM arrays compiled into the program into pixmaps and the icon. A path is looked up in a
 * fixed table and its array decoded by imageFromXpm(); an unknown path goes to QPixmap's own
 * loading.
 */
#include "pictures.h"

#include <array>
#include <cstring>

#include "xpm_image.h"

// The XPM files are C source: each defines one array of strings.
#include "triangle.xpm"
#include "varnosk-16.xpm"
#include "varnosk-32.xpm"
#include "varnosk-48.xpm"

namespace varnosk::ui {

namespace {

const std::array<NamedPicture, 4> pictures{{
    {":/triangle.xpm", triangle_xpm},
    {":/varnosk-16.xpm", varnosk_16_xpm},
    {":/varnosk-32.xpm", varnosk_32_xpm},
    {":/varnosk-48.xpm", varnosk_48_xpm},
}};

const NamedPicture* pictureNamed(const char* resource) {
    for (const NamedPicture& picture : pictures) {
        // Compares characters, as equal paths may have different addresses.
        if (std::strcmp(picture.resource, resource) == 0) {
            return &picture;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const NamedPicture> allPictures() {
    // The span views a static array, so it stays valid while the program runs.
    return pictures;
}

QPixmap formPixmap(const char* resource) {
    if (const NamedPicture* picture = pictureNamed(resource)) {
        return QPixmap::fromImage(imageFromXpm(picture->xpm));
    }
    return QPixmap(QString::fromUtf8(resource));
}

QIcon applicationIcon() {
    QIcon icon;
    for (const char* size : {":/varnosk-16.xpm", ":/varnosk-32.xpm", ":/varnosk-48.xpm"}) {
        icon.addPixmap(formPixmap(size));
    }
    return icon;
}

}  // namespace varnosk::ui
