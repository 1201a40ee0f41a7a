#pragma once

#include "vcl/Graphics.h"
#include "vcl/Handles.h"

#include <string_view>

namespace vcl::headless {

// A window: what the core last gave it.
struct Window {
    UnicodeString text;
    Window* parent = nullptr;
    bool visible = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    TFont font;
    TColor colour = clBtnFace;
};

// The window behind a control's or a form's handle, for tests to read.
inline const Window& WindowOf(TWindowHandle window) {
    return *window;
}

// The executable's path, as the start-up code received it; the application's title.
void SetProgramName(const char* argument0);

// Keeps a resource compiled into the program (vcl_add_form_definitions, vcl_add_icon), under
// FOLDER/NAME; the bytes stay where the program holds them.
void StoreResource(const char* path, std::string_view bytes);

} // namespace vcl::headless
