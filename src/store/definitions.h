// Form definitions: the form memory block (data homes and definition cache),
// reading a definition into the working tables, the value slots of each
// layout, and the empty values of a copy.
#pragma once
#include <cstdint>

#include "store/forms.h"

constexpr const char* kWorkingStatus = "Working. Please wait...";

// The notice while a definition is read from disk (kWorkingStatus). The
// store draws nothing itself: the layer that owns the screen sets these at
// start-up, and while they are null a read shows nothing.
struct DefinitionNotice {
  void (*show)(const char* text);
  void (*clear)();
};
extern DefinitionNotice g_definition_notice;

// Fixed-layout slot tables, by form: slots[f][line] is the byte offset of the
// line's slot in the form's data area (-1 = no slot), counts[f] the table's
// length. Filled from the generated line tables; null for packed forms.
struct FixedLayouts {
  const int16_t* slots[kFormCount];
  int counts[kFormCount];
};
extern FixedLayouts g_fixed_layouts;

// 1 for the forms whose slots come from a fixed table (1, 2, 3, 6, 8, 11, 17).
int is_fixed_layout(int form);

// Lays out the homes of forms 2..18 and the definition cache pool, and starts
// both label pools afresh. Returns 1 (0 when the memory is not there).
int allocate_form_memory();

// Makes the form's definition the resident one of its set (the menu set for
// form 0); 1 on success, 0 when the definition could not be read.
int load_form(int form);

// Reads the form's definition from the file at path into its set's working
// tables and the catalogue row; 1, or 0 when the file is missing or the
// definition breaks the format or the tables' limits.
int read_definition(int form, const char* path);

// Points a line (of the menu form) at a value of size bytes that its caller
// owns, and holds the line to that value, so that no screens file can make
// drawing or typing reach past it: a text line wider than the value holds is
// narrowed to it, and a line of another kind whose value would take more
// than size bytes is made a text line of the value's width. A null value
// (or a null line) leaves the line without one.
void point_line_value(LineRecord* line, void* value, int size);
// The same for a text the caller owns: a line of a number kind is made a
// text line, so that typing never stores a number's bytes in the text; a
// one-character line stays one.
void point_line_text(LineRecord* line, char* text, int size);

// Empty values in every line of the form's data area, and cleared LineFlags.
void init_form_data(int form);
// The character that init_form_data puts into a one-character line (kinds B
// and Y): a main form's defaults ("1" for the filing status, "N" for the
// federal dependant), else a blank.
char empty_line_character(int form, int line);

// The bytes of the line's value slot in the form's data area.
int line_slot_size(const LineRecord& line);

// The character the form editor shows three columns left of the line on its
// page: 'O' for an overridden line and '*' for a line with any other flag
// (the active copy's flags), else the character of the page's own texts
// there ('C' marks a computed line that takes an override). ' ' when no text
// is there or the line stands too far left. The form must be the active one.
uint8_t line_mark(int form, int line);
