#pragma once

#include <string_view>

namespace vcl::headless {

// The executable's path, as the start-up code received it; the application's title.
void SetProgramName(const char* argument0);

// Keeps a resource compiled into the program (vcl_add_form_definitions, vcl_add_icon), under
// FOLDER/NAME; the bytes stay where the program holds them.
void StoreResource(const char* path, std::string_view bytes);

} // namespace vcl::headless
