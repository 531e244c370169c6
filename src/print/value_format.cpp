// Printed values. Amounts are written by the same number text routines as on
// screen; a number too wide for its printed field is printed as '*' in every
// place rather than cut to its last digits.
#include "print/value_format.h"

#include <cstring>

#include "money/money.h"
#include "platform/bytes.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

// Turns a value's bytes into print text according to its kind letter. format_line_value finds the
// record in the active form, and format_value limits the width and picks the routine. Numbers are
// first written into a wide scratch text to see whether they fit, then written again at the
// field's width. Separators come last and make the text longer than that width, so callers need
// the full kFieldTextSize buffer. The rounding setting changes the '$' and 'Z' kinds here.
constexpr int kWideNumber = 40;  // wider than any 32-bit number with its point

int clamp_width(int width) {
  if (width < 0) return 0;
  // Room is left for the separators that insert_thousands adds.
  return width > kFieldTextSize / 2 ? kFieldTextSize / 2 : width;
}

int significant_length(const char* text) {
  int i = 0;
  while (text[i] == ' ') ++i;
  return static_cast<int>(std::strlen(text + i));
}

void fill(char* text, char c, int n) {
  for (int i = 0; i < n; ++i) text[i] = c;
  text[n] = 0;
}

// decimals < 0: format_integer ("0" for zero); otherwise format_number.
void number_text(int32_t value, int width, int decimals, char* text) {
  char wide[kWideNumber + 1];
  if (decimals < 0) format_integer(value, wide, kWideNumber);
  else format_number(value, wide, kWideNumber, decimals);
  // Leading spaces are only alignment and do not count. The number 12345 in a field of width 4 has
  // five significant characters and becomes "****".
  if (significant_length(wide) > width) {
    fill(text, '*', width);
    return;
  }
  if (decimals < 0) format_integer(value, text, width);
  else format_number(value, text, width, decimals);
}

void whole_dollars_text(int32_t cents, int width, char* text) {
  char wide[kWideNumber + 1];
  format_whole_dollars(cents, wide, kWideNumber);
  if (significant_length(wide) > width) fill(text, '*', width);
  else format_whole_dollars(cents, text, width);
  // One separator, before the fourth place from the end.
  const int length = static_cast<int>(std::strlen(text));
  int at = length - 4;
  if (at < 0) at = 0;
  // Below 1000.00 in either direction a space takes the comma's place, so the text grows by one
  // character whatever the amount and the columns stay aligned.
  const char separator = cents > 99999 || cents < -99999 ? ',' : ' ';
  std::memmove(text + at + 1, text + at, static_cast<size_t>(length - at + 1));
  text[at] = separator;
}

void zero_amount_text(int width, char* text) {
  const char* zero = g_money_settings.rounding == 'Y' ? "0.  " : "0.00";
  // The extra place matches the character insert_thousands adds to nonzero amounts. Width 8 gives
  // five spaces and "0.00", nine characters in all; a width below 3 still gets the four characters
  // of the zero.
  int total = width + 1;
  if (total < 4) total = 4;
  fill(text, ' ', total - 4);
  std::memcpy(text + total - 4, zero, 5);
}

}  // namespace

void insert_thousands(char* text) {
  int length = static_cast<int>(std::strlen(text));
  // Cuts the last two characters and keeps the point, without rounding: "1234.56" becomes "1234."
  // and then "1,234.".
  if (g_money_settings.rounding == 'Y' && length >= 2) {
    length -= 2;
    text[length] = 0;
  }
  // Built from the right, because groups of three count from the point, which resets the count so
  // that cents are not grouped. "1234.56" becomes "1,234.56"; "12.50" needs no comma and gets one
  // leading space instead.
  char reversed[kFieldTextSize];
  int n = 0;
  int digits = 0;
  const int room = kFieldTextSize - 1;
  for (int i = length - 1; i >= 0 && n < room; --i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (digits == 3) {
        reversed[n++] = ',';
        digits = 0;
        if (n == room) break;
      }
      ++digits;
    } else if (c == '.' || c == ' ' || c == '-') {
      digits = 0;
    }
    reversed[n++] = c;
  }
  while (n < length + 1 && n < room) reversed[n++] = ' ';
  for (int i = 0; i < n; ++i) text[i] = reversed[n - 1 - i];
  text[n] = 0;
}

void format_value(char kind_letter, int width, const uint8_t* value, char* text) {
  text[0] = 0;
  if (!value) return;
  width = clamp_width(width);
  switch (kind_letter) {
    case 'A': {
      int i = 0;
      // Stops at the width as well as at a 0, so a text that fills its field needs no closing 0.
      for (; i < width && value[i] != 0; ++i) text[i] = static_cast<char>(value[i]);
      text[i] = 0;
      return;
    }
    case 'B':
      text[0] = static_cast<char>(value[0]);
      text[1] = 0;
      return;
    case 'Y':
      std::strcpy(text, value[0] == 'Y' ? "YES" : value[0] == 'N' ? "NO" : "  ");
      return;
    case 'I':
      number_text(get_i16le(value), width, -1, text);
      return;
    case '$':
      number_text(get_i32le(value), width, 2, text);
      insert_thousands(text);
      return;
    // Differs from '$' only at zero, which gets a fixed text instead of going through the number
    // routines.
    case 'Z': {
      const int32_t v = get_i32le(value);
      if (v == 0) {
        zero_amount_text(width, text);
        return;
      }
      number_text(v, width, 2, text);
      insert_thousands(text);
      return;
    }
    case '%':
    case '@':
      number_text(get_i32le(value), width, 2, text);
      return;
    case 'X':
      whole_dollars_text(get_i32le(value), width, text);
      return;
    // Any other letter is read as a 32-bit number without decimals, so value must then point to
    // four bytes.
    default:
      number_text(get_i32le(value), width, 0, text);
      return;
  }
}

void format_line_value(int line, char* text) {
  text[0] = 0;
  const int form = g_return.active.form;
  if (form < 0 || form >= kFormCount || !g_return.active.lines) return;
  // The last line itself is valid. These checks come before the record is touched, and text is
  // already empty if one fails.
  if (line < 0 || line > g_return.catalog[form].last_line) return;
  const LineRecord& record = g_return.active.lines[line];
  format_value(kind_letter(record.kind), record.width, record.value, text);
}
