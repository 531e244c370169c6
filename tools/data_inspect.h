// The inspection commands of zi93-data that go through the program's own
// code: the lines of every form as load_form lays them out, and a page as
// draw_screen draws it with empty values.
#pragma once

// zi93-data --lines PROGRAM_DIR: one row per line of every form.
int list_form_lines(const char* program_dir);
// zi93-data --render PROGRAM_DIR FORM PAGE: the page in the runner's dump
// format. Form 0 is the main menu screens file.
int render_form_page(const char* program_dir, int form, int page);
