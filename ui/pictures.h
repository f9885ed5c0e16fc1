#pragma once
// The pictures of the window: the triangle diagram and the application icon, drawn by
// resources/draw_pictures.cpp and compiled into the program as their XPM files.

#include <QIcon>
#include <QPixmap>
#include <span>

namespace varnosk::ui {

// A picture that the form description names by its resource path, such as ":/triangle.xpm".
struct NamedPicture {
    const char* resource;
    const char* const* xpm;
};

// Every picture, the icon's three sizes among them.
std::span<const NamedPicture> allPictures();

// The picture that the form description names: the pixmap function of resources/Unit1.ui,
// through which the generated form takes its pictures from the program's own data. A name
// that is not among them is loaded as a file or resource.
QPixmap formPixmap(const char* resource);

// The application's icon in its three sizes.
QIcon applicationIcon();

}  // namespace varnosk::ui
