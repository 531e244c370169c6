// The program's entry, start-up order, main and return menus, and the
// orderly end. ProgramState is the menus' own state; where the program runs
// from is g_program_place (settings).
#pragma once
#include <cstdint>

#include "platform/dosfs.h"
#include "ui/messages.h"

struct ProgramState {
  int16_t main_menu_position;             // kept between visits
};
extern ProgramState g_program;

int run_program(int argc, char** argv);  // main's body; returns the exit status
void initialise_program(const char* program_path);
void run_main_menu(char initial_key);
void run_return_menu();
// The empty return on the main form, and the editor on it.
void start_new_return(int main_form);
void shut_down();
[[noreturn]] void fatal_error(MessageCode code);
void critical_error_handler(int device_error_code);
