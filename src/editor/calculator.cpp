// The calculator works in cents with the whole-dollar rounding switched off,
// so that it shows and keeps cents whatever the setting; only the value it
// hands back passes through the rounding. Num Lock is switched on while it
// is open, so that the keypad types digits.
#include "editor/calculator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "files/return_identity.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "platform/console.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

constexpr int kWindowTop = 8;
constexpr int kWindowLeft = 27;
constexpr int kWindowBottom = 20;
constexpr int kWindowRight = 51;
constexpr uint16_t kShiftKeyBits = 0x03;  // right and left Shift

// What the calculator's screen shows; the menu lines point here while it
// is open.
struct CalculatorState {
  Amount memory;
  Amount result;
  Amount to_save;        // the last result, or the line's value before any step
  uint8_t memory_slot[4];
  uint8_t result_slot[4];
  char entry[kCalculatorEntryWidth + 1];
  char pending[2];       // the operator waiting for the next number
};
CalculatorState g_calculator;

void store_slot(uint8_t slot[4], Amount value) {
  put_u32le(slot, static_cast<uint32_t>(value));
}

Amount read_slot(const uint8_t* slot) {
  return static_cast<Amount>(get_u32le(slot));
}

Amount saturated(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<Amount>(value);
}

void blank_entry(char* entry) { fill_text(entry, ' ', kCalculatorEntryWidth); }

// format_number gives blanks for 0, so a zero shows as an empty entry.
void put_in_entry(char* entry, Amount value) { format_number(value, entry, kCalculatorEntryWidth, 2); }

bool is_amount_kind(const LineRecord& line) {
  int kind = line.kind & kKindCodeMask;
  return kind == kKindDollar || kind == kKindX || kind == kKindZ;
}

// The line of the resident form definition, or null.
const LineRecord* resident_line(int line) {
  int form = g_return.store.resident_definition;
  if (form < 1 || form >= kFormCount || line < 0 || line > g_return.catalog[form].last_line) return nullptr;
  return &g_return.form_tables.lines[line];
}

LineRecord* calculator_line(int line) {
  return line >= 0 && line <= g_return.catalog[kMenuForm].last_line ? &g_return.menu_tables.lines[line] : nullptr;
}

void show_values() {
  CalculatorState& c = g_calculator;
  store_slot(c.memory_slot, c.memory);
  store_slot(c.result_slot, c.result);
  draw_screen(kMenuForm, kCalculatorPage, 0);
}

void set_calculator_keys() {
  reset_key_bar();
  set_key_label(kKeyF4, kLabelCMem);
  set_key_label(kKeyF5, kLabelMemMinus);
  set_key_label(kKeyF6, kLabelRMem);
  set_key_label(kKeyF9, kLabelSaveR);
  set_key_label(kKeyF10, kLabelNoSave);
  const KeyCode commands[] = {kKeyEsc, '+', '-', '*', '=', '/', kKeyEnter,
                              'C',     'c', 'E', 'e', 'M', 'm'};
  int n = 0;
  for (KeyCode key : commands) g_ui.command_keys[n++] = key;
  g_ui.page_keys_move = 0;
  g_ui.last_field_exit = 0;
  draw_key_bar();
}

}  // namespace

void apply_operator(char op, char* entry, Amount* result) {
  // strtod reads an empty entry as 0; the entry is NUL-terminated at its width.
  double typed = std::strtod(entry, nullptr) * 100.0;
  double r = *result;
  double value = r;
  switch (op) {
    case '+': value = r + typed; break;
    case '-': value = r - typed; break;
    case '*': value = typed * 0.01 * r; break;
    case '/': value = typed == 0.0 ? r : r / (typed * 0.01); break;
    default: break;
  }
  // Written so that a value that is no number at all (a typed "nan") fails
  // the test too.
  if (!(value <= kCalculatorHighest && value >= kCalculatorLowest)) {
    show_message(kMsgCalculatorLimit);
  } else {
    double rounded = value > 0 ? value + 0.5 : value - 0.5;
    *result = static_cast<Amount>(rounded);
  }
  blank_entry(entry);
}

