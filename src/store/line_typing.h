// Typing one line's value as the preparer types it, key by key, into a field
// held in memory, and storing the typed text by the line's kind. The field
// editor on the screen types through these, and so does a program that sets
// a line with no screen, so both take the same keys and store the same value.
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "store/forms.h"

// The widest field plus its NUL.
constexpr int kEditBufferSize = 128;

// Fields this wide or wider take Tab, Shift-Tab, Home and End as editing keys.
constexpr int kWideFieldWidth = 30;

// The field being typed, one character per column. insert_mode is the
// editor's insert mode as typing starts; type_character may end it.
struct TypedField {
  char text[kEditBufferSize];
  int width;
  int insert_mode;
};

// What type_character did beyond putting the character in.
constexpr int kTypedFull = 1;      // the field is full and auto-advance moves on
constexpr int kTypedReplaced = 2;  // typing at the start of a short field cleared it and ended insert mode

// The character that a key stores in a field of the kind, if it stores one.
bool stored_character(KeyCode key, char kind, char* out);

// Puts a typed character at place *n of the field (tag: the line's format
// tag, or null) and moves *n on; auto_advance is the 'Y'/'N' setting.
// Returns kTypedFull and kTypedReplaced bits.
int type_character(TypedField* field, char ch, const char* tag, int* n, char auto_advance);

// Backspace at place *n: back one place and blank it.
void rub_out_character(TypedField* field, int* n);

// Stores the field's text into the line's value by kind. 0, storing nothing,
// when the number does not fit the line: wider than its field once
// normalised, or outside the range of its slot (a figure is never stored as
// a different one). The text is normalised in place as it is stored.
int store_value(const LineRecord& line, char kind, TypedField* field);

// Brings an edited amount of kind $, %, Z, @ or X into the fixed-point text
// that parse_number reads: right-justified, with the point and decimals of
// its kind, rounded when the rounding setting asks; all "*" when it cannot
// fit the field.
void normalise_amount_text(char* text, char kind_letter);

// The lines of a form's page: begin, and one after its last line.
struct PageRange {
  int begin;
  int end;
};
PageRange page_range(int form, int page);
bool on_page(int form, int page, int line);

// The first page whose line range holds the line, at most the page count.
int page_of_line(int form, int line);

// Types text into line `line` of the active form as the preparer types it
// into a blank field with insert mode off: each character is a key, an empty
// text is one Backspace (the field rubbed out), and once the field is full
// and auto_advance is 'Y' the entry has moved on and the rest is not typed.
// Then the value is stored as the field editor stores it on Enter.
// *refused_keys counts the characters the field does not take (the editor
// beeps on them; on a line that a copy hangs on, every key, as the editor
// refuses each with kMsgEntryNotPermitted). Returns 1 when the value is stored or nothing was typed
// into the field, 0 when the value does not fit the line and nothing was
// stored (the editor then shows kMsgInvalidValue; typing "" stores the blank
// field, as rubbing it out does). A line outside the active form's table, or
// of width 0, takes nothing and returns 1; a field wider than the buffer is
// typed in its first kEditBufferSize - 1 places, as the editor types it.
int type_line_text(int line, const char* text, char auto_advance, int* refused_keys);
