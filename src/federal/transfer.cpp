// The federal data transfer. The file is read into memory and checked whole
// before anything in the return changes; then the mapped lines of the forms
// present are emptied (so that a second transfer of the same file gives the
// same return), every line record is applied by the main and common tables,
// each federal form copy is finished by its form's rules, and the totals go
// into the main form before the whole return is recalculated.
#include "federal/transfer.h"

#include <cstdint>
#include <cstring>

#include "calc/lines.h"
#include "calc/recalc.h"
#include "federal/prime_file.h"
#include "federal/prime_map.h"
#include "files/return_identity.h"
#include "form_lines.h"
#include "platform/bytes.h"
#include "platform/dosfs.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/message_codes.h"
#include "store/return_in_memory.h"
#include "store/transfer_area.h"

// Walks the federal records once, adding amounts straight into mapped New York lines or parking
// values in this shared state. An "F" record closes the copy before it and names the form under
// which the following line records are looked up in the tables. Values that mean something only
// together, such as owner, state code, marks and gross, wait here until finish_form_copy turns
// them into totals. The order is fixed: check, reset, empty the mapped lines, apply the records,
// finish the last copy, adjust pensions, write totals, recalculate.
ImportState g_import;

namespace {

// The useful part of the federal file, read before anything is applied.
struct PrimeFileBuffer {
  // One mebibyte (1 << 20), kept in static storage because it is too large to put on the stack
  // comfortably. Record payloads point into it, so it must stay unchanged while a transfer runs.
  uint8_t bytes[kPrimeFileMax];
  int size;
};
PrimeFileBuffer g_prime_buffer;

// The sum is formed in 64 bits, so it cannot wrap before saturate_amount brings it back into an
// Amount.
Amount add_amounts(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) + b); }

// Adds as int and clamps to the 16-bit range: 32000 + 1000 gives 32767, not a negative count.
int16_t add_counts(int16_t a, int b) {
  int sum = a + b;
  if (sum > INT16_MAX) sum = INT16_MAX;
  if (sum < INT16_MIN) sum = INT16_MIN;
  return static_cast<int16_t>(sum);
}

// The buffer must hold width + 1 bytes, the last one for the NUL.
void blank_text(char* text, int width) {
  std::memset(text, ' ', static_cast<size_t>(width));
  text[width] = 0;
}

// Copies a record's text value into a text of width characters: it ends at
// the value's NUL, at the record's end or at the width, and the rest is
// blank.
void take_text(char* text, int width, const uint8_t* value, int value_size) {
  // With width 4, a value of "AB" and a NUL gives "AB" and two blanks. The destination needs width
  // + 1 bytes; the value itself need not be terminated, since value_size bounds the read.
  int i = 0;
  for (; i < width && i < value_size && value[i] != 0; ++i) text[i] = static_cast<char>(value[i]);
  for (; i < width; ++i) text[i] = ' ';
  text[width] = 0;
}

// Resets what belongs to a single federal form copy. The form number and the running totals are
// left alone, and so are item and pending, which finish_form_copy zeroes itself.
void clear_form_copy_state() {
  ImportState& s = g_import;
  s.owner = ' ';
  blank_text(s.state_code, 2);
  blank_text(s.state_code_2, 2);
  s.state_wages_1 = s.state_wages_2 = s.state_tax_1 = s.state_tax_2 = 0;
  blank_text(s.locality_1, kPrimeTextWidth);
  blank_text(s.locality_2, kPrimeTextWidth);
  s.local_tax_1 = s.local_tax_2 = 0;
  blank_text(s.other_text_1, kPrimeTextWidth);
  blank_text(s.other_text_2, kPrimeTextWidth);
  // The described amounts go with their texts: kept, a second wage
  // statement would count the first one's "414(h)" amount again.
  s.other_amount_1 = s.other_amount_2 = 0;
  // Left set, this flag would keep the next copy's wages out of the New York wage totals.
  s.sched_c = 0;
  s.mark_1 = s.mark_2 = 0;
  s.gross = 0;
  s.pension_mark_15 = s.pension_mark_20 = s.pension_mark_21 = ' ';
  s.pension_mark_25 = s.pension_mark_29 = s.pension_mark_32 = ' ';
}

// The zero fill comes first because the copy's texts and marks must then become blanks, not NULs.
// Form -1 makes the first finish_form_copy do nothing. The federal area holds totals outside
// g_import, so it needs its own clearing.
void reset_import_state() {
  std::memset(&g_import, 0, sizeof g_import);
  g_import.form = -1;
  clear_form_copy_state();
  clear_federal_transfer_area();
}

