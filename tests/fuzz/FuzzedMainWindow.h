#pragma once

#include <string>
#include <string_view>

// Builds a form of the main window's class, publishing the same components and handlers, from
// the definition given, then destroys it. Returns an empty text where the definition gave the
// whole window, else the message of the Exception it raised. Aborts where the outcome breaks
// the reader's promises: a half-built form kept, an error that does not name the definition,
// anything left behind.
std::string BuildMainWindow(std::string_view definition);
