// The least a Qt Widgets program does to show Varnosk's window: the same 28 widgets of the same
// kinds at the same places, built in code, with no form file, no resources, no picture and no
// font choice. The start-up probe of the real program is measured against it.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "first_frame.h"

namespace {

struct Place {
    int left, top, width, height;
};

template <typename Widget>
void add(QWidget& window, const char* text, Place place) {
    auto* widget = new Widget(QString::fromLatin1(text), &window);
    widget->setGeometry(place.left, place.top, place.width, place.height);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Varnosk V1.0"));
    add<QLabel>(window, "sNS:", {272, 16, 23, 13});
    add<QLabel>(window, "sEW:", {272, 40, 26, 13});
    add<QLabel>(window, "Distance:", {272, 128, 45, 13});
    add<QLabel>(window, "Angle:", {272, 152, 30, 13});
    add<QLabel>(window, "a:", {8, 32, 9, 13});
    add<QLabel>(window, "b:", {8, 56, 9, 13});
    add<QLabel>(window, "Angle A", {8, 88, 37, 13});
    add<QLabel>(window, "c:", {8, 128, 9, 13});
    add<QLabel>(window, "Angle B", {8, 152, 37, 13});
    add<QLabel>(window, "Angle C", {8, 176, 37, 13});
    add<QLabel>(window, std::string(138, '-').c_str(), {8, 104, 414, 13});
    add<QLabel>(window, "", {120, 24, 137, 81});  // where the diagram goes
    add<QLabel>(window, "eNS:", {272, 64, 24, 13});
    add<QLabel>(window, "eEW:", {272, 88, 27, 13});
    add<QPushButton>(window, "Gps", {344, 200, 75, 25});
    add<QPushButton>(window, "Angle", {40, 200, 75, 25});
    add<QLineEdit>(window, "22.53458", {304, 8, 121, 21});
    add<QLineEdit>(window, "113.920587", {304, 32, 121, 21});
    add<QLineEdit>(window, "?", {320, 120, 105, 21});
    add<QLineEdit>(window, "?", {320, 144, 105, 21});
    add<QLineEdit>(window, "200", {48, 24, 65, 21});
    add<QLineEdit>(window, "180", {48, 48, 65, 21});
    add<QLineEdit>(window, "10", {48, 80, 65, 21});
    add<QLineEdit>(window, "?", {48, 120, 105, 21});
    add<QLineEdit>(window, "?", {48, 144, 105, 21});
    add<QLineEdit>(window, "?", {48, 168, 105, 21});
    add<QLineEdit>(window, "22.5246", {304, 56, 121, 21});
    add<QLineEdit>(window, "113.92195167", {304, 80, 121, 21});
    window.move(508, 219);
    // The size varnosk first shows its window at, before it fits the frame around 447 x 259:
    // the first frames of both cover the same pixels.
    window.resize(447, 259);
    varnosk::bench::quitAfterFirstFrame(window);
    window.show();
    return application.exec();
}