// --- import variables by target ---------------------------------------------------

Amount* target_amount(int target) {
  // Gives null for a target that holds no amount; callers test for it, so a row whose action and
  // target disagree changes nothing.
  ImportState& s = g_import;
  switch (target) {
    case kTarget_imp_state_wages_1: return &s.state_wages_1;
    case kTarget_imp_state_wages_2: return &s.state_wages_2;
    case kTarget_imp_state_tax_1: return &s.state_tax_1;
    case kTarget_imp_state_tax_2: return &s.state_tax_2;
    case kTarget_imp_local_tax_1: return &s.local_tax_1;
    case kTarget_imp_local_tax_2: return &s.local_tax_2;
    case kTarget_imp_other_amount_1: return &s.other_amount_1;
    case kTarget_imp_other_amount_2: return &s.other_amount_2;
    case kTarget_imp_item: return &s.item;
    case kTarget_imp_gross: return &s.gross;
    case kTarget_tot_amount_a: return &s.tot_amount_a;
    case kTarget_tot_amount_b: return &s.tot_amount_b;
    default: return nullptr;
  }
}

// Returns the field and its width without the NUL; its buffer has one byte more. The state codes
// narrow the width to 2, and a target that is not a text gives null.
char* target_text(int target, int* width) {
  ImportState& s = g_import;
  *width = kPrimeTextWidth;
  switch (target) {
    case kTarget_imp_locality_1: return s.locality_1;
    case kTarget_imp_locality_2: return s.locality_2;
    case kTarget_imp_other_text_1: return s.other_text_1;
    case kTarget_imp_other_text_2: return s.other_text_2;
    case kTarget_imp_state_code: *width = 2; return s.state_code;
    case kTarget_imp_state_code_2: *width = 2; return s.state_code_2;
    default: return nullptr;
  }
}

// Null for a target that is not a single character, which callers must test before writing.
char* target_char(int target) {
  ImportState& s = g_import;
  switch (target) {
    case kTarget_imp_owner: return &s.owner;
    case kTarget_imp_pension_mark_15: return &s.pension_mark_15;
    case kTarget_imp_pension_mark_20: return &s.pension_mark_20;
    case kTarget_imp_pension_mark_21: return &s.pension_mark_21;
    case kTarget_imp_pension_mark_25: return &s.pension_mark_25;
    case kTarget_imp_pension_mark_29: return &s.pension_mark_29;
    case kTarget_imp_pension_mark_32: return &s.pension_mark_32;
    default: return nullptr;
  }
}

// The letter actions on an import variable, shared by both kinds of table.
void apply_letter_to_target(int action, int target, const uint8_t* value, int size) {
  // Amounts accumulate while texts and characters are replaced, so of two records for one text the
  // later wins. The tot_ targets keep adding across the whole file, because clear_form_copy_state
  // does not touch them.
  if (is_amount_action(action)) {
    Amount* amount = target_amount(target);
    if (amount && size >= 4) *amount = add_amounts(*amount, round_amount(get_i32le(value)));
  } else if (action == kActText) {
    int width = 0;
    char* text = target_text(target, &width);
    if (text) take_text(text, width, value, size);
  } else if (action == kActChar || action == kActYesNo) {
    char* c = target_char(target);
    if (c && size >= 1) *c = static_cast<char>(value[0]);
  }
}

// --- New York lines ---------------------------------------------------------------

int main_form() { return g_return.copies.entries[0].form; }

// A range test, so it depends on the kind codes from kKindN to kKindX staying contiguous and all
// being held in four bytes.
bool is_four_byte_kind(int kind) { return kind >= kKindN && kind <= kKindX; }

// Makes the first copy of the form resident and active: the return's main
// form, or a supporting form's copy 1, created when create is set and the
// form has none. The line's record, or null when the copy is not there or
// cannot be brought in (then nothing may be written).
LineRecord* resident_target(int form, int line, bool create) {
  if (form < 1 || form >= kFormCount) return nullptr;
  // Index 0 of the copy table is the main form's entry, so a main form needs no search.
  int copy = 0;
  if (!is_main_form(form)) {
    copy = find_copy(form, 1);
    if (copy < 0 && create) copy = create_attached_copy(form);
    // Rejects a failed search or creation, and also index 0, which would be the main form's entry.
    if (copy < 1) return nullptr;
  } else if (form != main_form()) {
    // The return has one main form; a row aimed at a different main form is skipped, never
    // created.
    return nullptr;
  }
  // The line table read below is shared and describes the resident form, so loading and selecting
  // must succeed first. For the same reason the returned record should be used before another form
  // is made resident.
  if (!load_form(form) || select_form(form) != form || !select_copy(form, copy)) return nullptr;
  // last_line is itself a valid index, hence the strict comparison.
  if (line < 0 || line > g_return.catalog[form].last_line) return nullptr;
  LineRecord* record = &g_return.form_tables.lines[line];
  return record->value ? record : nullptr;
}

