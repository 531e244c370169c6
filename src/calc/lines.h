// Reading and writing the named lines of the return's forms from the
// calculations. Main-form lines live in the always-resident main data area;
// a supporting form's lines live in the shared data page, which each access
// makes the form's own first (as the calculations' page switching requires).
// Values are little-endian in the data areas, as the work file stores them.
#pragma once
#include <cstdint>

#include "money/money.h"
#include "store/line_ref.h"

Amount line_amount(const LineRef& line);          // kinds N, $, %, Z, @, X
void set_line_amount(const LineRef& line, Amount value);
int16_t line_count(const LineRef& line);          // kind I
void set_line_count(const LineRef& line, int16_t value);
char line_char(const LineRef& line);              // kinds B, Y
void set_line_char(const LineRef& line, char value);
const char* line_text(const LineRef& line);       // kind A: width characters
void set_line_text(const LineRef& line, const char* text);  // blank-padded

// The line's LineFlags byte; a non-zero byte protects a computed line.
uint8_t line_flags(const LineRef& line);
int line_protected(const LineRef& line);
// Writes the amount unless the line is protected; returns the line's value
// afterwards, which the calculation goes on with.
Amount set_amount_unless_protected(const LineRef& line, Amount value);
