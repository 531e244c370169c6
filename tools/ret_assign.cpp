// The assignments of zi93-ret's `set`: parsed, their copies reached or
// created, and their values typed and checked.
#include "ret_assign.h"

#include <cstdlib>
#include <cstring>

#include "calc/line_checks.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/line_typing.h"

#include "form_lines.h"
#include "headless_questions.h"
#include "store/return_in_memory.h"

namespace {

int main_form() { return g_return.copies.entries[0].form; }

// The line of the form called name; -1 for none.
int line_by_name(int form, const std::string& name) {
  const char* const* names = kLineNameTable[form];
  if (!names) return -1;
  int count = kFormLineCount[form];
  if (count > g_return.catalog[form].last_line + 1) count = g_return.catalog[form].last_line + 1;
  for (int m = 0; m < count; ++m)
    if (names[m] && name == names[m]) return m;
  return -1;
}

// The message's text as row 24 shows it.
std::string message_text(MessageCode code) {
  HeadlessReport told;
  clear_report(&told);
  report_message(&told, code);
  return report_text(told);
}

int refused_with(MessageCode code, std::string* error) {
  *error = message_text(code);
  return 0;
}

bool digits_only(const std::string& text) {
  // Three digits at most keep the later atoi within 0 to 999.
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The index of the copy, created as the forms list creates it when it is
// the form's next copy; -1 with error filled.
int reach_copy(int form, int number, std::string* error) {
  if (form < 4 || form >= kFormCount || g_return.catalog[form].definition_offset == 0) {
    *error = "there is no supporting form " + std::to_string(form);
    return -1;
  }
  int found = find_copy(form, number);
  if (found >= 1) return found;
  const FormEntry& row = g_return.catalog[form];
  if (number != row.copy_count + 1) {
    *error = "form " + std::to_string(form) + " has no copy " + std::to_string(number) +
             " and its next copy would be " + std::to_string(row.copy_count + 1);
    return -1;
  }
  int highest = row.max_copies > 1 ? row.max_copies : 1;
  if (number > highest) {
    refused_with(kMsgMaxCopies, error);
    return -1;
  }
  int refusal = attach_refusal(form);
  if (refusal != 0) {
    refused_with(static_cast<MessageCode>(refusal), error);
    return -1;
  }
  int made = kRefused;
  if (form == 12 || form == 13) {
    // The city forms hang on their line of the main form itself.
    int parent_line = -1;
    for (const AttachmentRow* a = kAttachments; a->support_form != kEndOfFormList; ++a)
      if (a->support_form == form && a->parent_form == main_form()) parent_line = a->parent_line;
    if (parent_line < 0) {
      refused_with(kMsgCantAttach, error);
      return -1;
    }
    MessageCode not_made = 0;
    made = add_support_copy(form, 0, parent_line, &not_made);
    // The work file's trouble on the way is told first, the refusal over it.
    const MessageCode trouble = made < 0 ? g_return.work_file.trouble : 0;
    if (made < 0) g_return.work_file.trouble = 0;
    if (made < 1) *error = not_made != 0 ? message_text(not_made) : trouble != 0 ? message_text(trouble) : "";
  } else {
    made = create_attached_copy(form);
    if (made < 1) refused_with(kMsgCantSupportMore, error);
  }
  return made >= 1 ? made : -1;
}

// Makes the copy's definition, data and flags the active ones.
int make_current(int form, int copy_index) {
  if (!load_form(form)) return 0;
  if (form > 3 && g_return.catalog[form].resident_copy == 0) init_form_data(form);
  if (!select_copy(form, copy_index)) return 0;
  return select_form(form) == form;
}

// A computed line whose calculation keeps an override shows "C" beside it
// in the editor, "O" once it is overridden; only those lines take one.
bool computed_line(int form, int line) {
  const uint8_t mark = line_mark(form, line);
  return mark == 'C' || mark == 'O';
}

}  // namespace

int parse_assignment(const char* text, Assignment* out, std::string* error) {
  std::string s = text;
  size_t equals = s.find('=');
  // The first equals sign splits the text, so a value may itself contain one. The nonempty target
  // also makes back() below valid.
  if (equals == std::string::npos || equals == 0) {
    *error = "\"" + s + "\" is not NAME=VALUE";
    return 0;
  }
  std::string target = s.substr(0, equals);
  out->value = s.substr(equals + 1);
  out->override_line = 0;
  if (target.back() == '!') {
    out->override_line = 1;
    target.pop_back();
  }
  out->form = 0;
  out->copy_number = 1;
  // For example, 12#2.X!=5 gives form 12, copy 2, name X, value 5 and the override; without a dot,
  // form 0 and copy 1 stay.
  size_t dot = target.find('.');
  if (dot != std::string::npos) {
    std::string form_part = target.substr(0, dot);
    std::string number_part;
    size_t hash = form_part.find('#');
    if (hash != std::string::npos) {
      number_part = form_part.substr(hash + 1);
      form_part = form_part.substr(0, hash);
      if (!digits_only(number_part) || std::atoi(number_part.c_str()) < 1) {
        *error = "\"" + s + "\" names no copy number";
        return 0;
      }
      out->copy_number = std::atoi(number_part.c_str());
    }
    if (!digits_only(form_part)) {
      *error = "\"" + s + "\" names no form number";
      return 0;
    }
    out->form = std::atoi(form_part.c_str());
    target = target.substr(dot + 1);
  }
  // Catches leftovers such as 5.6.X, where 6.X remains after the first dot, or a # given without a
  // form.
  if (target.empty() || target.find_first_of(".#!") != std::string::npos) {
    *error = "\"" + s + "\" names no line";
    return 0;
  }
  out->name = target;
  return 1;
}

int apply_assignment(const Assignment& a, int* copy_index, std::string* error) {
  int form = a.form == 0 ? main_form() : a.form;
  if (a.form >= 1 && a.form <= 3) {
    *error = "form " + std::to_string(a.form) + " is a main form; name its lines without a form";
    return 0;
  }
  int copy = 0;
  if (a.form != 0) {
    copy = reach_copy(form, a.copy_number, error);
    if (copy < 0) return 0;
  }
  *copy_index = copy;
  if (!make_current(form, copy)) {
    *error = "copy " + std::to_string(copy) + " of form " + std::to_string(form) + " cannot be read";
    return 0;
  }
  int line = line_by_name(form, a.name);
  if (line < 0) {
    *error = "form " + std::to_string(form) + " has no such line";
    return 0;
  }
  const LineRecord& record = g_return.active.lines[line];
  if (!record.value || record.width == 0 || record.width >= kEditBufferSize ||
      (record.kind & kKindNotInput)) {
    *error = "not a line the preparer types";
    return 0;
  }
  if (g_return.active.line_flags[line] & kLineCopyMask) return refused_with(kMsgEntryNotPermitted, error);
  if (a.value.size() > record.width) {
    *error = "\"" + a.value + "\" is wider than the line's " + std::to_string(record.width) +
             " characters";
    return 0;
  }
  for (char c : a.value) {
    if (c < 32 || c > 126) {
      *error = "\"" + a.value + "\" holds a character that cannot be typed";
      return 0;
    }
  }
  if (a.override_line && !computed_line(form, line)) {
    *error = "not a computed line, so it takes no override";
    return 0;
  }

  // Typed into a blank field, as after the first key typed over a short
  // field; an empty value is the field rubbed out, which stores it blank. A
  // value the line cannot hold (a number that does not fit) is refused as
  // the editor refuses it on Enter.
  int refused_keys = 0;
  if (!type_line_text(line, a.value.c_str(), g_settings.auto_advance, &refused_keys))
    return refused_with(kMsgInvalidValue, error);
  if (refused_keys > 0) {
    *error = "the line does not take \"" + a.value + "\" as typed";
    return 0;
  }
  if (MessageCode refused = check_line(form, line)) return refused_with(refused, error);
  if (a.override_line) g_return.active.line_flags[line] |= kLineOverride;
  return 1;
}
