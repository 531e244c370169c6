// Amounts in cents, rates in basis points, number text for screens and print,
// day numbers of dates, path building and the small text helpers.
#pragma once
#include <cstdint>

#include "platform/dosfs.h"  // disk_free_space, disk_total_space

using Amount = int32_t;  // cents
using Rate = int32_t;    // units of 0.0001: 10000 = 100 %

// The one setting that amounts follow: rounding = 'Y' rounds amounts to
// whole dollars, as they are computed and as they are typed. It lives here,
// below the settings, because money reads no settings; the options file
// reads and writes it.
struct MoneySettings {
  char rounding;
};
extern MoneySettings g_money_settings;

Amount round_amount(Amount amount);  // whole dollars when rounding is "Y"
Amount apply_rate(Amount amount, Rate rate);
Rate rate_of(int32_t a, int32_t b);
// A sum or product worked in 64 bits, held to the Amount range instead of
// wrapping.
Amount saturate_amount(int64_t value);

// Right-justified in width; the buffer holds width + 1.
void format_number(int32_t value, char* buffer, int width, int decimals);
void format_integer(int32_t value, char* buffer, int width);
void format_whole_dollars(Amount amount, char* buffer, int width);
int32_t parse_number(const char* text, char kind_letter);
// parse_number's value when it lies within lowest..highest (which lie within
// the 32-bit range): 1 with *value set, else 0 with *value untouched.
int parse_number_within(const char* text, char kind_letter, int64_t lowest, int64_t highest,
                        int32_t* value);

uint16_t day_number(const char* date_text);  // "MM?DD?YY"; 0 when invalid

void make_path(char* out, const char* directory, const char* name, const char* extension);

void fill_text(char* text, char character, int n);
void remove_spaces(char* text);
void trim_right(char* text);
void right_justify(char* text);
int shift_left(char* text, int n);   // 0, or -1 when too few leading spaces
int shift_right(char* text, int n);  // 0, or -1 when n >= length
void zero_fill_left(char* text);
int end_of_text(const char* text);
int find_char(const char* text, int start, char character);
int count_spaces(const char* text);
void copy_text(char* destination, const char* source, int n);
void blank_statement_reference(char* text);
