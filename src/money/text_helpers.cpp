// In-place helpers on NUL-terminated, blank-padded field texts. None of them
// writes beyond the text's own NUL except fill_text and copy_text, whose
// callers size the destination.
#include <cstring>

#include "money/money.h"

namespace {

// Edits field texts in place: the scanners here find the length, the leading spaces or the last
// non-space, and the editing routines then work inside that length. Justifying and shifting keep
// the length and refill vacated places with spaces, while trimming and removing spaces move the
// NUL forward. Only the space character counts as blank.
int length_of(const char* text) { return static_cast<int>(std::strlen(text)); }

int leading_spaces(const char* text) {
  int n = 0;
  while (text[n] == ' ') ++n;
  return n;
}

// Index of the last non-space character, or -1 when there is none.
int last_non_space(const char* text) {
  int last = -1;
  for (int i = 0; text[i] != 0; ++i)
    if (text[i] != ' ') last = i;
  return last;
}

bool starts_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

void fill_text(char* text, char character, int n) {
  int i = 0;
  for (; i < n; ++i) text[i] = character;
  text[i] = 0;
}

void remove_spaces(char* text) {
  int out = 0;
  for (int i = 0; text[i] != 0; ++i)
    if (text[i] != ' ') text[out++] = text[i];
  text[out] = 0;
}

// An all-blank text has no last non-space, so -1 + 1 puts the NUL at index 0.
void trim_right(char* text) { text[last_non_space(text) + 1] = 0; }

void right_justify(char* text) {
  int length = length_of(text);
  int last = last_non_space(text);
  if (last < 0) return;
  // "AB   " has length 5 and last 1, so it shifts by 3 to "   AB".
  int shift = length - 1 - last;
  if (shift == 0) return;
  std::memmove(text + shift, text, static_cast<size_t>(last + 1));
  for (int i = 0; i < shift; ++i) text[i] = ' ';
}

int shift_left(char* text, int n) {
  // Refusing here keeps non-space characters from being lost and n within the length.
  if (n < 0 || leading_spaces(text) < n) return -1;
  if (n == 0) return 0;
  int length = length_of(text);
  std::memmove(text, text + n, static_cast<size_t>(length - n));
  for (int i = length - n; i < length; ++i) text[i] = ' ';
  return 0;
}

int shift_right(char* text, int n) {
  int length = length_of(text);
  // An empty text fails even for n = 0; otherwise the last n characters are overwritten, blank or
  // not.
  if (n < 0 || n >= length) return -1;
  if (n == 0) return 0;
  std::memmove(text + n, text, static_cast<size_t>(length - n));
  for (int i = 0; i < n; ++i) text[i] = ' ';
  return 0;
}

void zero_fill_left(char* text) {
  for (int i = 0; text[i] == ' '; ++i) text[i] = '0';
}

int end_of_text(const char* text) {
  int position = last_non_space(text) + 1;
  int limit = length_of(text) - 1;
  // A full field has no free place, so "ABCDE" gives 4, its last character, while "AB   " gives 2.
  if (position > limit) position = limit;
  return position < 0 ? 0 : position;
}

int find_char(const char* text, int start, char character) {
  int length = length_of(text);
  if (start < 0) start = 0;
  for (int i = start; i < length; ++i)
    if (text[i] == character) return i;
  return -1;
}

int count_spaces(const char* text) {
  int n = 0;
  for (int i = 0; text[i] != 0; ++i)
    if (text[i] == ' ') ++n;
  return n;
}

void copy_text(char* destination, const char* source, int n) {
  int i = 0;
  // Up to n + 1 bytes are written, counting the NUL.
  for (; i < n && source[i] != 0; ++i) destination[i] = source[i];
  destination[i] = 0;
}

void blank_statement_reference(char* text) {
  if (!starts_with(text, "See Statement") && !starts_with(text, "See Stmt")) return;
  for (int i = 0; text[i] != 0; ++i) text[i] = ' ';
}