// Acts only when the row's action suits the line's kind, by the same pairs as store_in_line.
// Amounts and counts need this zero start because storing adds to what is there. Other actions
// clear nothing.
void clear_line(LineRecord* line, int action) {
  int kind = line->kind & kKindCodeMask;
  uint8_t* value = line->value;
  if (is_amount_action(action)) {
    if (is_four_byte_kind(kind)) put_u32le(value, 0);
  } else if (action == kActText) {
    // Blanks run up to the existing NUL or the full width, so the terminator stays where it is and
    // an empty text stays empty.
    if (kind == kKindA)
      for (int i = 0; i < line->width && value[i] != 0; ++i) value[i] = ' ';
  } else if (action == kActChar || action == kActYesNo) {
    if (kind == kKindB || kind == kKindY) value[0] = ' ';
  } else if (action == kActCount) {
    if (kind == kKindI) put_u16le(value, 0);
  }
}

// Step 4: every mapped line of the forms present is emptied first.
void clear_mapped_lines(int table) {
  // Goes by the New York side of each row, not by what the file contains, so a line is emptied
  // even when its federal form is absent this time. Passing false keeps the pass from creating
  // copies merely to clear them.
  const PrimeMapRow* rows = prime_table(table);
  for (int i = 0; rows && rows[i].federal_form < kPrimeEndForm; ++i) {
    LineRecord* line = resident_target(rows[i].ny_form, rows[i].ny_line, false);
    if (line) clear_line(line, rows[i].action);
  }
}

// Amounts and counts add to the line, so several federal copies can feed one line: 100 already
// there and a rounded 50 give 150. Texts and characters replace. A kind that does not suit the
// action is left untouched.
void store_in_line(LineRecord* line, int action, const uint8_t* value, int size) {
  int kind = line->kind & kKindCodeMask;
  uint8_t* slot = line->value;
  if (is_amount_action(action)) {
    // Each incoming value is rounded before it is added, so the line is a sum of rounded amounts
    // and not a rounded sum.
    if (is_four_byte_kind(kind) && size >= 4)
      put_u32le(slot, static_cast<uint32_t>(add_amounts(get_i32le(slot), round_amount(get_i32le(value)))));
  } else if (action == kActText) {
    if (kind == kKindA) take_text(reinterpret_cast<char*>(slot), line->width, value, size);
  } else if (action == kActChar || action == kActYesNo) {
    if ((kind == kKindB || kind == kKindY) && size >= 1) slot[0] = value[0];
  } else if (action == kActCount) {
    // Both sides are read as signed 16-bit values, and the sum is clamped instead of wrapping.
    if (kind == kKindI && size >= 2) put_u16le(slot, static_cast<uint16_t>(add_counts(get_i16le(slot), get_i16le(value))));
  }
}

// The federal return is a dependent's: no exemptions or dependents of its
// own, and on the short form the mark that says so.
void mark_dependent_return() {
  // transfer_prime_bytes admits only main forms 1 to 3, so one of these cases always applies.
  switch (main_form()) {
    case 1:
      set_line_count(ref::f1::federal_exemptions, 0);
      set_line_count(ref::f1::dependents, 0);
      break;
    case 2:
      set_line_char(ref::f2::federal_dependent, 'Y');
      set_line_count(ref::f2::federal_exemptions, 0);
      set_line_count(ref::f2::dependents, 0);
      break;
    case 3:
      set_line_count(ref::f3::federal_exemptions, 0);
      set_line_count(ref::f3::dependents, 0);
      break;
    default: break;
  }
}

