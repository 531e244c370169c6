// The return in memory to and from JSON. Writing walks the CopyTable in
// index order and every named line of each copy; reading creates the copies
// in the same order, each on its parent's line through the store's own
// bookkeeping, and types each value through the field editor, so that a
// return built from JSON holds what the editor would have stored.
#include "ret_json.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "calc/line_checks.h"
#include "calc/recalc.h"
#include "files/return_identity.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/message_codes.h"

#include "ret_assign.h"
#include "store/return_in_memory.h"

namespace {

// Turns the return in memory into JSON text and rebuilds a return from such text. Reading has two
// stages: read_return_json parses the file and reports its main form, then fill_return_from_json
// fills the begun return copy by copy through fill_copy, which creates the copy, types its lines
// and computes it before the next one; settle_lines closes with what only holds once every copy
// exists. Both directions work on the shared g_return, whose line tables show one copy of a form
// at a time, so make_current comes before a copy's lines are touched. A refusal while filling ends
// the work at once and leaves the return partly filled.
constexpr size_t kJsonFileMax = 16 * 1024 * 1024;  // far above any return's text
constexpr int kDescriptionWidth = 25;

// --- what both directions share ------------------------------------------------------

// The line's value slot as JSON writes it, by kind.
enum class ValueShape { kText, kInteger, kAmount };

ValueShape shape_of(uint8_t kind_byte) {
  int kind = kind_byte & kKindCodeMask;
  if (kind == kKindA || kind == kKindB || kind == kKindY || kind > kKindX) return ValueShape::kText;
  if (kind == kKindI || kind == kKindN) return ValueShape::kInteger;
  return ValueShape::kAmount;
}

// The names come from the static table, so the form need not be loaded. A line out of range, an
// unnamed one and a form without names all give null, never an empty string.
const char* name_of_line(int form, int line) {
  if (form < 1 || form >= kFormCount || line < 0 || line >= kFormLineCount[form]) return nullptr;
  const char* const* names = kLineNameTable[form];
  if (!names || !names[line] || !names[line][0]) return nullptr;
  return names[line];
}

// The line of the resident definition called name; -1 for none.
int line_named(int form, const std::string& name) {
  // The last line comes from the catalog, so callers make the form current first. Should two lines
  // share a name, the lower one is found.
  int last = g_return.catalog[form].last_line;
  for (int m = 0; m <= last; ++m) {
    const char* n = name_of_line(form, m);
    if (n && name == n) return m;
  }
  return -1;
}

// The text of a text slot, its trailing blanks cut.
std::string slot_text(const LineRecord& line) {
  // Kinds B and Y hold a single character whatever width the line records.
  int kind = line.kind & kKindCodeMask;
  int width = kind == kKindB || kind == kKindY ? 1 : line.width;
  std::string s;
  for (int i = 0; i < width && line.value[i] != 0; ++i) s += static_cast<char>(line.value[i]);
  // For a slot of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

int64_t slot_number(const LineRecord& line) {
  if ((line.kind & kKindCodeMask) == kKindI) return get_i16le(line.value);
  return get_i32le(line.value);
}

std::string amount_text(int64_t cents) {
  char text[32];
  uint64_t magnitude = cents < 0 ? static_cast<uint64_t>(-cents) : static_cast<uint64_t>(cents);
  // The sign is written apart from the digits because whole dollars of zero cannot carry it: -5
  // cents has magnitude 5, giving 0 and 05, and comes out as -0.05.
  std::snprintf(text, sizeof text, "%s%" PRIu64 ".%02" PRIu64, cents < 0 ? "-" : "", magnitude / 100,
                magnitude % 100);
  return text;
}

// Points the form's line table at the given copy, so LineRecords read afterwards are that copy's.
// A supporting form with no resident copy has its data set up before select_copy is asked for one.
// False means that the line table must not be read as this copy's.
bool make_current(int form, int copy) {
  if (!load_form(form)) return false;
  if (form > 3 && g_return.catalog[form].resident_copy == 0) init_form_data(form);
  return select_copy(form, copy) == 1;
}

// --- writing ----------------------------------------------------------------------------

void append_line(std::string* out, int form, int m, bool* first) {
  const char* name = name_of_line(form, m);
  const LineRecord& line = g_return.form_tables.lines[m];
  // Lines without a name or a value slot are left out before *first is cleared, so the first line
  // really written is the one without a comma in front.
  if (!name || !line.value) return;
  uint8_t flags = line_flags_of(form)[m];
  out->append(*first ? "\n        {\"name\": " : ",\n        {\"name\": ");
  *first = false;
  append_json_string(out, name, std::strlen(name));
  char kind[2] = {kind_letter(line.kind), 0};
  out->append(", \"kind\": ");
  append_json_string(out, kind, 1);
  out->append(", \"value\": ");
  switch (shape_of(line.kind)) {
    case ValueShape::kText: {
      std::string text = slot_text(line);
      append_json_string(out, text.data(), text.size());
      break;
    }
    case ValueShape::kInteger: out->append(std::to_string(slot_number(line))); break;
    case ValueShape::kAmount: out->append(amount_text(slot_number(line))); break;
  }
  // Both members appear only when their bits are set. The detail is the index of the copy hanging
  // on the line, kept in the same flag byte as the override; 0 means none, as index 0 is the main
  // form.
  if (flags & kLineOverride) out->append(", \"override\": true");
  if (flags & kLineCopyMask) out->append(", \"detail\": " + std::to_string(flags & kLineCopyMask));
  out->push_back('}');
}

void append_trimmed(std::string* out, const char* text, int width) {
  std::string s;
  for (int i = 0; i < width && text[i] != 0; ++i) s += text[i];
  s.erase(s.find_last_not_of(' ') + 1);
  append_json_string(out, s.data(), s.size());
}

// Appends copy k as one JSON object, making it current on the way. A 0 comes after part of the
// object is already in *out, so the text is then of no use.
int append_copy(std::string* out, int k) {
  const CopyEntry& entry = g_return.copies.entries[k];
  out->append(k == 0 ? "\n    {" : ",\n    {");
  out->append("\"index\": " + std::to_string(k) + ", \"form\": " + std::to_string(entry.form) +
              ", \"number\": " + std::to_string(entry.copy_number));
  if (k > 0) {
    out->append(",\n      \"parent\": {\"form\": " + std::to_string(entry.parent_form) +
                ", \"number\": " + std::to_string(entry.parent_copy) + ", \"line\": ");
    // The parent's line is written by name, which is what create_copy looks up when the text is
    // read back; a line without a name is written as an empty string.
    const char* line = name_of_line(entry.parent_form, entry.parent_line);
    append_json_string(out, line ? line : "", line ? std::strlen(line) : 0);
    out->push_back('}');
  }
  out->append(",\n      \"description\": ");
  append_trimmed(out, entry.description, kCopyLabelWidth);
  out->append(",\n      \"lines\": [");
  if (!make_current(entry.form, k)) return 0;
  bool first = true;
  for (int m = 0; m <= g_return.catalog[entry.form].last_line; ++m) append_line(out, entry.form, m, &first);
  out->append("]}");
  return 1;
}

// --- reading ----------------------------------------------------------------------------

struct Reading {
  // The parsed text is kept beside the document because a value carries only its offset; refuse
  // needs the text to turn that into a place.
  const ReturnJson& json;
  std::string* error;
};

// The result is 0 in every case, so a caller returning 1/0 can return it directly, and
// create_copy, which returns an index, writes refuse(...) - 1 to get -1. A null at leaves the
// place out, for troubles that no single value of the JSON caused.
int refuse(const Reading& r, const std::string& where, const JsonValue* at, const std::string& why) {
  *r.error = where + ": " + why;
  if (at) *r.error += " (at " + json_place(r.json.text.data(), r.json.text.size(), at->offset) + ")";
  return 0;
}

std::string copy_place(int index, int form, int number) {
  return "copy " + std::to_string(index) + " (form " + std::to_string(form) + " #" + std::to_string(number) + ")";
}

// The members of the object are all among the names given.
int only_members(const Reading& r, const std::string& where, const JsonValue& object,
                 std::initializer_list<const char*> names) {
  // A misspelt member is refused rather than passed over: "overide" would otherwise drop an
  // override without a word.
  for (size_t i = 0; i < object.keys.size(); ++i) {
    bool known = false;
    for (const char* n : names) known = known || object.keys[i] == n;
    if (!known)
      return refuse(r, where, &json_item(r.json.document, object, i), "unknown member \"" + object.keys[i] + "\"");
  }
  return 1;
}

// A whole number within the bounds from the member's token. 1/0.
int whole_number(const JsonValue* value, int64_t lowest, int64_t highest, int64_t* out) {
  // A missing member fails here like one of the wrong type, so callers that allow it to be absent
  // test for null first.
  if (!value || value->type != JsonType::kNumber) return 0;
  const std::string& t = value->text;
  // At most 12 characters are taken, which keeps the sum below far inside 64 bits before the
  // bounds are looked at. The notation counts, not the value: 3.0 and 3e0 are both refused.
  if (t.find_first_of(".eE") != std::string::npos || t.size() > 12) return 0;
  int64_t v = 0;
  for (char c : t)
    if (c != '-') v = v * 10 + (c - '0');
  if (t[0] == '-') v = -v;
  if (v < lowest || v > highest) return 0;
  *out = v;
  return 1;
}

// The number's token as exact cents: dollars with at most two decimals
// that are not zero, no exponent. 1/0.
int exact_cents(const std::string& t, int64_t* out) {
  // Works on the digits of the token and never goes through floating point, so no cent is lost to
  // rounding.
  if (t.find_first_of("eE") != std::string::npos) return 0;
  size_t at = t[0] == '-' ? 1 : 0;
  int64_t dollars = 0;
  for (; at < t.size() && t[at] != '.'; ++at) {
    // Tested before each further digit, this keeps dollars at roughly 10^12 at most, so that
    // dollars * 100 below cannot overflow. The line's real bounds are checked by the caller.
    if (dollars > INT64_C(100000000000)) return 0;
    dollars = dollars * 10 + (t[at] - '0');
  }
  int64_t cents = 0;
  int decimals = 0;
  if (at < t.size()) {
    for (++at; at < t.size(); ++at, ++decimals) {
      // The first two decimals build the cents and later ones must be zeros: 12.500 gives cents 50
      // and passes, 12.505 is refused.
      if (decimals < 2) cents = cents * 10 + (t[at] - '0');
      else if (t[at] != '0') return 0;
    }
  }
  // A single decimal is tenths: 12.5 leaves cents at 5, which becomes 50, and the result is 1250.
  // The sign is applied only at the end, so -0.05 keeps it although its dollars are 0.
  if (decimals == 1) cents *= 10;
  int64_t v = dollars * 100 + cents;
  *out = t[0] == '-' ? -v : v;
  return 1;
}

// For members that must be there: absence is an error of its own, placed at the object because
// there is no value to point to.
int member_integer(const Reading& r, const std::string& where, const JsonValue& object, const char* key,
                   int64_t lowest, int64_t highest, int64_t* out) {
  const JsonValue* value = json_member(r.json.document, object, key);
  if (!value) return refuse(r, where, &object, "\"" + std::string(key) + "\" is missing");
  if (!whole_number(value, lowest, highest, out))
    return refuse(r, where, value,
                  "\"" + std::string(key) + "\" is a whole number from " + std::to_string(lowest) + " to " +
                      std::to_string(highest));
  return 1;
}

int member_string(const Reading& r, const std::string& where, const JsonValue& object, const char* key,
                  size_t widest, std::string* out) {
  const JsonValue* value = json_member(r.json.document, object, key);
  // The member is optional. When it is absent *out stays as the caller set it, which for the
  // callers here is an empty string.
  if (!value) return 1;
  if (value->type != JsonType::kString) return refuse(r, where, value, "\"" + std::string(key) + "\" is a string");
  if (value->text.size() > widest)
    return refuse(r, where, value, "\"" + std::string(key) + "\" is wider than " + std::to_string(widest) +
                                       " characters");
  // Bytes above 126 are refused whether char is signed or not: where it is signed they are
  // negative and fall under the first test. The width above is counted in bytes, so callers can
  // copy the string into a field of that width.
  for (char c : value->text)
    if (c < 32 || c > 126) return refuse(r, where, value, "\"" + std::string(key) + "\" holds a character that cannot be typed");
  *out = value->text;
  return 1;
}

// What the JSON gives one line: the text to type, and the figure it must
// be stored as for a number.
struct LineInput {
  // What goes to the field editor; for numbers it is text made anew from the parsed figure, not
  // the JSON token.
  std::string typed;
  int64_t number;
  bool empty;  // blank text or a zero
};

int line_input(const Reading& r, const std::string& where, const LineRecord& line, const JsonValue* value,
               LineInput* in) {
  if (!value) return refuse(r, where, nullptr, "\"value\" is missing");
  in->number = 0;
  switch (shape_of(line.kind)) {
    case ValueShape::kText:
      if (value->type != JsonType::kString) return refuse(r, where, value, "the line holds text: give a string");
      in->typed = value->text;
      // Cut as slot_text cuts the stored text, so that holds can compare the two directly.
      in->typed.erase(in->typed.find_last_not_of(' ') + 1);
      in->empty = in->typed.empty();
      return 1;
    case ValueShape::kInteger: {
      if (value->type != JsonType::kNumber) return refuse(r, where, value, "the line holds a count: give a number");
      bool small = (line.kind & kKindCodeMask) == kKindI;
      int64_t lowest = small ? INT16_MIN : INT32_MIN;
      int64_t highest = small ? INT16_MAX : INT32_MAX;
      if (!whole_number(value, lowest, highest, &in->number))
        return refuse(r, where, value, "value out of range: a whole number from " + std::to_string(lowest) +
                                           " to " + std::to_string(highest));
      in->typed = std::to_string(in->number);
      in->empty = in->number == 0;
      return 1;
    }
    case ValueShape::kAmount: {
      if (value->type != JsonType::kNumber)
        return refuse(r, where, value, "the line holds an amount: give a number of dollars");
      // The 32-bit slot holds cents, hence the odd-looking limits in the message: 2147483647 cents
      // is 21474836.47 dollars.
      if (!exact_cents(value->text, &in->number) || in->number < INT32_MIN || in->number > INT32_MAX)
        return refuse(r, where, value,
                      "value out of range: dollars with at most two decimals, from -21474836.48 to 21474836.47");
      // Typed as a preparer would: whole dollars without their cents.
      in->typed = amount_text(in->number);
      // So 125000 cents becomes 1250.00 and is typed as 1250, while 125050 stays 1250.50.
      if (in->typed.size() > 3 && in->typed.compare(in->typed.size() - 3, 3, ".00") == 0)
        in->typed.erase(in->typed.size() - 3);
      in->empty = in->number == 0;
      return 1;
    }
  }
  return 0;
}

// Asked twice by fill_line: before typing, to leave alone a line that already has its value, and
// after typing a number, to see whether the line kept it exactly. The line's copy must be current.
bool holds(const LineRecord& line, const LineInput& in) {
  if (shape_of(line.kind) == ValueShape::kText) return slot_text(line) == in.typed;
  return slot_number(line) == in.number;
}

// One JSON line of the copy typed into it. *empty_row is cleared by a
// statement row that holds something.
int fill_line(const Reading& r, const std::string& copy_where, int index, const JsonValue& object, bool* any_row) {
  const CopyEntry& entry = g_return.copies.entries[index];
  int form = entry.form;
  std::string where = copy_where;
  if (object.type != JsonType::kObject) return refuse(r, where, &object, "a line is an object");
  std::string name;
  const JsonValue* name_value = json_member(r.json.document, object, "name");
  if (!name_value || name_value->type != JsonType::kString)
    return refuse(r, where, name_value ? name_value : &object, "a line needs its \"name\" as a string");
  name = name_value->text;
  where += ", line " + name;
  if (!only_members(r, where, object, {"name", "kind", "value", "override", "detail"})) return 0;
  // Repeated for every line, since the line record taken below belongs to whichever copy is
  // current at that moment.
  if (!make_current(form, index)) return refuse(r, where, nullptr, "the copy cannot be read");
  int m = line_named(form, name);
  if (m < 0) return refuse(r, where, name_value, "form " + std::to_string(form) + " has no such line");
  const LineRecord& line = g_return.form_tables.lines[m];
  if (!line.value) return refuse(r, where, name_value, "the line holds no value");
  const JsonValue* kind = json_member(r.json.document, object, "kind");
  char letter = kind_letter(line.kind);
  // The kind is optional and serves only as a check: a letter that differs from the definition's
  // shows that the text was written for another sort of line.
  if (kind && (kind->type != JsonType::kString || kind->text != std::string(1, letter)))
    return refuse(r, where, kind, std::string("the line's kind is \"") + letter + "\"");
  const JsonValue* override_value = json_member(r.json.document, object, "override");
  if (override_value && override_value->type != JsonType::kTrue && override_value->type != JsonType::kFalse)
    return refuse(r, where, override_value, "\"override\" is true or false");
  bool override_line = override_value && override_value->type == JsonType::kTrue;
  const JsonValue* detail = json_member(r.json.document, object, "detail");
  int64_t detail_index = 0;
  // Index 0 is the main form, which hangs on no line, so the lowest detail is 1. Whether that copy
  // really hangs here is left to settle_lines, since it may not exist yet.
  if (detail && !whole_number(detail, 1, kMaxCopies - 1, &detail_index))
    return refuse(r, where, detail, "\"detail\" is the index of a copy, 1 to 99");
  LineInput in;
  if (!line_input(r, where, line, json_member(r.json.document, object, "value"), &in)) return 0;
  // Only ever set, never cleared, so one flag gathers over all lines of the copy. It is set before
  // the early returns below, so a row counts even when nothing has to be typed for it.
  if (form == kStatementForm && name.compare(0, 5, "item_") == 0 && !in.empty) *any_row = true;
  // What the calculation or an attached copy puts into a line is its own:
  // such a line is written by show and taken from where it comes from here.
  bool typed_by_preparer = line.width > 0 && !(line.kind & kKindNotInput);
  if (!typed_by_preparer) {
    if (override_line) return refuse(r, where, override_value, "not a line the preparer types, so it takes no override");
    return 1;
  }
  // Without an override the figure of such a line comes from the copy attached to it, so it is not
  // typed. With an override the preparer's own figure is wanted and typing goes on.
  if (detail && !override_line) return 1;
  // An override is typed even when the value already matches, because the typing is also what sets
  // the override bit.
  if (!override_line && holds(line, in)) return 1;
  // An Assignment names the return's main form as 0, not by its number.
  Assignment a{is_main_form(form) ? 0 : form, entry.copy_number, name, in.typed, override_line ? 1 : 0};
  int copy = -1;
  std::string refusal;
  if (!apply_assignment(a, &copy, &refusal)) return refuse(r, where, json_member(r.json.document, object, "value"), refusal);
  // The copy is made current again before the slot is read, as typing goes through other code that
  // uses the same tables. A line may accept a number and keep a different one; the difference is
  // then refused with the stored figure instead of being lost silently.
  if (shape_of(line.kind) != ValueShape::kText && make_current(form, index) && !holds(line, in)) {
    std::string stored = shape_of(line.kind) == ValueShape::kAmount ? amount_text(slot_number(line))
                                                                     : std::to_string(slot_number(line));
    return refuse(r, where, json_member(r.json.document, object, "value"),
                  "value out of range: the line stores it as " + stored);
  }
  return 1;
}

// The supporting copy of the JSON created on its parent's line, as F6 or
// the forms list would create it there. Its CopyTable index, or -1 after
// filling error.
int create_copy(const Reading& r, const std::string& where, int position, const JsonValue& object, int form,
                int number) {
  const JsonValue* parent = json_member(r.json.document, object, "parent");
  if (!parent || parent->type != JsonType::kObject)
    return refuse(r, where, parent ? parent : &object, "a supporting copy needs its \"parent\" object") - 1;
  if (!only_members(r, where, *parent, {"form", "number", "line"})) return -1;
  int64_t parent_form = 0;
  int64_t parent_number = 0;
  if (!member_integer(r, where, *parent, "form", 1, kFormCount - 1, &parent_form) ||
      !member_integer(r, where, *parent, "number", 1, kMaxCopies, &parent_number))
    return -1;
  // The parent is named by form and number, and its index must be below this copy's position. That
  // keeps the list in an order where each parent exists, and has been filled, before its children.
  int parent_index = find_copy(static_cast<int>(parent_form), static_cast<int>(parent_number));
  // A main form can be a parent only as the return's own main form, number 1.
  if (is_main_form(static_cast<int>(parent_form)) && (parent_form != return_main_form() || parent_number != 1))
    parent_index = -1;
  if (parent_index < 0 || parent_index >= position)
    return refuse(r, where, parent, "its parent is not a copy listed before it") - 1;
  const JsonValue* line_value = json_member(r.json.document, *parent, "line");
  if (!line_value || line_value->type != JsonType::kString)
    return refuse(r, where, parent, "\"line\" of the parent is the name of its line") - 1;
  if (!make_current(static_cast<int>(parent_form), parent_index))
    return refuse(r, where, nullptr, "the parent copy cannot be read") - 1;
  int line = line_named(static_cast<int>(parent_form), line_value->text);
  if (line < 0)
    return refuse(r, where, line_value, "form " + std::to_string(parent_form) + " has no line " + line_value->text) - 1;
  const FormEntry& row = g_return.catalog[form];
  const AttachmentRow* first;
  const AttachmentRow* last;
  // A form with an attachment row hangs on the one line that row names. Any other form hangs where
  // the definition of the parent's line names it as its supporting form, which is why the parent
  // was made current above.
  if (find_attachment(form, &first, &last)) {
    const char* at = name_of_line(first->parent_form, first->parent_line);
    if (first->parent_form != parent_form || first->parent_line != line)
      return refuse(r, where, line_value, "form " + std::to_string(form) + " hangs on line " + (at ? at : "?") +
                                              " of form " + std::to_string(first->parent_form)) - 1;
  } else if (resident_line(static_cast<int>(parent_form), line)->support_form != form) {
    return refuse(r, where, line_value, "line " + line_value->text + " takes no form " + std::to_string(form)) - 1;
  }
  // Copies of a form are numbered in the order they are made: with one copy there, only number 2
  // is accepted. The number in the JSON is thus a check and not a choice.
  if (number != row.copy_count + 1)
    return refuse(r, where, &object, "form " + std::to_string(form) + "'s next copy is number " +
                                         std::to_string(row.copy_count + 1)) - 1;
  // A maximum of 0 or 1 both mean a single copy. The message's text starts after its first
  // character, hence the + 1 here and below.
  if (row.copy_count >= (row.max_copies > 1 ? row.max_copies : 1))
    return refuse(r, where, &object, message_entry(kMsgMaxCopies) + 1) - 1;
  MessageCode refusal = 0;
  int made = add_support_copy(form, parent_index, line, &refusal);
  if (made < 1) {
    // The most exact reason wins: the one add_support_copy gave, then the work file's trouble,
    // then the general message that no more copies fit. The trouble is then cleared so that a
    // later step does not report it again.
    if (refusal == 0) refusal = g_return.work_file.trouble != 0 ? g_return.work_file.trouble : MessageCode{kMsgCantSupportMore};
    g_return.work_file.trouble = 0;
    return refuse(r, where, &object, message_entry(refusal) + 1) - 1;
  }
  // The statement gets its heading as the editor writes it on entering.
  if (form == kStatementForm) {
    if (MessageCode trouble = set_statement_heading(form, made))
      return refuse(r, where, nullptr, message_entry(trouble) + 1) - 1;
  }
  return made;
}

int fill_copy(const Reading& r, int position, const JsonValue& object) {
  std::string where = "copy " + std::to_string(position);
  if (object.type != JsonType::kObject) return refuse(r, where, &object, "a copy is an object");
  if (!only_members(r, where, object, {"index", "form", "number", "parent", "description", "lines"})) return 0;
  int64_t form = 0;
  int64_t number = 0;
  if (!member_integer(r, where, object, "form", 1, kFormCount - 1, &form) ||
      !member_integer(r, where, object, "number", 1, kMaxCopies, &number))
    return 0;
  where = copy_place(position, static_cast<int>(form), static_cast<int>(number));
  // The index may be left out, but when given it must agree with the place in the array, because
  // settle_lines finds the copies by that place.
  if (const JsonValue* index = json_member(r.json.document, object, "index")) {
    int64_t given = -1;
    if (!whole_number(index, 0, kMaxCopies - 1, &given) || given != position)
      return refuse(r, where, index, "\"index\" is the copy's place in the list, " + std::to_string(position));
  }
  std::string description;
  if (!member_string(r, where, object, "description", kCopyLabelWidth, &description)) return 0;
  // The main form's copy already exists in the begun return, so position 0 creates nothing and
  // uses entry 0.
  int k = 0;
  if (position == 0) {
    if (form != return_main_form() || number != 1 || json_member(r.json.document, object, "parent"))
      return refuse(r, where, &object, "the first copy is the main form, number 1, without a parent");
  } else {
    // Forms 1 to 3 are main forms and cannot be supporting copies; a definition offset of 0 marks
    // a form number that has no definition.
    if (form < 4 || g_return.catalog[form].definition_offset == 0)
      return refuse(r, where, &object, "there is no supporting form " + std::to_string(form));
    k = create_copy(r, where, position, object, static_cast<int>(form), static_cast<int>(number));
    if (k < 0) return 0;
  }
  CopyEntry& entry = g_return.copies.entries[k];
  // The label is a fixed field padded with blanks and closed by a zero byte. The copy cannot run
  // over it, since member_string has held the description to kCopyLabelWidth.
  std::memset(entry.description, ' ', kCopyLabelWidth);
  std::memcpy(entry.description, description.data(), description.size());
  entry.description[kCopyLabelWidth] = 0;
  const JsonValue* lines = json_member(r.json.document, object, "lines");
  if (lines && lines->type != JsonType::kArray) return refuse(r, where, lines, "\"lines\" is an array");
  bool any_row = false;
  // A copy without "lines" is allowed and keeps the values it was created with.
  for (size_t i = 0; lines && i < lines->items.size(); ++i)
    if (!fill_line(r, where, k, json_item(r.json.document, *lines, i), &any_row)) return 0;
  // The editor deletes a statement left without a row.
  if (form == kStatementForm && !any_row) return refuse(r, where, &object, "a statement needs a row");
  // Computed and labelled as the editor does on leaving the copy, before
  // the next copy is reached from one of its lines.
  if (MessageCode trouble = recalculate(k)) return refuse(r, where, nullptr, message_entry(trouble) + 1);
  if (MessageCode trouble = set_copy_label(static_cast<int>(form), k))
    return refuse(r, where, nullptr, message_entry(trouble) + 1);
  return 1;
}

// After every copy is made: the overrides of lines that a copy made later
// hangs on (attaching it cleared them), and each line's "detail" against
// the copy that hangs there.
int settle_lines(const Reading& r, const JsonValue& copies) {
  for (size_t position = 0; position < copies.items.size(); ++position) {
    const JsonValue& object = json_item(r.json.document, copies, position);
    const JsonValue* lines = json_member(r.json.document, object, "lines");
    // The place in the array serves as the CopyTable index, which holds as long as the copies are
    // made strictly in list order.
    const CopyEntry& entry = g_return.copies.entries[position];
    std::string where = copy_place(static_cast<int>(position), entry.form, entry.copy_number);
    for (size_t i = 0; lines && i < lines->items.size(); ++i) {
      const JsonValue& line_object = json_item(r.json.document, *lines, i);
      const JsonValue* override_value = json_member(r.json.document, line_object, "override");
      const JsonValue* detail = json_member(r.json.document, line_object, "detail");
      // Other lines were finished by fill_line, so the copy is made current only where something
      // is left to do.
      if (!detail && !(override_value && override_value->type == JsonType::kTrue)) continue;
      if (!make_current(entry.form, static_cast<int>(position))) return refuse(r, where, nullptr, "the copy cannot be read");
      // The name can be used without a check, as fill_line has already refused any line without a
      // string name or with one the form lacks.
      const std::string& name = json_member(r.json.document, line_object, "name")->text;
      uint8_t& flags = line_flags_of(entry.form)[line_named(entry.form, name)];
      // Only the bit is set again; the line is not typed a second time.
      if (override_value && override_value->type == JsonType::kTrue) flags |= kLineOverride;
      int64_t wanted = 0;
      // The comparison is with the flags as they stand after all attachments. If copy 3 was
      // promised and copy 2 hangs there, the return is refused rather than linked differently from
      // its text.
      if (detail && whole_number(detail, 1, kMaxCopies - 1, &wanted) && (flags & kLineCopyMask) != wanted)
        return refuse(r, where + ", line " + name, detail,
                      "\"detail\" is " + std::to_string(wanted) + " but copy " + std::to_string(flags & kLineCopyMask) +
                          " hangs on the line");
    }
  }
  return 1;
}

}  // namespace

// Only parses and looks at "form"; nothing in g_return is touched. The main form is handed back
// because fill_return_from_json expects a return of that form to be begun already and refuses a
// first copy of another.
int read_return_json(const char* path, ReturnJson* json, int* main_form, std::string* error) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    *error = std::string(path) + ": cannot be read";
    return 0;
  }
  json->text.clear();
  char buffer[65536];
  size_t got;
  // Reading stops at the first piece that takes the text over the limit, so memory use exceeds it
  // by less than one buffer. A file of exactly the limit is still accepted.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && json->text.size() <= kJsonFileMax)
    json->text.append(buffer, got);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || json->text.size() > kJsonFileMax) {
    *error = std::string(path) + (failed ? ": cannot be read" : ": too large for a return");
    return 0;
  }
  JsonError bad;
  if (!parse_json(json->text.data(), json->text.size(), &json->document, &bad)) {
    *error = std::string(path) + ": " + bad.message + " at " + json_place(json->text.data(), json->text.size(), bad.offset);
    return 0;
  }
  const JsonValue& root = json->document.values[0];
  std::string no_error;
  Reading r{*json, error};
  if (root.type != JsonType::kObject) return refuse(r, "the return", &root, "the JSON is an object");
  int64_t form = 0;
  if (!member_integer(r, "the return", root, "form", 1, 3, &form)) return 0;
  *main_form = static_cast<int>(form);
  return 1;
}

