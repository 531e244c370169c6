// The main menu's link to the product's federal program: the screen that
// names its directory, and running VAD93.EXE from there as a child program.
#pragma once

void federal_link_menu();
// Saves the settings, closes the files and runs the federal program; 1 when
// it ran, 0 after showing why it could not.
int run_federal_program();
