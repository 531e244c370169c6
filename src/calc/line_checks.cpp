// Line checks by validation code, copy labels and statement headings. The
// checks read and normalise the value where the resident copy keeps it;
// a code on a line whose kind cannot hold the value it checks (a date code
// on an amount line) is not one the check applies to, and is let through.
#include "calc/line_checks.h"

#include <cstdint>
#include <cstring>

#include "calc/lines.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

static_assert(line::f17::statement_heading == kStatementHeadingLine &&
                  line::f17::statement_total == kStatementTotalLine &&
                  line::f17::statement_description == kStatementDescriptionLine &&
                  line::f17::item_1_description == kStatementFirstRowLine,
              "the statement form's fixed lines");

namespace {

constexpr char kJointReturn = '2';
constexpr int kDateWidth = 8;
constexpr int kDateMonth = 0;  // places counted from 0
constexpr int kDateDay = 3;
constexpr int kDateYear = 6;
constexpr int kHighestMonth = 12;
constexpr int kHighestDay = 31;
constexpr int kHighestYear = 99;
constexpr int kApplied = 7;          // "APPLIED" opens the field
constexpr int kBlankNumberWidth = 10;

// The words an identification-number line accepts in place of a number.
const char* const kNumberWords[] = {"NRA",    "DECEDENT", "REFUSED",   "TAXEXEMPT", "EXEMPT",
                                    "UNABLE", "AMISH",    "MENNONITE", "SSA205(c)", "See Stmt"};

// A value as the checks see it: the characters of a text or one-character
// line, or the 16-bit number of an integer line.
struct Field {
  char* text;     // null for an integer line
  int length;     // characters of text
  uint8_t* slot;  // the value's storage
  int kind;       // kind code
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool field_of(int form, int line, Field* field) {
  if (form < 0 || form >= kFormCount || line < 0 || line > g_return.catalog[form].last_line) return false;
  const LineRecord& record = form == kMenuForm ? g_return.menu_tables.lines[line] : g_return.form_tables.lines[line];
  if (!record.value) return false;
  field->slot = record.value;
  field->kind = record.kind & kKindCodeMask;
  field->text = nullptr;
  field->length = 0;
  switch (field->kind) {
    case kKindA:
      field->text = reinterpret_cast<char*>(record.value);
      field->length = record.width;
      return true;
    case kKindB:
    case kKindY:
      field->text = reinterpret_cast<char*>(record.value);
      field->length = 1;
      return true;
    case kKindI:
      return true;
    default:
      return false;
  }
}

const char* line_label(int form, int line) {
  const LineRecord& record = form == kMenuForm ? g_return.menu_tables.lines[line] : g_return.form_tables.lines[line];
  return record.label;
}

int16_t integer_value(const Field& field) {
  return get_i16le(field.slot);
}

// The character at a place of the text; a blank beyond its end.
char char_at(const Field& field, int place) {
  return place < field.length ? field.text[place] : ' ';
}

void to_capitals(Field* field) {
  for (int i = 0; i < field->length; ++i) field->text[i] = upper_case(field->text[i]);
}

char filing_status() {
  switch (g_return.copies.entries[0].form) {
    case 1: return line_char(ref::f1::filing_status);
    case 2: return line_char(ref::f2::filing_status);
    case 3: return line_char(ref::f3::filing_status);
    default: break;
  }
  return ' ';
}

// The text with its trailing blanks cut equals the word, by case or not.
bool text_is(const Field& field, const char* word, bool ignore_case) {
  int end = field.length;
  while (end > 0 && (field.text[end - 1] == ' ' || field.text[end - 1] == 0)) --end;
  int n = static_cast<int>(std::strlen(word));
  if (end != n) return false;
  for (int i = 0; i < n; ++i) {
    char a = field.text[i], b = word[i];
    if (ignore_case ? upper_case(a) != upper_case(b) : a != b) return false;
  }
  return true;
}

bool all_blank(const Field& field, int count) {
  for (int i = 0; i < count; ++i)
    if (char_at(field, i) != ' ') return false;
  return true;
}

// The number that the digits from a place spell, up to two of them.
int two_digits(const Field& field, int place) {
  int value = 0;
  for (int i = place; i < place + 2 && is_digit(char_at(field, i)); ++i)
    value = value * 10 + (char_at(field, i) - '0');
  return value;
}

// --- the codes: 0 when accepted, else the refusal's message ---------------

MessageCode check_owner(Field* field, const char* joint_choices) {
  char c = field->text[0];
  if (c == ' ') {
    field->text[0] = '1';
    return 0;
  }
  if (c == '1') return 0;
  if (c != 0 && std::strchr(joint_choices, c)) {
    if (filing_status() == kJointReturn) return 0;
    return kMsgNotJoint;
  }
  return kMsgInvalidValue;
}

MessageCode check_at_most(const Field& field, int highest) {
  if (integer_value(field) <= highest) return 0;
  return kMsgInvalidValue;
}

// 1 when the date text is acceptable; the caller gives the refusal.
bool date_acceptable(const Field& field) {
  if (text_is(field, "See Stmt", false)) return true;
  if (all_blank(field, field.length)) return true;
  if (is_letter(field.text[0])) return true;
  // A field too short for a whole date has blanks where its end would be.
  for (int i = 0; i < kDateWidth; ++i)
    if (char_at(field, i) == ' ') return false;
  int month = two_digits(field, kDateMonth);
  int day = two_digits(field, kDateDay);
  int year = two_digits(field, kDateYear);
  return month >= 1 && month <= kHighestMonth && day >= 1 && day <= kHighestDay && year >= 1 &&
         year <= kHighestYear;
}

MessageCode check_date(const Field& field) {
  if (date_acceptable(field)) return 0;
  return kMsgBadDate;
}

// A date of the year after earliest_year - 1 or later; a year of 0 (a word,
// a statement reference) is no year.
MessageCode check_date_from(const Field& field, int earliest_year, MessageCode too_early) {
  if (!date_acceptable(field)) return kMsgBadDate;
  int year = two_digits(field, kDateYear);
  if (year > 0 && year < earliest_year) return too_early;
  return 0;
}

MessageCode check_mark(Field* field) {
  field->text[0] = upper_case(field->text[0]);
  char c = field->text[0];
  if (c == 'X' || c == ' ' || c == '_') return 0;
  return kMsgInvalidValue;
}

MessageCode check_single_or_double(Field* field) {
  to_capitals(field);
  char c = field->text[0];
  if (c == 'S' || c == 'D' || c == ' ') return 0;
  return kMsgInvalidValue;
}

MessageCode check_number(const Field& field) {
  if (field.length >= kApplied && std::memcmp(field.text, "APPLIED", kApplied) == 0) return 0;
  for (const char* word : kNumberWords)
    if (text_is(field, word, true)) return 0;
  if (all_blank(field, kBlankNumberWidth)) return 0;
  for (int i = 0; i < field.length; ++i) {
    char c = field.text[i];
    if (c != ' ' && c != '-' && !is_digit(c)) return kMsgInvalidValue;
  }
  return 0;
}

MessageCode check_choice(const Field& field, char highest) {
  char c = field.text[0];
  if (c >= '1' && c <= highest) return 0;
  return kMsgInvalidValue;
}

// "1-2" to "1-7": the highest digit of the choice, or 0 for no such code.
char choice_code(const char* label) {
  if (label[0] == '1' && label[1] == '-' && label[2] >= '2' && label[2] <= '7' && label[3] == 0)
    return label[2];
  return 0;
}

// The copy's definition and data made current; 0 when they cannot be.
// *trouble is the store's trouble, taken, when the copy could not be
// selected (0 when there was none).
bool make_resident(int form, int copy_index, MessageCode* trouble) {
  *trouble = 0;
  if (form < 1 || form >= kFormCount) return false;
  if (copy_index < 0 || copy_index > g_return.copies.last_copy) return false;
  if (g_return.copies.entries[copy_index].form != form) return false;
  if (!load_form(form)) return false;
  if (select_copy(form, copy_index) == 1) return true;
  *trouble = g_return.work_file.trouble;
  g_return.work_file.trouble = 0;
  return false;
}

// The first characters of text (up to a NUL), padded with blanks to width.
void fill_field(char* field, int width, const char* text) {
  int i = 0;
  for (; i < width && text[i] != 0; ++i) field[i] = text[i];
  for (; i < width; ++i) field[i] = ' ';
}

}  // namespace

MessageCode check_line(int form, int line) {
  if (form < 0 || form >= kFormCount || line < 0 || line > g_return.catalog[form].last_line) return 0;
  if (form != kMenuForm && g_return.store.resident_definition != form && !load_form(form)) return 0;
  const char* label = line_label(form, line);
  if (!label) return 0;
  Field field;
  if (!field_of(form, line, &field)) return 0;
  bool is_text = field.text != nullptr;
  bool is_text_line = field.kind == kKindA;

  if (std::strcmp(label, "EE") == 0) return is_text ? check_owner(&field, "2") : 0;
  if (std::strcmp(label, "YSJ") == 0) return is_text ? check_owner(&field, "23") : 0;
  if (std::strcmp(label, "mm") == 0) return field.kind == kKindI ? check_at_most(field, kHighestMonth) : 0;
  if (std::strcmp(label, "dd") == 0) return field.kind == kKindI ? check_at_most(field, kHighestDay) : 0;
  if (std::strcmp(label, "MDY") == 0) return is_text_line ? check_date(field) : 0;
  if (std::strcmp(label, "DT1") == 0)
    return is_text_line ? check_date_from(field, kTaxYear, kMsgDate93) : 0;
  if (std::strcmp(label, "DT2") == 0)
    return is_text_line ? check_date_from(field, kTaxYear + 1, kMsgDate94) : 0;
  if (std::strcmp(label, "X") == 0) return is_text ? check_mark(&field) : 0;
  if (std::strcmp(label, "SorD") == 0) return is_text ? check_single_or_double(&field) : 0;
  if (std::strcmp(label, "SSN") == 0) return is_text_line ? check_number(field) : 0;
  if (std::strcmp(label, "UP") == 0) {
    if (is_text) to_capitals(&field);
    return 0;
  }
  char highest = choice_code(label);
  if (highest != 0) return is_text ? check_choice(field, highest) : 0;
  return 0;
}

MessageCode set_copy_label(int form, int copy_index) {
  if (form < 1 || form >= kFormCount || g_return.catalog[form].max_copies <= 1) return 0;
  if (form != 12 && form != 13 && form != kStatementForm) return 0;
  MessageCode trouble = 0;
  if (!make_resident(form, copy_index, &trouble)) return trouble;
  char label[kCopyLabelWidth + 1];
  fill_field(label, kCopyLabelWidth, "");
  Field field;
  if (form == kStatementForm) {
    if (!field_of(form, kStatementDescriptionLine, &field) || field.text == nullptr) return 0;
    for (int i = 0; i < kCopyLabelWidth && i < field.length && field.text[i] != 0; ++i)
      label[i] = field.text[i];
  } else {
    bool yours = field_of(form, 0, &field) && field.text != nullptr && field.text[0] == '1';
    if (form == 12) fill_field(label, kCopyLabelWidth, yours ? "Your NYC-203" : "Spouse's NYC-203");
    else fill_field(label, kCopyLabelWidth, yours ? "Your Y-203" : "Spouse's Y-203");
  }
  label[kCopyLabelWidth] = 0;
  std::memcpy(g_return.copies.entries[copy_index].description, label, sizeof label);
  return 0;
}

MessageCode set_statement_heading(int form, int copy_index) {
  if (form != kStatementForm) return 0;
  MessageCode trouble = 0;
  if (!make_resident(form, copy_index, &trouble)) return trouble;
  Field field;
  if (!field_of(form, kStatementHeadingLine, &field) || field.kind != kKindA) return 0;
  const CopyEntry& entry = g_return.copies.entries[copy_index];
  char heading[kMaxLines + 1] = "";
  int parent = entry.parent_form;
  const char* title = parent >= 0 && parent < kFormCount && g_return.catalog[parent].title
                          ? g_return.catalog[parent].title
                          : "";
  copy_text(heading, title, kMaxLines - 10);
  std::strcat(heading, " Line ");
  char number[sizeof entry.line_label] = {};
  for (size_t i = 0; i + 1 < sizeof number && entry.line_label[i] != 0; ++i) number[i] = entry.line_label[i];
  std::strcat(heading, number);
  fill_field(field.text, field.length, heading);
  field.text[field.length] = 0;
  return 0;
}