void apply_main_row(const PrimeMapRow& row, const uint8_t* value, int size) {
  // Runs before the action is looked at, so rows that feed an import variable also need a
  // reachable New York line, and may create its copy.
  LineRecord* line = resident_target(row.ny_form, row.ny_line, true);
  if (!line) return;  // the copy could not be made: its rows are skipped
  if (row.action == kActOwner) {
    // Only remembered here; the owner decides whose totals are raised once the copy is finished.
    if (size >= 1) g_import.owner = static_cast<char>(value[0]);
  } else if (row.action == kActSpecial) {
    // The record's presence is enough: its value is not read, and action_value_bytes asks for none
    // in a main table.
    mark_dependent_return();
  } else if (row.target != kTargetLine) {
    apply_letter_to_target(row.action, row.target, value, size);
  } else {
    store_in_line(line, row.action, value, size);
  }
}

// --- the common table --------------------------------------------------------------

void post_pending_item() {
  // Adds the pending item to a total only when exactly one mark is set. An item of 500 with mark_1
  // alone raises tot_first_mark by 500; with both marks it goes to neither total.
  ImportState& s = g_import;
  if (s.pending != 0) {
    if (s.mark_1 && !s.mark_2) s.tot_first_mark = add_amounts(s.tot_first_mark, s.pending);
    if (s.mark_2 && !s.mark_1) s.tot_second_mark = add_amounts(s.tot_second_mark, s.pending);
  }
  // Cleared even when nothing was posted, so one item's marks cannot carry over to the next.
  s.pending = 0;
  s.mark_1 = s.mark_2 = 0;
}

// The numbered codes know their own field through implied_common_target and ignore the row's
// target; only the letters use it. Size tests are repeated here, so a short value leaves the field
// as it was.
void apply_common_row(const PrimeMapRow& row, const uint8_t* value, int size) {
  ImportState& s = g_import;
  int action = row.action;
  switch (action) {
    case kActOwner:
      if (size >= 1) s.owner = static_cast<char>(value[0]);
      return;
    case kActPensionMark32: case kActPensionMark25: case kActPensionMark20: case kActPensionMark21:
    case kActPensionMark29: case kActPensionMark15: {
      char* mark = target_char(implied_common_target(action));
      if (mark && size >= 1) *mark = static_cast<char>(value[0]);
      return;
    }
    case kActStateTax1: case kActStateWages1: case kActStateTax2: case kActStateWages2:
    case kActSpecial: {
      Amount* amount = target_amount(implied_common_target(action));
      // Assigned, not added: a repeated record within one copy replaces the earlier amount, unlike
      // the letter actions.
      if (amount && size >= 4) *amount = round_amount(get_i32le(value));
      return;
    }
    case kActStateCode1: case kActStateCode2: {
      int width = 0;
      char* code = target_text(implied_common_target(action), &width);
      if (code && size >= 2) {
        // The two characters come from the record without a NUL, so the terminator is supplied
        // here for the later comparison.
        code[0] = static_cast<char>(value[0]);
        code[1] = static_cast<char>(value[1]);
        code[2] = 0;
      }
      return;
    }
    case kActSchedCTest:
      // Compares 15 bytes, case-sensitively, and lets anything follow them. The file check asks
      // for no minimum length for this action, so the size test is what keeps the comparison
      // inside the value.
      if (size >= 15 && std::memcmp(value, "Sched C, line 1", 15) == 0) s.sched_c = 1;
      return;
    case kActItem:
      // A new item closes the one before it. For items 300 and 200 with mark_1 after the first,
      // the mark makes 300 pending, and the second item posts it before 200 takes its place.
      post_pending_item();
      if (size >= 4) s.item = get_i32le(value);
      return;
    case kActItemMark1: case kActItemMark1b:
      // The mark must come after its item's amount, because it copies s.item as it stands. An item
      // with no mark never becomes pending and so adds nothing.
      if (size >= 1 && value[0] == 'X') {
        s.mark_1 = 1;
        s.pending = s.item;
      }
      return;
    case kActItemMark2: case kActItemMark2b:
      // With both marks set, pending simply takes the same amount again, and post_pending_item
      // then leaves it out.
      if (size >= 1 && value[0] == 'X') {
        s.mark_2 = 1;
        s.pending = s.item;
      }
      return;
    case kActCount:
      return;  // no import variable holds a count
    default:
      // The letters; a code the table does not know (the build refuses
      // them) is passed over like the unused ones.
      if (!is_unused_common_action(action)) apply_letter_to_target(action, row.target, value, size);
      return;
  }
}

// --- finishing a federal form copy ------------------------------------------------