int run_calculator(int line, Amount* result) {
  const LineRecord* record = resident_line(line);
  bool amount_line = record && record->value && is_amount_kind(*record);
  Amount line_value = amount_line ? read_slot(record->value) : 0;
  if (!load_form(kMenuForm)) return 0;

  uint16_t kept_shift = static_cast<uint16_t>(console_shift_state() & ~kShiftKeyBits);
  if (!(kept_shift & kShiftNum)) console_set_shift_state(static_cast<uint16_t>(kept_shift | kShiftNum));
  char kept_rounding = g_money_settings.rounding;
  g_money_settings.rounding = 'N';

  CalculatorState& c = g_calculator;
  c = CalculatorState{};
  c.to_save = line_value;
  c.pending[0] = '+';
  if (amount_line) put_in_entry(c.entry, line_value);
  else blank_entry(c.entry);

  g_ui.current_attr = g_attrs.menu;
  clear_window(0, kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
  set_calculator_keys();
  point_line_value(calculator_line(line::scrn1::calculator_memory), c.memory_slot, sizeof c.memory_slot);
  point_line_value(calculator_line(line::scrn1::calculator_result), c.result_slot, sizeof c.result_slot);
  point_line_text(calculator_line(line::scrn1::calculator_entry), c.entry, sizeof c.entry);
  point_line_text(calculator_line(line::scrn1::calculator_operator), c.pending, sizeof c.pending);
  store_slot(c.memory_slot, c.memory);
  store_slot(c.result_slot, c.result);
  draw_screen(kMenuForm, kCalculatorPage, 1);
  // Its fields are its own scratch: the keys that close it do so whatever a
  // damaged screens file made of them (a check by label, a number that
  // cannot fit).
  set_unchecked_exits(kKeyEsc, kKeyF9, kKeyF10);

  for (;;) {
    KeyCode key = edit_screen(kMenuForm, kCalculatorPage);
    switch (key) {
      case kKeyEnter:
      case '=':
        apply_operator(c.pending[0], c.entry, &c.result);
        c.to_save = c.result;
        c.pending[0] = '+';
        break;
      case '+':
      case '-':
      case '*':
      case '/':
        apply_operator(c.pending[0], c.entry, &c.result);
        c.to_save = c.result;
        c.pending[0] = static_cast<char>(key);
        break;
      case 'C':
      case 'c':
        c.memory = 0;
        c.result = 0;
        blank_entry(c.entry);
        break;
      case 'E':
      case 'e':
        blank_entry(c.entry);
        break;
      case 'M':
      case 'm':
        c.memory = saturated(static_cast<int64_t>(c.memory) + c.result);
        c.result = 0;
        break;
      case kKeyF4:
        c.memory = 0;
        break;
      case kKeyF5:
        c.memory = saturated(static_cast<int64_t>(c.memory) - c.result);
        c.result = 0;
        break;
      case kKeyF6:
        put_in_entry(c.entry, c.memory);
        break;
      case kKeyF9:
      case kKeyF10:
      case kKeyEsc:
        set_unchecked_exits();
        console_set_shift_state(kept_shift);
        g_money_settings.rounding = kept_rounding;
        if (key != kKeyF9) return 0;
        *result = round_amount(c.to_save);
        return 1;
      default:
        break;
    }
    show_values();
  }
}

void calculator_on_line(int form, int line) {
  if (form < 1 || form >= kFormCount || !load_form(form)) return;
  Amount value = 0;
  int saved = run_calculator(line, &value);
  if (!load_form(form) || !saved) return;
  const LineRecord* record = resident_line(line);
  if (!record || !record->value) return;
  // A line whose value comes from its supporting copy takes no result, as
  // it takes no typing: the two would disagree until the next recalculation.
  uint8_t flags = g_return.active.line_flags ? g_return.active.line_flags[line] : 0;
  if (flags >= 1 && flags <= kLineCopyMask) {
    show_message(kMsgEntryNotPermitted);
    return;
  }
  int kind = record->kind & kKindCodeMask;
  Amount before = read_slot(record->value);
  if (is_amount_kind(*record)) store_slot(record->value, value);
  else if (kind == kKindN) store_slot(record->value, value / 100);
  // A result that changed the line is an edit of the return like typing.
  if (read_slot(record->value) != before) g_return_id.saved = 0;
}