// The order matters: the empty return is computed before a copy is filled, copies are filled in
// list order, and the settling needs them all. Nothing is undone when a step refuses.
int fill_return_from_json(const ReturnJson& json, std::string* error) {
  Reading r{json, error};
  const JsonValue& root = json.document.values[0];
  if (!only_members(r, "the return", root, {"name", "description", "form", "copies"})) return 0;
  std::string name;
  std::string description;
  if (!member_string(r, "the return", root, "name", sizeof g_return_id.name - 1, &name) ||
      !member_string(r, "the return", root, "description", kDescriptionWidth, &description))
    return 0;
  // The field is blanked first, so a return without a description gets blanks and not what stood
  // there before.
  std::memset(g_return_id.description, ' ', kDescriptionWidth);
  std::memcpy(g_return_id.description, description.data(), description.size());
  g_return_id.description[kDescriptionWidth] = 0;
  // The empty return is computed first, as `new` saves it and the editor
  // opens it: what the calculation sets beside a line overridden later (the
  // deduction's boxes) is then what it set on the empty return.
  if (MessageCode trouble = recalculate(0)) return refuse(r, "the return", nullptr, message_entry(trouble) + 1);
  const JsonValue* copies = json_member(json.document, root, "copies");
  if (!copies || copies->type != JsonType::kArray || copies->items.empty())
    return refuse(r, "the return", copies ? copies : &root, "\"copies\" is an array that starts with the main form");
  // The main form counts among the copies. Checking the length here refuses an overlong list
  // before any supporting copy is made.
  if (copies->items.size() > static_cast<size_t>(kMaxCopies))
    return refuse(r, "the return", copies, message_entry(kMsgCantSupportMore) + 1);
  for (size_t i = 0; i < copies->items.size(); ++i)
    if (!fill_copy(r, static_cast<int>(i), json_item(json.document, *copies, i))) return 0;
  return settle_lines(r, *copies);
}

// Adds to *out without clearing it. Every copy becomes current in turn, so the current copy
// afterwards is not the one the caller had; a 0 means that a copy could not be read and the text
// breaks off.
int write_return_json(std::string* out) {
  out->append("{\n  \"name\": ");
  append_trimmed(out, g_return_id.name, 8);
  out->append(",\n  \"description\": ");
  append_trimmed(out, g_return_id.description, kDescriptionWidth);
  out->append(",\n  \"form\": " + std::to_string(g_return.copies.entries[0].form) + ",\n  \"copies\": [");
  // last_copy is an index, not a count, so a return with only its main form has 0 there and still
  // writes one copy.
  for (int k = 0; k <= g_return.copies.last_copy; ++k)
    if (!append_copy(out, k)) return 0;
  out->append("]}\n");
  return 1;
}