bool is_new_york_code(const char* code) {
  // Folds ASCII lower case, so "ny" counts as "NY"; "XX" is accepted as well. The third byte must
  // be the NUL.
  char a = code[0] >= 'a' && code[0] <= 'z' ? static_cast<char>(code[0] - 32) : code[0];
  char b = code[1] >= 'a' && code[1] <= 'z' ? static_cast<char>(code[1] - 32) : code[1];
  return code[2] == 0 && ((a == 'N' && b == 'Y') || (a == 'X' && b == 'X'));
}

// Case-sensitive. A text shorter than the prefix is no match, since the comparison stops at its
// NUL.
bool begins_with(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// An owner that is neither of the two, such as the blank set for each new copy, leaves both totals
// unchanged.
void add_for_owner(Amount amount, Amount* taxpayer, Amount* spouse) {
  if (g_import.owner == kOwnerTaxpayer) *taxpayer = add_amounts(*taxpayer, amount);
  else if (g_import.owner == kOwnerSpouse) *spouse = add_amounts(*spouse, amount);
}

// Local tax is kept by city and not by owner. A locality that matches neither city adds nothing,
// and case matters here, unlike in the state codes.
void add_local_tax(const char* locality, Amount tax) {
  ImportState& s = g_import;
  // "NYC" and "NEW YORK CITY" begin with the shorter names.
  if (begins_with(locality, "NY") || begins_with(locality, "NEW YORK"))
    s.tot_nyc_tax = add_amounts(s.tot_nyc_tax, tax);
  else if (begins_with(locality, "YK") || begins_with(locality, "YONKERS"))
    s.tot_yonkers_tax = add_amounts(s.tot_yonkers_tax, tax);
}

// The spelling must stand at the start of the text and match in case.
bool is_414h(const char* text) {
  return begins_with(text, "414(h)") || begins_with(text, "414-h") || begins_with(text, "414h");
}

// Turns one copy's collected values into totals. This waits for the end of the copy because the
// owner or a mark may arrive after the amounts it governs. It runs at each "F" record and once
// more after the last record.
void finish_form_copy() {
  ImportState& s = g_import;
  int form = s.form;
  // No copy has been opened yet, as at the first "F" record.
  if (form < 0) return;
  // The last item has no following item to post it. For other forms a pending amount is dropped at
  // the end of this method.
  if (form == 4 || form == 38 || form == 70 || form == 71) post_pending_item();
  if (form == 43 || form == 44 || form == 45) {
    // Tax counts only for a New York state code, but the two local taxes below are judged by their
    // locality names alone.
    if (is_new_york_code(s.state_code)) add_for_owner(s.state_tax_1, &s.tot_ny_tax_taxpayer, &s.tot_ny_tax_spouse);
    add_local_tax(s.locality_1, s.local_tax_1);
    add_local_tax(s.locality_2, s.local_tax_2);
  }
  if (form == 43) {
    // The Schedule C flag keeps only the wages out; the withheld tax above has already been
    // counted.
    if (!s.sched_c && is_new_york_code(s.state_code))
      add_for_owner(s.state_wages_1, &s.tot_ny_wages_taxpayer, &s.tot_ny_wages_spouse);
    // The second state takes the first one's place once the first has been used. With codes "NJ"
    // and "NY" and second wages of 20000, the first test adds nothing and this one adds the 20000.
    std::memcpy(s.state_code, s.state_code_2, sizeof s.state_code);
    if (is_new_york_code(s.state_code)) {
      if (!s.sched_c) add_for_owner(s.state_wages_2, &s.tot_ny_wages_taxpayer, &s.tot_ny_wages_spouse);
      add_for_owner(s.state_tax_2, &s.tot_ny_tax_taxpayer, &s.tot_ny_tax_spouse);
    }
    // Each described amount is judged by its own text, so either, both or neither may count.
    if (is_414h(s.other_text_1)) g_return.federal_area.tot_414h = add_amounts(g_return.federal_area.tot_414h, s.other_amount_1);
    if (is_414h(s.other_text_2)) g_return.federal_area.tot_414h = add_amounts(g_return.federal_area.tot_414h, s.other_amount_2);
  }
  // Blank covers both the space set for a new copy and a NUL taken from a record.
  bool blank_29 = s.pension_mark_29 == ' ' || s.pension_mark_29 == 0;
  // Marks 20 and 21 exclude the copy only together; either alone still lets it count.
  if (form == 44 && blank_29 && !(s.pension_mark_21 == 'X' && s.pension_mark_20 == 'X')) {
    add_for_owner(s.gross, &s.tot_pension_taxpayer, &s.tot_pension_spouse);
    if (s.pension_mark_15 == 'X') add_for_owner(s.gross, &s.tot_line15_taxpayer, &s.tot_line15_spouse);
    if (s.pension_mark_32 == 'X') add_for_owner(s.gross, &s.tot_line32_taxpayer, &s.tot_line32_spouse);
  }
  if (form == 34) {
    FederalTransferArea& area = g_return.federal_area;
    if (s.owner == kOwnerTaxpayer) {
      area.form34_taxpayer_present = 1;
      area.tot_form34_taxpayer = add_amounts(area.tot_form34_taxpayer, s.gross);
    } else if (s.owner == kOwnerSpouse) {
      area.form34_spouse_present = 1;
      area.tot_form34_spouse = add_amounts(area.tot_form34_spouse, s.gross);
    }
  }
  // Comes after every use of the copy's values. s.form is kept; the caller sets it for the next
  // copy.
  clear_form_copy_state();
  s.item = 0;
  s.pending = 0;
}

// --- the totals into the main form -------------------------------------------------

Amount difference(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) - b); }

