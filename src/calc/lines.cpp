// Reading and writing a line's value by reference, in the data area that
// holds the line's form.
#include "calc/lines.h"

#include "platform/bytes.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

// The data area of the line's form, with the shared page brought in for a
// supporting form.
uint8_t* data_of(const LineRef& line) {
  if (is_main_form(line.form)) return g_return.store.main_data;
  // The page holds one supporting form at a time, so offsets are only meaningful once the line's
  // form is its holder; a repeated access to the same form skips the switch.
  if (g_return.active.page_holder != line.form) switch_data_page(line.form);
  return g_return.store.shared_page;
}

// A form number out of range gets size 0, so its lines never fit. With a data_size of 100, a
// 4-byte amount fits at offset 96 but not at 97. Callers test this before data_of, so a refused
// line causes no page switch.
int fits(const LineRef& line, int bytes) {
  int size = line.form >= 1 && line.form < kFormCount ? g_return.catalog[line.form].data_size : 0;
  return line.offset >= 0 && line.offset + bytes <= size;
}

}  // namespace

Amount line_amount(const LineRef& line) {
  if (!fits(line, 4)) return 0;
  return static_cast<Amount>(get_u32le(data_of(line) + line.offset));
}

void set_line_amount(const LineRef& line, Amount value) {
  if (!fits(line, 4)) return;
  put_u32le(data_of(line) + line.offset, static_cast<uint32_t>(value));
}

int16_t line_count(const LineRef& line) {
  if (!fits(line, 2)) return 0;
  return get_i16le(data_of(line) + line.offset);
}

void set_line_count(const LineRef& line, int16_t value) {
  if (!fits(line, 2)) return;
  put_u16le(data_of(line) + line.offset, static_cast<uint16_t>(value));
}

char line_char(const LineRef& line) {
  if (!fits(line, 1)) return ' ';
  return static_cast<char>(data_of(line)[line.offset]);
}

void set_line_char(const LineRef& line, char value) {
  if (!fits(line, 1)) return;
  data_of(line)[line.offset] = static_cast<uint8_t>(value);
}

// The result points into the data area itself; for a supporting form, use or copy it before
// touching another supporting form's line.
const char* line_text(const LineRef& line) {
  if (!fits(line, line.width + 1)) return "";
  return reinterpret_cast<const char*>(data_of(line) + line.offset);
}

void set_line_text(const LineRef& line, const char* text) {
  if (!fits(line, line.width + 1)) return;
  char* p = reinterpret_cast<char*>(data_of(line) + line.offset);
  // Null text blanks the whole line and longer text is cut; "AB" at width 5 becomes "AB", three
  // blanks and the NUL that the extra byte in fits allows for.
  int i = 0;
  for (; i < line.width && text && text[i]; ++i) p[i] = text[i];
  for (; i < line.width; ++i) p[i] = ' ';
  p[line.width] = '\0';
}

// Flags go by line index, not data offset, and need no page switch.
uint8_t line_flags(const LineRef& line) {
  if (is_main_form(line.form)) return g_return.store.main_flags[line.index];
  if (line.form < kFormCount) return g_return.store.form_flags[line.form][line.index];
  return 0;
}

int line_protected(const LineRef& line) { return line_flags(line) != 0; }

// Reading back lets a protected 500 win over a calculated 300.
Amount set_amount_unless_protected(const LineRef& line, Amount value) {
  if (!line_protected(line)) set_line_amount(line, value);
  return line_amount(line);
}
