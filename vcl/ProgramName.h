#pragma once

// argv[0] of the process, kept by the start-up code; Qt names the application after it.
void SetProgramName(const char* argument0);
const char* ProgramName();