void replace_pensions() {
  ImportState& s = g_import;
  const FederalTransferArea& area = g_return.federal_area;
  // Each person is handled separately; without a form 34 of their own the pension total stands.
  if (area.form34_taxpayer_present)
    s.tot_pension_taxpayer = add_amounts(difference(s.tot_pension_taxpayer, s.tot_line15_taxpayer), area.tot_form34_taxpayer);
  if (area.form34_spouse_present)
    s.tot_pension_spouse = add_amounts(difference(s.tot_pension_spouse, s.tot_line15_spouse), area.tot_form34_spouse);
}

// Anything but 'X' becomes 'N', even a 'Y' already converted, so a line must pass through here
// only once after its import.
char yes_if_x(char imported) { return imported == 'X' ? 'Y' : 'N'; }

// The lines that forms 1 and 3 share by name, written on either.
struct LongFormLines {
  LineRef federal_itemizing_mark, claimed_as_dependent, federal_child_care_credit;
  LineRef state_tax_withheld, nyc_tax_withheld, yonkers_tax_withheld;
  LineRef retirement_addition, subtraction_3, addition_1;
  LineRef pension_exclusion_taxpayer, pension_exclusion_spouse;
  LineRef other_subtractions, other_subtractions_description;
  // Zeroed as a group when the federal return did not itemize.
  LineRef itemized[10];  // itemized_detail_1..8, federal_itemized, itemized_subtraction
};

// Fills the struct by position. All single members have the same type, so a changed order here or
// in the struct would still compile and send totals to the wrong lines.
#define ZI93_LONG_FORM_LINES(f)                                                                        \
  LongFormLines {                                                                                      \
    f::federal_itemizing_mark, f::claimed_as_dependent, f::federal_child_care_credit,                  \
        f::state_tax_withheld, f::nyc_tax_withheld, f::yonkers_tax_withheld, f::retirement_addition,  \
        f::subtraction_3, f::addition_1, f::pension_exclusion_taxpayer, f::pension_exclusion_spouse,   \
        f::other_subtractions, f::other_subtractions_description,                                      \
    {                                                                                                  \
      f::itemized_detail_1, f::itemized_detail_2, f::itemized_detail_3, f::itemized_detail_4,          \
          f::itemized_detail_5, f::itemized_detail_6, f::itemized_detail_7, f::itemized_detail_8,      \
          f::federal_itemized, f::itemized_subtraction                                                 \
    }                                                                                                  \
  }

