// The setup menu and its four screens (general settings, colours, the paid
// preparer, the title tag), which edit g_settings in place through the value
// slots of the setup screens file's lines, and the work that follows each.
#pragma once
#include <cstdint>

// Where a field of a setup screen keeps its value: a text of size - 1
// characters plus NUL (kind A lines), or one character (kind B and Y lines).
struct SettingSlot {
  uint8_t* value;
  int size;
  char shape;  // 'T' text, 'C' character
};

inline SettingSlot text_slot(char* text, int size) {
  return SettingSlot{reinterpret_cast<uint8_t*>(text), size, 'T'};
}

inline SettingSlot char_slot(char* c) { return SettingSlot{reinterpret_cast<uint8_t*>(c), 1, 'C'}; }

// Points the lines of a page of the menu form at the slots, in order, and
// pads each text slot with blanks to its field's width. A line whose field
// the slot cannot hold, or that has no slot, shows an empty value of its
// own instead. Returns how many lines got their slot.
int point_page_lines(int page, const SettingSlot* slots, int count);

// The colour screen's two-character texts: "07" for 7. The text holds 3.
void colour_text(int number, char* text);
// The number a colour field stands for (its digits, with blanks and "_"
// ignored; none is 0), or -1 when it is not a number 0 to 15.
int colour_number(const char* text);
// The E-record place of the colour shown in field n (0..9) of the colour
// screen, whose order keeps the box beside the other texts.
int colour_of_field(int field);

// What follows the general screen: the three directories trimmed and
// upper-cased, the return list marked out of date, the work file carried to
// a changed temporary-work directory, the work-file mode recomputed, and an
// open work file closed and, in mode 2, reopened for update.
void apply_general_settings(const char* previous_temp_dir);

void setup_menu();
