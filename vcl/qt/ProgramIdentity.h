#pragma once

namespace vcl::qt {

// Who the program is, as the start-up code knows it: argv[0], which Qt names the application
// after, and the application id and version the build records (empty until set).
void SetProgramName(const char* argument0);
const char* ProgramName();
void SetApplicationId(const char* id, const char* version);
const char* ApplicationId();
const char* ApplicationVersion();

} // namespace vcl::qt
