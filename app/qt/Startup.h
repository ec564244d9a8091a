#pragma once

// The program's whole life: the application, the game window, the hidden settings window and
// the event loop. Returns the exit status. ProgramName is all Qt is told of the command line.
int RunKladus(char* ProgramName);
