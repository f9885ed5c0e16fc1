#pragma once
// The 28 components of the main window as laid out at 96 pixels per inch: name, kind, place
// and size within the window's client area, and starting text.

#include <QRect>
#include <QString>
#include <array>

namespace varnosk::testing {

struct Component {
    const char* name;
    const char* kind;  // the Qt class standing for the component's kind
    QRect geometry;
    const char* text;  // nullptr for the diagram
};

inline const std::array<Component, 28> components{{
    {"Label1", "QLabel", {272, 16, 23, 13}, "sNS:"},
    {"Edit1", "QLineEdit", {304, 8, 121, 21}, "22.53458"},
    {"Label2", "QLabel", {272, 40, 26, 13}, "sEW:"},
    {"Edit2", "QLineEdit", {304, 32, 121, 21}, "113.920587"},
    {"Label12", "QLabel", {272, 64, 24, 13}, "eNS:"},
    {"Edit11", "QLineEdit", {304, 56, 121, 21}, "22.5246"},
    {"Label13", "QLabel", {272, 88, 27, 13}, "eEW:"},
    {"Edit12", "QLineEdit", {304, 80, 121, 21}, "113.92195167"},
    {"Label3", "QLabel", {272, 128, 45, 13}, "Distance:"},
    {"Edit3", "QLineEdit", {320, 120, 105, 21}, "?"},
    {"Label4", "QLabel", {272, 152, 30, 13}, "Angle:"},
    {"Edit4", "QLineEdit", {320, 144, 105, 21}, "?"},
    {"Button1", "QPushButton", {344, 200, 75, 25}, "Gps"},
    {"Label5", "QLabel", {8, 32, 9, 13}, "a:"},
    {"Edit5", "QLineEdit", {48, 24, 65, 21}, "200"},
    {"Label6", "QLabel", {8, 56, 9, 13}, "b:"},
    {"Edit6", "QLineEdit", {48, 48, 65, 21}, "180"},
    {"Label7", "QLabel", {8, 88, 37, 13}, "Angle A"},
    {"Edit7", "QLineEdit", {48, 80, 65, 21}, "10"},
    {"Label8", "QLabel", {8, 128, 9, 13}, "c:"},
    {"Edit8", "QLineEdit", {48, 120, 105, 21}, "?"},
    {"Label9", "QLabel", {8, 152, 37, 13}, "Angle B"},
    {"Edit9", "QLineEdit", {48, 144, 105, 21}, "?"},
    {"Label10", "QLabel", {8, 176, 37, 13}, "Angle C"},
    {"Edit10", "QLineEdit", {48, 168, 105, 21}, "?"},
    {"Image1", "QLabel", {120, 24, 137, 81}, nullptr},
    {"Button2", "QPushButton", {40, 200, 75, 25}, "Angle"},
    {"Label11",
     "QLabel",
     {8, 104, 414, 13},
     "------------------------------------------------"
     "------------------------------------------------"
     "------------------------------------------"},
}};

}  // namespace varnosk::testing
