// The inspection commands of zi93-data that go through the program's own
// code: the lines of every form as load_form lays them out, and a page as
// draw_screen draws it with empty values.
#pragma once

// zi93-data --lines PROGRAM_DIR: one row per line of every form.
int list_form_lines(const char* program_dir);
// zi93-data --render PROGRAM_DIR FORM PAGE: the page in the runner's dump
// format. Form 0 is the main menu screens file.
int render_form_page(const char* program_dir, int form, int page);
// zi93-data --topic PROGRAM_DIR FILE TOPIC: a help text as the viewer loads
// it (topic 0: a file without the header of topics), one "|" line per line
// with its words and runs expanded and "`" at each switch of the highlight,
// and "anchor N" before the line that anchor N marks.
int show_help_topic(const char* program_dir, const char* file_name, int topic);
