// The print engine: prints one copy of one form by reading the form's print
// file once from start to end, obeying the section of the chosen print
// mode, composing each printed line in the line buffer (text modes) or
// sending bytes as they come (Graphic mode), through the output channel.
#pragma once
#include <cstdint>

#include "print/value_format.h"

constexpr int kLineBufferSize = 199;
constexpr int kPrintedLineWidth = 80;
// The laser forms package's installation directory, tried after the
// program directory and B: for laser form files.
constexpr const char* kLaserFormsDirectory = "C:\\FORMLITH";

// What print_form_copy ended with.
enum PrintCopyResult : int {
  kPrintCopyDone = 0,
  kPrintCopyEsc = 27,     // the user pressed Esc: this copy and the job stop
  kPrintCopyNoFile = 40,  // the print file is missing: the whole job stops
  kPrintCopyLost = 5,     // the output channel failed: the whole job stops
  kPrintCopyNoData = 19,  // the copy could not be made resident: the job stops
};

struct PrintEngine {
  char print_class;        // 'X' main forms, 'Y', 'N'
  char actual_mode;        // '1'..'4'
  char wanted_section;     // '1', '2', '4'
  char current_section;    // 0 before the first section marker of a run
  char line[kLineBufferSize + 1];
  int16_t line_position;
  int16_t embedded_codes;  // control code bytes placed in the current line
  uint8_t underline;
  int16_t data_only_lines;
  int16_t page_lines;      // lines sent on this page, from 1
  uint8_t page_character;
  char field_text[kFieldTextSize];
  int form;                // the form being printed
  int copy;                // its copy index; -1 for a blank form
  int blank_forms;         // blank forms are printed: no values
  // The print file, read whole.
  const uint8_t* bytes;
  int size;
  int at;
  int result;              // kPrintCopyDone until the copy must stop
};

// The print class of a form: 'X' rows 1..3, 'Y' when its print code is 'Y',
// otherwise 'N'.
void set_print_class(int form);

// Prints every page of a form copy: the copy table index, or the form
// number when blank forms are printed (print choice '4').
int print_form_copy(int copy_or_form);

// Runs print file bytes through the engine for the form and mode already
// chosen (print_form_copy's reading steps); a PrintCopyResult.
int print_file_bytes(const uint8_t* bytes, int size);

// The whole engine state as at program start (no section in force).
void reset_print_engine();
// The line buffer filled with spaces: 80 (start of a copy) or all 199.
void fill_line_buffer(int count);

// The look-ahead of the skip-empty-pages option, from the engine's place in
// its print file: 1 when no value of the page has data (the engine is left
// where the scan stopped: after the page end, or at a section marker), 0
// otherwise (the engine's place unchanged).
int page_is_empty();

// Copies a laser form file to the output: here, on B:, then in the laser
// forms directory; MessageCode 41 when it is in none of them, and the page
// goes on without its form.
void include_laser_file(const char* name);

// The laser form files found nowhere since the start of the job (each
// job clears it), and the name of the first: pages printed without their
// form, which a caller without a screen must report as a failure.
struct MissingLaserForms {
  int count;
  char first[13];  // "NAME.HP"
};
