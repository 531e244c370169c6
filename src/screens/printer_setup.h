// The printer screens of NYSCRN2.S93 (loaded as the menu form by the print
// menu): the printer setup menu with the printer kind menu, the control code
// editor, the port menu and the init string editor, and the print options
// screen. Each edits the printer settings in place.
#pragma once

// The printer setup menu (screen 3). 1 when it ended after one of its own
// choices (the print menu redraws and opens it again), 0 when it was left
// with Esc, 'Q', 'q' or F10.
int printer_setup_menu();

// The print options screen (screen 8); the two offset texts are read into
// their numbers when it ends.
void print_options_screen();

// An offset text as a number: leading spaces skipped, an optional sign,
// decimal digits up to the first other character; blanks give 0.
int offset_value(const char* text);

// "Draft; Substitute" and the like: the print menu's mode line, into text
// (at least 32 bytes).
void print_mode_line(char* text);

// The setup menu's shown code mode: "Default Codes", "Manually Set", or
// "N/A" for the laser and inkjet kinds.
const char* code_mode_name();

// Reads the driver of the printer kind of the settings, showing
// kMsgNoPrintDriver when it was found nowhere.
void load_printer_driver();
