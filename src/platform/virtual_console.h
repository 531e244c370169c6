// The scripted console: keys come from a script, the screen is dumped as
// text on request and when the keys run out, the clock is fixed and the lock
// keys are toggled by the script. It never touches a terminal.
#pragma once
#include <cstdio>

// Parses the key script (see the runner's usage text for the grammar) and
// installs the driver. Dumps go to out; with show_attrs each dump is followed
// by the attribute grid. Returns 1, or 0 with a message in error (a bad token).
int install_virtual_console(const char* script, int show_attrs, FILE* out,
                            char* error, int error_size);

// Writes one dump of g_screen in the runner's format.
void dump_virtual_screen();
