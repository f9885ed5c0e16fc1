#pragma once
// What the Windows window is built from: the form and its components as the form description
// resources/Unit1.ui gives them. win/generate_form_layout.py writes the values (form_layout.h) at
// build time; nothing here is kept by hand a second time.

#include <span>

namespace varnosk::win {

enum class ComponentKind { label, edit, button, image };

// Pixels at 96 pixels per inch: client coordinates for a component, screen coordinates of the
// outer frame for the form.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

struct ComponentDescription {
    const char* name;
    ComponentKind kind;
    int controlId;
    Bounds bounds;
    const wchar_t* text;     // caption or starting text
    const wchar_t* picture;  // resource name of an image's bitmap; nullptr for the other kinds
};

struct FormDescription {
    const wchar_t* className;
    const wchar_t* caption;
    Bounds bounds;
    std::span<const ComponentDescription> components;  // in the order they are created
    std::span<const int> tabOrder;                     // indexes into components
};

}  // namespace varnosk::win
