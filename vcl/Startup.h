#pragma once

// The program's entry function. The start-up code calls it once every unit is initialised, then
// destroys the application object and ends the process with what it returned.
int ProgramMain();