// Writes totals with set calls, so they replace the lines' contents, while the two marks are
// converted from what the transfer stored in them.
void move_totals_long_form(const LongFormLines& m) {
  const ImportState& s = g_import;
  // Read before the next statement turns the 'X' into 'Y'; afterwards this test would always fail.
  bool itemized = line_char(m.federal_itemizing_mark) == 'X';
  set_line_char(m.federal_itemizing_mark, yes_if_x(line_char(m.federal_itemizing_mark)));
  if (!itemized)
    for (const LineRef& line : m.itemized) set_line_amount(line, 0);
  set_line_char(m.claimed_as_dependent, yes_if_x(line_char(m.claimed_as_dependent)));
  // The second total is a fallback, not an addend: 300 and 240 give 300, while 0 and 240 give 240.
  set_line_amount(m.federal_child_care_credit, s.tot_amount_a != 0 ? s.tot_amount_a : s.tot_amount_b);
  set_line_amount(m.state_tax_withheld, round_amount(add_amounts(s.tot_ny_tax_taxpayer, s.tot_ny_tax_spouse)));
  set_line_amount(m.nyc_tax_withheld, round_amount(s.tot_nyc_tax));
  set_line_amount(m.yonkers_tax_withheld, round_amount(s.tot_yonkers_tax));
  set_line_amount(m.retirement_addition, g_return.federal_area.tot_414h);
  set_line_amount(m.subtraction_3, round_amount(s.tot_first_mark));
  set_line_amount(m.addition_1, round_amount(s.tot_second_mark));
  set_line_amount(m.pension_exclusion_taxpayer, difference(s.tot_pension_taxpayer, s.tot_line32_taxpayer));
  set_line_amount(m.pension_exclusion_spouse, difference(s.tot_pension_spouse, s.tot_line32_spouse));
  Amount line32 = add_amounts(s.tot_line32_taxpayer, s.tot_line32_spouse);
  set_line_amount(m.other_subtractions, round_amount(line32));
  // Without a positive amount the description keeps whatever text it has.
  if (line32 > 0) set_line_text(m.other_subtractions_description, "S-2");
}

// Form 2 receives no pension, second-mark or itemized totals here; those are written only on forms
// 1 and 3.
void move_totals_short_form() {
  namespace f = ref::f2;
  const ImportState& s = g_import;
  set_line_char(f::federal_itemizing_mark, yes_if_x(line_char(f::federal_itemizing_mark)));
  set_line_char(f::claimed_as_dependent, yes_if_x(line_char(f::claimed_as_dependent)));
  set_line_amount(f::federal_child_care_credit, s.tot_amount_a != 0 ? s.tot_amount_a : s.tot_amount_b);
  set_line_amount(f::state_tax_withheld, round_amount(add_amounts(s.tot_ny_tax_taxpayer, s.tot_ny_tax_spouse)));
  set_line_amount(f::nyc_tax_withheld, round_amount(s.tot_nyc_tax));
  set_line_amount(f::yonkers_tax_withheld, round_amount(s.tot_yonkers_tax));
  set_line_amount(f::short_retirement_addition, g_return.federal_area.tot_414h);
  set_line_amount(f::short_other_subtraction, round_amount(s.tot_first_mark));
}

void move_totals() {
  switch (main_form()) {
    case 1: move_totals_long_form(ZI93_LONG_FORM_LINES(ref::f1)); break;
    case 2: move_totals_short_form(); break;
    case 3:
      move_totals_long_form(ZI93_LONG_FORM_LINES(ref::f3));
      // New York wages are written only for main form 3.
      set_line_amount(ref::f3::ny_income_1,
                      round_amount(add_amounts(g_import.tot_ny_wages_taxpayer, g_import.tot_ny_wages_spouse)));
      break;
    default: break;
  }
  int worksheet = find_copy(16, 1);
  // Only an existing worksheet is filled, none is created. This follows the switch because a
  // return that does not itemize has just had its subtraction set to zero, and the worksheet must
  // receive that zero.
  if (main_form() != 2 && worksheet >= 1 && load_form(16) && select_copy(16, worksheet)) {
    Amount subtraction = main_form() == 1 ? line_amount(ref::f1::itemized_subtraction)
                                          : line_amount(ref::f3::itemized_subtraction);
    set_line_amount(ref::f16::w16_income_taxes, subtraction);
  }
}

// --- the whole transfer ------------------------------------------------------------

void apply_line_record(int table, const PrimeRecord& record) {
  // Before the first "F" record the form is -1, which no row can equal, so such line records have
  // no effect.
  int form = g_import.form;
  int line = prime_line_index(record);
  const uint8_t* value = prime_value(record);
  int size = prime_value_size(record);
  // Main rows run before common rows, so an owner set by both ends as the common table's. Each
  // loop runs until -1, since both tables share one search position and an early exit would start
  // the next search midway.
  for (int i = next_prime_row(table, form, line); i >= 0; i = next_prime_row(table, form, line))
    apply_main_row(prime_table(table)[i], value, size);
  for (int i = next_prime_row(kPrimeCommon, form, line); i >= 0; i = next_prime_row(kPrimeCommon, form, line))
    apply_common_row(prime_table(kPrimeCommon)[i], value, size);
}

