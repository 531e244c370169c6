// Typing a line's value into a field held in memory and storing it by kind:
// the rules of which key stores which character, the separators of format
// tags, the amount normalisation with its rounding, and the page a line is
// on. The field editor draws the field; everything it types goes through here.
#include "store/line_typing.h"

#include <cstring>

#include "money/money.h"
#include "platform/bytes.h"
#include "store/catalog.h"
#include "store/return_in_memory.h"

namespace {

// Separators that a format tag puts into a field of digits as they are typed.
struct SeparatorRule {
  const char* tag;
  const char* taken_back;  // typed characters that do not count
  char separator;
  int after[2];            // places followed by a separator; -1 = none
};

const SeparatorRule kSeparatorRules[] = {
    {"SSN", "-", '-', {2, 5}},
    {"MDY", "-/", '/', {1, 4}},
    {"DT1", "-/", '/', {1, 4}},
    {"DT2", "-/", '/', {1, 4}},
    {"PH", "-/", '-', {2, 6}},
    {"EID", "-", '-', {1, -1}},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool contains(const char* set, char c) {
  for (int i = 0; set[i] != 0; ++i)
    if (set[i] == c) return true;
  return false;
}

bool valid_form(int form) { return form >= 0 && form < kFormCount; }

int line_count(int form) { return valid_form(form) ? g_return.catalog[form].last_line + 1 : 0; }

void store_int32(uint8_t* slot, int32_t value) {
  put_u32le(slot, static_cast<uint32_t>(value));
}

void store_int16(uint8_t* slot, int32_t value) {
  if (value > INT16_MAX) value = INT16_MAX;
  if (value < INT16_MIN) value = INT16_MIN;
  put_u16le(slot, static_cast<uint16_t>(static_cast<int16_t>(value)));
}

const SeparatorRule* separator_rule(const char* tag) {
  if (!tag) return nullptr;
  for (const SeparatorRule& rule : kSeparatorRules)
    if (std::strcmp(rule.tag, tag) == 0) return &rule;
  return nullptr;
}

// After a character is put at place n of a field of digits with a format
// tag: a typed separator is taken back, and the tag's own separator is put
// after the places that it follows.
void apply_separators(TypedField* field, const char* tag, int* n) {
  const SeparatorRule* rule = separator_rule(tag);
  if (!rule) return;
  char* buffer = field->text;
  if (contains(rule->taken_back, buffer[*n])) {
    buffer[*n] = ' ';
    if (*n > 0) --*n;
    return;
  }
  for (int after : rule->after) {
    if (after >= 0 && *n == after && *n + 1 < field->width) {
      buffer[*n + 1] = rule->separator;
      ++*n;
      return;
    }
  }
}

// Blanks the characters of the set from the end of the text back to the
// first other character, never before place first.
void blank_tail(char* text, int first, const char* set) {
  for (int i = static_cast<int>(std::strlen(text)) - 1; i >= first && contains(set, text[i]); --i)
    text[i] = ' ';
}

// Adds one to the dollars that end at place i; a sign or "$" in front of
// them gives way by one place. 0 when the new digit has no room.
int carry_dollar(char* text, int i) {
  for (; i >= 0; --i) {
    char c = text[i];
    if (c >= '0' && c <= '8') {
      text[i] = static_cast<char>(c + 1);
      return 1;
    }
    if (c == '9') {
      text[i] = '0';
      continue;
    }
    if (c == ' ') {
      text[i] = '1';
      return 1;
    }
    if (i > 0 && text[i - 1] == ' ') {
      text[i - 1] = c;
      text[i] = '1';
      return 1;
    }
    return 0;
  }
  return 0;
}

void fill_overflow(char* text, int length) {
  for (int i = 0; i < length; ++i) text[i] = '*';
}

}  // namespace

bool stored_character(KeyCode key, char kind, char* out) {
  if (key < 32 || key > 126) return false;
  char c = static_cast<char>(key);
  if (kind == 'Y') {
    if (c == 'Y' || c == 'y') *out = 'Y';
    else if (c == 'N' || c == 'n') *out = 'N';
    else if (c == ' ') *out = ' ';
    else return false;
    return true;
  }
  bool stored = is_digit(c);
  if ((kind == 'A' || kind == 'B') && !is_digit(c)) stored = true;
  if ((kind == '$' || kind == 'X' || kind == 'Z') && (c == '$' || c == '.' || c == '-'))
    stored = true;
  if ((kind == '%' || kind == '@') && c == '.') stored = true;
  if (stored) *out = c;
  return stored;
}

int type_character(TypedField* field, char ch, const char* tag, int* n, char auto_advance) {
  char* buffer = field->text;
  int width = field->width;
  int result = 0;
  if (*n == 0 && width < kWideFieldWidth) {
    // Typing at the start of a short field replaces its whole value.
    for (int i = 0; i < width; ++i) buffer[i] = ' ';
    field->insert_mode = 0;
    result |= kTypedReplaced;
  }
  if (field->insert_mode) {
    std::memmove(buffer + *n + 1, buffer + *n, static_cast<size_t>(width - *n - 1));
    buffer[*n] = ch;
  } else {
    buffer[*n] = ch;
    if (is_digit(buffer[0])) apply_separators(field, tag, n);
  }
  if (*n >= width - 1) {
    if (auto_advance == 'Y') result |= kTypedFull;
  } else {
    ++*n;
  }
  return result;
}

void rub_out_character(TypedField* field, int* n) {
  if (*n > 0) --*n;
  field->text[*n] = ' ';
}

int store_value(const LineRecord& line, char kind, TypedField* field) {
  uint8_t* value = line.value;
  if (!value) return 1;
  char* text = field->text;
  int32_t number = 0;
  switch (kind) {
    case '$':
    case '%':
    case '@':
    case 'X':
    case 'Z':
      normalise_amount_text(text, kind);
      if (text[0] == '*') return 0;
      if (!parse_number_within(text, kind, INT32_MIN, INT32_MAX, &number)) return 0;
      store_int32(value, number);
      break;
    case 'A':
      blank_tail(text, 0, "_ -/");
      std::memcpy(value, text, static_cast<size_t>(field->width));
      value[field->width] = 0;
      break;
    case 'B':
    case 'Y':
      value[0] = static_cast<uint8_t>(text[0]);
      break;
    case 'I':
      blank_tail(text, 1, "_ ");
      right_justify(text);
      if (!parse_number_within(text, kind, INT16_MIN, INT16_MAX, &number)) return 0;
      store_int16(value, number);
      break;
    default:
      right_justify(text);
      if (!parse_number_within(text, kind, INT32_MIN, INT32_MAX, &number)) return 0;
      store_int32(value, number);
      break;
  }
  return 1;
}

PageRange page_range(int form, int page) {
  PageRange range = {0, 0};
  if (!valid_form(form) || page < 0 || page > kMaxPages) return range;
  const FormEntry& entry = g_return.catalog[form];
  int count = line_count(form);
  int begin = entry.page_first_line[page];
  int end = entry.page_first_line[page + 1];
  // The last page of a definition of 256 lines ends at a count that its
  // 8-bit table entry cannot hold.
  if (page == entry.page_count && end <= begin) end = count;
  if (begin > count) begin = count;
  if (end > count) end = count;
  if (end < begin) end = begin;
  range.begin = begin;
  range.end = end;
  return range;
}

bool on_page(int form, int page, int line) {
  PageRange range = page_range(form, page);
  return line >= range.begin && line < range.end;
}

int page_of_line(int form, int line) {
  if (!valid_form(form)) return 0;
  int count = g_return.catalog[form].page_count;
  if (count > kMaxPages) count = kMaxPages;
  for (int page = 1; page <= count; ++page)
    if (on_page(form, page, line)) return page;
  return count;
}

int type_line_text(int line, const char* text, char auto_advance, int* refused_keys) {
  *refused_keys = 0;
  if (!g_return.active.lines || line < 0 || line >= line_count(g_return.active.form)) return 1;
  const LineRecord& record = g_return.active.lines[line];
  uint8_t flags = g_return.active.line_flags ? g_return.active.line_flags[line] : 0;
  // As in the field editor, a field wider than the buffer is typed in its
  // first kEditBufferSize - 1 places.
  int width = record.width < kEditBufferSize ? record.width : kEditBufferSize - 1;
  if (width == 0) return 1;
  char kind = kind_letter(record.kind);
  TypedField field;
  for (int i = 0; i < width; ++i) field.text[i] = ' ';
  field.text[width] = 0;
  field.width = width;
  field.insert_mode = 0;

  // A line that a copy hangs on takes no key; the editor says so for each.
  if (flags >= 1 && flags <= kLineCopyMask) {
    *refused_keys = text[0] == 0 ? 1 : static_cast<int>(std::strlen(text));
    return 1;
  }
  int n = 0;
  bool changed = false;
  if (text[0] == 0) {
    rub_out_character(&field, &n);
    changed = true;
  }
  for (int i = 0; text[i] != 0; ++i) {
    char ch;
    if (!stored_character(static_cast<uint8_t>(text[i]), kind, &ch)) {
      ++*refused_keys;
      continue;
    }
    changed = true;
    if (type_character(&field, ch, record.label, &n, auto_advance) & kTypedFull) break;
  }
  if (!changed) return 1;
  LineRecord target = record;
  target.width = static_cast<uint8_t>(width);
  return store_value(target, kind, &field);
}

void normalise_amount_text(char* text, char kind_letter) {
  int length = static_cast<int>(std::strlen(text));
  if (length == 0) return;
  right_justify(text);
  if (text[length - 1] == ' ') {
    if (kind_letter != 'Z' && kind_letter != '@') return;
    text[length - 1] = '0';
  }
  int point = find_char(text, 0, '.');
  int decimals = point < 0 ? -1 : length - 1 - point;

  if (kind_letter == 'X') {
    if (point < 0) {
      if (shift_left(text, 1) < 0) {
        fill_overflow(text, length);
        return;
      }
      text[length - 1] = '.';
    } else if (decimals > 0) {
      shift_right(text, decimals);
    }
    return;
  }

  if (decimals > 2) {
    // Digits beyond the cents are dropped, and such a value is kept as typed.
    shift_right(text, decimals - 2);
    return;
  }
  static const char* const kEndings[3] = {"00", "0", ""};
  const char* ending = point < 0 ? ".00" : kEndings[decimals];
  int missing = static_cast<int>(std::strlen(ending));
  if (shift_left(text, missing) < 0) {
    fill_overflow(text, length);
    return;
  }
  std::memcpy(text + length - missing, ending, static_cast<size_t>(missing));

  if (g_money_settings.rounding != 'Y' || (kind_letter != '$' && kind_letter != 'Z')) return;
  point = length - 3;
  if (text[point + 1] >= '5' && text[point + 1] <= '9' && !carry_dollar(text, point - 1)) {
    fill_overflow(text, length);
    return;
  }
  text[point + 1] = '0';
  text[point + 2] = '0';
}
