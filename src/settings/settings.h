// The preparer's settings that outlive a run (ZI93.OPT): directories, colour
// numbers, entry and list behaviour, the preparer's details and the printer
// part. One record, g_settings, read at start-up and written at the end.
#pragma once
#include <cstdint>

#include "platform/dosfs.h"
#include "store/message_codes.h"
#include "store/forms.h"  // kDirectoryWidth, and the work file's directory and mode

struct DosFile;

// Colour numbers in the order of the E record.
enum ColourIndex {
  kColourScreenBackground = 0,
  kColourNormal,
  kColourEmphasis,
  kColourValue,
  kColourMessage,
  kColourTitle,
  kColourMenuBackground,
  kColourMenuText,
  kColourMenuKey,
  kColourBox,
  kColourCount
};

struct PrinterSettings {
  char print_options[18];      // the 17 D-record places + NUL
  char init_string[41];        // 40 characters + NUL
  char horizontal_offset[4];   // 3 characters + NUL
  char vertical_offset[4];
  int16_t horizontal_offset_value;
  int16_t vertical_offset_value;
  char printer_kind;           // "1".. (S record, first place)
  char printer_port;           // "1".."4" (S record, second place)
  char code_mode;              // "D" = driver defaults (V record, first place)
  int16_t control_codes[11][5];  // V record rows
};

struct Settings {
  char federal_data_dir[kDirectoryWidth + 1];
  char data_dir[kDirectoryWidth + 1];
  char print_dir[kDirectoryWidth + 1];
  char federal_program_dir[kDirectoryWidth + 1];
  char title_tag[6];           // 5 characters + NUL
  uint8_t colours[kColourCount];  // 0..15 each, E-record order
  char sort_order;             // '1'..'4'
  char show_descriptions;      // 'Y'
  char auto_advance;           // 'Y'
  // The preparer's details, blank-padded and NUL-terminated.
  char self_employed[2];
  char preparer_name[31];
  char firm_name[31];
  char address[31];
  char city[21];
  char state[3];
  char zip[11];
  char ein[12];
  char preparer_ssn[12];
  char phone[13];
  char preparer_extra[7];      // the 6-character preparer field
  PrinterSettings printer;
};
extern Settings g_settings;

// Where the program runs from, found at start-up: the directory that holds
// the options file and the defaults of the other directories. The last
// device error is what the critical-error handler saw since it was reset.
struct ProgramPlace {
  int program_drive;                      // 0 = A:
  char program_directory[kDosPathMax];    // "C:\PATH"
  uint16_t last_device_error;             // 255 = none since last reset
};
extern ProgramPlace g_program_place;

// What the settings tell the screen, which they do not draw on themselves:
// the layer that owns the screen sets these at start-up. display_kind gives
// the display's kind ('M' monochrome, else colour; null = colour) for the
// default colours; colours_set is called when the colours are set, with
// defaults = 1 for the display kind's defaults (default_settings) and 0 for
// colours read from an options file.
struct SettingsNotice {
  char (*display_kind)();
  void (*colours_set)(int defaults);
};
extern SettingsNotice g_settings_notice;

// Reads the records of an options file (ZI93.OPT, or the federal program's
// FI93.OPT) over the settings, then computes the work file's mode and closes the
// file. 1/0 (0 only for a null file).
int load_settings(DosFile* file);
// Every setting to its default, then federal_defaults.
void default_settings();
// The directories, and the federal program's whole options file when it has
// one.
void federal_defaults();
// Writes ZI93.OPT in the program directory through a temporary file, so that
// a failure part-way leaves the previous file whole. 1/0; shows nothing
// (its callers, which leave the program, show the cursor first).
int save_settings();
// The default colour numbers of a display kind ('M' or 'C'), E-record order.
void default_colours(char display_kind, uint8_t* colours);
void compute_work_file_mode();
// Carries the open work file to the temporary-work directory's TEMP!.S93.
// 0, or kMsgTempStorage when the new file cannot be made: the old one then
// stays the work file. Shows nothing.
MessageCode move_work_file();