// The description ends at its NUL, as a saved return's does; what follows
// the NUL is not text.
void take_description(const PrimeRecord& record) {
  // The check demands a 41-byte "H" record, so the payload has 38 bytes, exactly the offset 13
  // plus the width 25 read here.
  take_text(g_return_id.description, kPrimeDescriptionWidth, record.payload + kPrimeDescriptionOffset,
            kPrimeDescriptionWidth);
}

// The name is cut at 8 characters or padded with blanks to 8: "SMITH" gets three blanks before the
// NUL.
void take_name(const char* new_name) {
  char* name = g_return_id.name;
  int i = 0;
  for (; i < 8 && new_name[i] != 0; ++i) name[i] = new_name[i];
  for (; i < 8; ++i) name[i] = ' ';
  name[8] = 0;
}

// The form and copy that were resident before the transfer; a main form has copy 0.
struct Resident {
  int form;
  int copy;
};

Resident note_resident() {
  Resident r{g_return.store.resident_definition, 0};
  // The range test protects the catalog index; with no valid form resident, restore_resident does
  // nothing.
  if (r.form >= 1 && r.form < kFormCount) r.copy = is_main_form(r.form) ? 0 : g_return.catalog[r.form].resident_copy;
  return r;
}

void restore_resident(const Resident& r) {
  if (r.form < 1 || r.form >= kFormCount || !load_form(r.form)) return;
  // The saved index is used only if that entry is still in use and still belongs to the form;
  // otherwise the form is loaded but no copy is selected.
  if (is_main_form(r.form) || (copy_in_use(r.copy) && g_return.copies.entries[r.copy].form == r.form))
    select_copy(r.form, r.copy);
}

}  // namespace

// Until the check passes, a refusal leaves the return untouched. After that the changes stay,
// whatever message the recalculation gives back.
int transfer_prime_bytes(const uint8_t* bytes, int size, const char* new_name, RecalculateWhole recalculate_whole) {
  // The main form's number is also the id of its mapping table.
  int table = main_form();
  if (table < 1 || table > 3) return kMsgErrorLoading;
  if (!check_prime_bytes(bytes, size, table)) return kMsgErrorLoading;

  // Taken only after the check, so a refused file does not rename the return; null keeps the
  // present name.
  if (new_name) take_name(new_name);
  reset_import_state();
  reset_prime_search();
  // Noted before the clearing, which already makes other forms resident.
  Resident before = note_resident();
  clear_mapped_lines(table);

  PrimeCursor cursor{bytes, size, 0, 0};
  PrimeRecord record;
  // The check has walked these same bytes to their end record, so here anything but 1 means the
  // normal end.
  while (next_prime_record(&cursor, &record) == 1) {
    if (record.type == 'H') {
      take_description(record);
    } else if (record.type == 'F') {
      // Must come before the new form number is set, because the finishing rules go by the old
      // one.
      finish_form_copy();
      g_import.form = record.payload[0];
    } else {
      apply_line_record(table, record);
    }
  }
  // No "F" record follows the last copy, so it is finished here; without this its amounts would be
  // lost.
  finish_form_copy();
  replace_pensions();
  move_totals();
  // A message does not end the transfer early: the resident form is put back in either case.
  MessageCode trouble = recalculate_whole ? recalculate_whole() : recalculate_all();
  restore_resident(before);
  return trouble;
}

// Separates a file that cannot be opened or read (kMsgDiskDriveError) from one whose contents are
// refused (kMsgErrorLoading).
int transfer_prime_file(const char* dos_path, const char* new_name, RecalculateWhole recalculate_whole) {
  DosFile* file = dos_open(dos_path, "rb");
  if (!file) return kMsgDiskDriveError;
  int32_t file_size = dos_file_size(file);
  // Caps the read at the buffer: a file of 1500000 bytes gives 1048576. A failed size query
  // becomes -1 and is reported below, after the file is closed.
  int wanted = file_size < 0 ? -1 : file_size > kPrimeFileMax ? kPrimeFileMax : static_cast<int>(file_size);
  // An empty file is not read and passes the disk test with 0 equal to 0; the content check then
  // refuses it for lacking an end record.
  int got = wanted > 0 ? dos_read(file, g_prime_buffer.bytes, wanted) : 0;
  dos_close(file);
  // A read that stops before the file's end is a disk error, not its end.
  if (wanted < 0 || got != wanted) return kMsgDiskDriveError;
  g_prime_buffer.size = got;
  // A file larger than the buffer is taken only when its end record lies
  // inside it, which the check asks of every file.
  return transfer_prime_bytes(g_prime_buffer.bytes, got, new_name, recalculate_whole);
}
