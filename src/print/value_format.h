// The printed text of a line's value, by the line's kind and width, and the
// thousands separators of printed amounts.
#pragma once
#include <cstdint>

// Field texts hold a line's widest value with its separators.
constexpr int kFieldTextSize = 192;

// The value of line `line` of the active form, formatted for print, into
// text (kFieldTextSize bytes). A line outside the form, or without a value,
// gives an empty text.
void format_line_value(int line, char* text);
// The same for a value given by its kind letter, width and value bytes.
void format_value(char kind_letter, int width, const uint8_t* value, char* text);

// Separators into a right-aligned number text (kFieldTextSize bytes), in
// place: with whole-dollar rounding the cents are dropped first; the text
// grows by at least one character.
void insert_thousands(char* text);
