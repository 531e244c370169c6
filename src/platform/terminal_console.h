// The console on a real terminal: g_screen drawn through ncursesw, keys
// decoded from the terminal's bytes, lock keys from the Linux console, and
// the terminal given back intact on every way out of the program.
#pragma once

// Opens the controlling terminal and fills g_console_driver. When no usable
// terminal is there it says so on stderr and ends the process with status 8.
void install_terminal_console();
