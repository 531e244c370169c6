// Amounts, rates, number text, day numbers and paths. Money stays in integer
// cents everywhere; the two rate helpers are the only floating-point steps and
// they round back to cents the same way every time.
#include "money/money.h"

#include <cstdint>

namespace {

constexpr int64_t kInt32Max = INT32_MAX;
constexpr int64_t kInt32Min = INT32_MIN;

// A double truncated toward zero; values past the 32-bit range stop at its
// ends instead of being undefined.
int32_t truncate_to_int32(double x) {
  if (!(x == x)) return 0;
  if (x >= static_cast<double>(kInt32Max)) return INT32_MAX;
  if (x <= static_cast<double>(kInt32Min)) return INT32_MIN;
  return static_cast<int32_t>(x);
}

int32_t clamp_to_int32(int64_t v) {
  if (v > kInt32Max) return INT32_MAX;
  if (v < kInt32Min) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Writes text (built back to front in reversed[0..length)) right-justified
// into width places. When the text is wider than the field only its last
// width characters fit; the buffer is never written past width + 1.
// A number wider than its field is shown as a field of "*": a cut-off
// number would be a believable wrong figure.
void emit_reversed(const char* reversed, int length, char* buffer, int width) {
  if (width < 0) width = 0;
  if (length > width) {
    for (int i = 0; i < width; ++i) buffer[i] = '*';
    buffer[width] = 0;
    return;
  }
  int pad = width - length;
  for (int i = 0; i < pad; ++i) buffer[i] = ' ';
  for (int i = 0; i < length; ++i) buffer[pad + i] = reversed[length - 1 - i];
  buffer[width] = 0;
}

void fill_blank(char* buffer, int width) {
  if (width < 0) width = 0;
  for (int i = 0; i < width; ++i) buffer[i] = ' ';
  buffer[width] = 0;
}

uint32_t magnitude_of(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

bool is_amount_kind(char kind) {
  return kind == '$' || kind == '%' || kind == 'Z' || kind == '@' || kind == 'X';
}

// A two-character field of a date read as a number: leading spaces skipped,
// then digits up to the first other character or the end of the text.
int two_character_number(const char* text, int at, int length) {
  int value = 0;
  int i = at;
  int end = at + 2 < length ? at + 2 : length;
  while (i < end && text[i] == ' ') ++i;
  while (i < end && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  return value;
}

int text_length(const char* text) {
  int n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// Appends src without its spaces to out, keeping out within kDosPathMax.
void append_without_spaces(char* out, int* used, const char* src) {
  if (!src) return;
  for (int i = 0; src[i] != 0 && *used < kDosPathMax - 1; ++i)
    if (src[i] != ' ') out[(*used)++] = src[i];
  out[*used] = 0;
}

}  // namespace

MoneySettings g_money_settings = {'N'};

Amount round_amount(Amount amount) {
  if (g_money_settings.rounding != 'Y') return amount;
  bool negative = amount < 0;
  int64_t m = amount;
  if (negative) m = -m;
  int64_t r = m % 100;
  if (r < 50) {
    m -= r;
  } else {
    m += 100 - r;
    // The next dollar up does not exist in 32 bits; the one below does.
    if (m > kInt32Max) m -= 100;
  }
  return static_cast<Amount>(negative ? -m : m);
}

Amount apply_rate(Amount amount, Rate rate) {
  double x = static_cast<double>(amount) * static_cast<double>(rate) * 0.0001;
  x = x > 0 ? x + 0.5 : x - 0.5;
  return round_amount(truncate_to_int32(x));
}

Rate rate_of(int32_t a, int32_t b) {
  if (b == 0) return 0;
  double ratio = static_cast<double>(a) / static_cast<double>(b);
  return truncate_to_int32((ratio + 0.00005) * 10000);
}

void format_number(int32_t value, char* buffer, int width, int decimals) {
  if (value == 0) {
    fill_blank(buffer, width);
    return;
  }
  char reversed[40];
  int n = 0;
  int digits = 0;
  uint32_t m = magnitude_of(value);
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  while (m != 0) {
    reversed[n++] = static_cast<char>('0' + m % 10);
    m /= 10;
    ++digits;
    if (decimals != 0 && digits == decimals) reversed[n++] = '.';
  }
  if (digits < decimals) {
    while (digits < decimals) {
      reversed[n++] = '0';
      ++digits;
    }
    reversed[n++] = '.';
  }
  if (value < 0) reversed[n++] = '-';
  emit_reversed(reversed, n, buffer, width);
}

void format_integer(int32_t value, char* buffer, int width) {
  char reversed[16];
  int n = 0;
  uint32_t m = magnitude_of(value);
  do {
    reversed[n++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (value < 0) reversed[n++] = '-';
  emit_reversed(reversed, n, buffer, width);
}

void format_whole_dollars(Amount amount, char* buffer, int width) {
  if (amount == 0) {
    fill_blank(buffer, width);
    return;
  }
  char reversed[16];
  int n = 0;
  uint32_t m = magnitude_of(amount) / 100;
  reversed[n++] = '.';
  do {
    reversed[n++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (amount < 0) reversed[n++] = '-';
  emit_reversed(reversed, n, buffer, width);
}

namespace {

int64_t parse_wide_number(const char* text, char kind_letter) {
  // Long runs of digits stop growing instead of overflowing; no field is
  // wide enough to reach the caps with a meaningful number.
  constexpr int64_t kValueCap = INT64_C(1000000000000000);
  constexpr int64_t kScaleCap = INT64_C(1000000000000000);
  int64_t v = 0;
  int64_t s = 0;
  int sign = 1;
  if (!text) return 0;
  for (int i = 0; text[i] != 0; ++i) {
    char c = text[i];
    if (c == '-' || c == '(') {
      sign = -1;
    } else if (c >= '0' && c <= '9') {
      if (v < kValueCap) v = v * 10 + (c - '0');
      if (s < kScaleCap) s *= 10;
    } else if (c == '.') {
      s = 1;
    } else if (c == '%') {
      if (s < kScaleCap) s *= 100;
    }
  }
  if (is_amount_kind(kind_letter)) {
    if (s == 0 || s == 1) v *= 100;
    else if (s == 10) v *= 10;
    else if (s >= 100) v /= s / 100;
  }
  return v * sign;
}

}  // namespace

int32_t parse_number(const char* text, char kind_letter) {
  return clamp_to_int32(parse_wide_number(text, kind_letter));
}

int parse_number_within(const char* text, char kind_letter, int64_t lowest, int64_t highest,
                        int32_t* value) {
  int64_t wide = parse_wide_number(text, kind_letter);
  if (wide < lowest || wide > highest) return 0;
  *value = static_cast<int32_t>(wide);
  return 1;
}

uint16_t day_number(const char* date_text) {
  static const int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  if (!date_text) return 0;
  int length = text_length(date_text);
  int month = two_character_number(date_text, 0, length);
  int day = two_character_number(date_text, 3, length);
  int year = two_character_number(date_text, 6, length);
  if (month < 1 || month > 12 || year < 20) return 0;
  int days = (year - 20) * 365 + kDaysBeforeMonth[month - 1] + day;
  if (year > 92 || (year == 92 && month > 2)) days += 1;
  return static_cast<uint16_t>(days);
}

void make_path(char* out, const char* directory, const char* name, const char* extension) {
  int used = 0;
  out[0] = 0;
  append_without_spaces(out, &used, directory);
  if (used > 3) append_without_spaces(out, &used, "\\");
  append_without_spaces(out, &used, name);
  append_without_spaces(out, &used, extension);
}

Amount saturate_amount(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<Amount>(value);
}
