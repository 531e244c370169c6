// Field codes and print names. The main form's items are read from the
// main data area by their shared slots, so they are at hand whichever form
// is active; the amounts of the property tax credit and estimated tax forms
// are read from the active data page, and only while that form is active.
#include "print/field_codes.h"

#include <cstring>

#include "money/money.h"
#include "platform/bytes.h"
#include "print/print_marks.h"
#include "print/value_format.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"

#include "form_lines.h"
#include "print/print_job.h"
#include "store/return_in_memory.h"


namespace {

// These are row numbers in the form catalog, handed to print_other_form, where they serve both to
// load the form and to index g_return.catalog.
constexpr int kAttachmentRow = 7;
constexpr int kNonresidentAttachmentRow = 6;

// A main-form text slot of width characters, as stored.
void main_text(int offset, int width, char* out) {
  // A zero byte ends the text early, but blank padding is copied as it stands, so callers that
  // join texts trim the result first.
  const uint8_t* p = g_return.store.main_data + offset;
  int i = 0;
  for (; i < width && p[i] != 0; ++i) out[i] = static_cast<char>(p[i]);
  // For a full slot the terminator lands at out[width], so out needs width + 1 bytes: 12 for an
  // 11-character number.
  out[i] = 0;
}

char main_char(int offset) { return static_cast<char>(g_return.store.main_data[offset]); }

// An empty text also gives 1, so a slot holding zeros and one padded with blanks both count as not
// filled in.
int all_spaces(const char* text) {
  for (int i = 0; text[i] != 0; ++i)
    if (text[i] != ' ') return 0;
  return 1;
}

// max limits the whole length of out, not the part added, and out needs max + 1 bytes. Whatever
// does not fit is dropped without notice.
void append(char* out, const char* text, int max) {
  int used = static_cast<int>(std::strlen(out));
  for (int i = 0; text[i] != 0 && used < max; ++i) out[used++] = text[i];
  out[used] = 0;
}

void cut(char* text, int n) {
  if (static_cast<int>(std::strlen(text)) > n) text[n] = 0;
}

// "CITY ST ZIP" after text, trimmed.
void append_city_state_zip(char* text, const char* city, const char* state, const char* zip) {
  // text must already be terminated, since whatever it holds stays in front. After "1 MAIN ST, "
  // the parts give "1 MAIN ST, ALBANY NY 12207".
  append(text, city, 80);
  append(text, " ", 80);
  append(text, state, 80);
  append(text, " ", 80);
  append(text, zip, 80);
  trim_right(text);
}

// The preparer block, from the settings or from the main form.
struct Preparer {
  // Each array has one byte more than the width copied into it, for the terminator.
  char self_employed[2];
  char ssn[12];
  char name[31];
  char firm[31];
  char address[31];
  char city[21];
  char state[3];
  char zip[11];
  char ein[12];
  char phone[13];
};

// The block comes whole from one source: 'Y' in use_preparer takes every item from the settings,
// and anything else takes every item from the main form. The two are not mixed, even where an item
// is blank.
Preparer preparer() {
  // Clearing the struct also terminates self_employed, of which only the first character is set
  // below.
  Preparer p = {};
  if (main_char(slot::main::use_preparer) == 'Y') {
    const Settings& s = g_settings;
    char mark = s.self_employed[0];
    // preparer_code compares the mark with a capital 'X', so an 'x' in the settings has to be
    // folded here.
    if (mark >= 'a' && mark <= 'z') mark = static_cast<char>(mark - 'a' + 'A');
    p.self_employed[0] = mark;
    copy_text(p.ssn, s.preparer_ssn, 11);
    copy_text(p.name, s.preparer_name, 30);
    copy_text(p.firm, s.firm_name, 30);
    copy_text(p.address, s.address, 30);
    copy_text(p.city, s.city, 20);
    copy_text(p.state, s.state, 2);
    copy_text(p.zip, s.zip, 10);
    copy_text(p.ein, s.ein, 11);
    copy_text(p.phone, s.phone, 12);
    return p;
  }
  using namespace slot::main;
  p.self_employed[0] = main_char(preparer_self_employed);
  main_text(preparer_ssn, 11, p.ssn);
  main_text(preparer_name, 30, p.name);
  main_text(preparer_firm, 30, p.firm);
  main_text(preparer_address, 30, p.address);
  main_text(preparer_city, 20, p.city);
  main_text(preparer_state, 2, p.state);
  main_text(preparer_zip, 10, p.zip);
  main_text(preparer_ein, 11, p.ein);
  main_text(preparer_phone, 12, p.phone);
  return p;
}

// Returns 1 when name is a preparer code, with its value in text, and 0 with text untouched
// otherwise, so that the caller can try other codes.
int preparer_code(const char* name, char* text) {
  static const char* const kCodes[] = {"PSE",  "PSSN", "PNAM", "PADR",       "PADRX", "PCTY",  "PZIP",
                                       "PEID", "PEIDorPSSN", "PST", "PPH", "PACSZ", "PCSZ35"};
  int code = -1;
  // The position in kCodes is the case number in the switch below, so a code added or moved in the
  // table needs its case changed with it.
  for (int i = 0; i < static_cast<int>(sizeof kCodes / sizeof kCodes[0]); ++i)
    if (std::strcmp(name, kCodes[i]) == 0) code = i;
  if (code < 0) return 0;
  Preparer p = preparer();
  char a[32], c[32], s[4];
  copy_text(a, p.address, 30);
  trim_right(a);
  copy_text(c, p.city, 20);
  trim_right(c);
  copy_text(s, p.state, 2);
  trim_right(s);
  text[0] = 0;
  switch (code) {
    case 0: copy_text(text, p.self_employed, 1); break;
    case 1: std::strcpy(text, p.ssn); break;
    // The firm name stands in when the self-employed mark is 'X' and the name starts with a space;
    // only that first character is tested.
    case 2: std::strcpy(text, p.self_employed[0] == 'X' && p.name[0] == ' ' ? p.firm : p.name); break;
    case 3: std::strcpy(text, p.address); break;
    case 4:
      std::strcpy(text, a);
      append(text, " ", 80);
      append(text, c, 80);
      append(text, " ", 80);
      append(text, p.state, 80);
      // A 30-character address, a space and a 20-character city already make 51 characters, so
      // with long entries the city is shortened and the state is lost.
      cut(text, 40);
      break;
    case 5: std::strcpy(text, p.city); break;
    case 6: std::strcpy(text, p.zip); break;
    case 7: std::strcpy(text, p.ein); break;
    case 8: std::strcpy(text, all_spaces(p.ein) ? p.ssn : p.ein); break;
    case 9: std::strcpy(text, p.state); break;
    case 10: std::strcpy(text, p.phone); break;
    // At full widths this is 30 + 2 + 20 + 1 + 2 + 1 + 10 = 66 characters, so the limit of 80
    // drops nothing.
    case 11:
      std::strcpy(text, a);
      append(text, ", ", 80);
      append_city_state_zip(text, c, s, p.zip);
      break;
    default:
      text[0] = 0;
      append_city_state_zip(text, c, s, p.zip);
      cut(text, 35);
      break;
  }
  return 1;
}

// "LAST, FIRST" of two main-form name slots, trimmed.
void last_comma_first(int last_offset, int last_width, int first_offset, int first_width, char* out) {
  char last[32], first[32];
  main_text(last_offset, last_width, last);
  // Without this trim the padding of the slot would stand between the surname and the comma.
  trim_right(last);
  main_text(first_offset, first_width, first);
  std::strcpy(out, last);
  append(out, ", ", 80);
  append(out, first, 80);
  trim_right(out);
}

// The value of a named amount line of the active form, when the active form
// is that form and its data holds the line's value.
int active_amount(const LineRef& ref, int32_t* value) {
  // An offset has meaning only in the data layout of its own form, so the form is compared before
  // the offset is used.
  if (g_return.active.form != ref.form || !g_return.active.data) return 0;
  // All four bytes must lie inside the data: with a size of 100, offset 96 is accepted and 97
  // refused. On refusal *value keeps what the caller put there.
  if (ref.offset < 0 || ref.offset + 4 > g_return.active.data_size) return 0;
  *value = get_i32le(g_return.active.data + ref.offset);
  return 1;
}

void estimate_text(int32_t cents, char* text) {
  format_number(cents, text, 9, 2);
  insert_thousands(text);
}

// Line 0 of the active form: whose form it is ('1' taxpayer, '2' spouse).
char active_whose() {
  if (!g_return.active.lines || !g_return.active.lines[0].value) return 0;
  if (g_return.active.form < 0 || g_return.active.form >= kFormCount) return 0;
  return static_cast<char>(g_return.active.lines[0].value[0]);
}

// Selects the first copy of the form and marks it as printed, or sets up fresh form data when
// there is no copy. It does not switch back to the form that was active before.
void print_other_form(int row) {
  load_form(row);
  const FormEntry& entry = g_return.catalog[row];
  if (entry.copy_count > 0) {
    select_copy(row, entry.first_copy);
    // first_copy indexes the printed marks, so it is checked against kMaxCopies before the write.
    if (entry.first_copy < kMaxCopies) g_print_job.marks.printed[entry.first_copy] = 'Y';
  } else {
    init_form_data(row);
  }
  select_form(row);
}

// The result says whether name is a code, not whether it has a value. A known code without a value
// returns 1 and leaves text empty; returning 0 would make field_code_text put eight spaces there.
int return_code(const char* name, char* text) {
  using namespace slot::main;
  text[0] = 0;
  if (std::strcmp(name, "NAME") == 0) { std::strcpy(text, g_print_job.names.name); return 1; }
  if (std::strcmp(name, "YNAME") == 0) { std::strcpy(text, g_print_job.names.yname); return 1; }
  if (std::strcmp(name, "SNAME") == 0) { std::strcpy(text, g_print_job.names.sname); return 1; }
  if (std::strcmp(name, "CITY") == 0) {
    char c[32], s[4], z[12];
    main_text(mailing_city, 20, c);
    trim_right(c);
    main_text(mailing_state, 2, s);
    main_text(mailing_zip, 10, z);
    std::strcpy(text, c);
    append(text, ", ", 80);
    append(text, s, 80);
    append(text, "   ", 80);
    append(text, z, 80);
    return 1;
  }
  struct TextCode {
    const char* code;
    int offset;
    int width;
  };
  // These codes give a slot as stored, without trimming. A further code of this kind needs only a
  // row with its offset and width.
  static const TextCode kTexts[] = {
      {"CITY2", home_city, 20},  {"ZIP2", home_zip, 10},        {"SSN", taxpayer_ssn, 11},
      {"YOCC", taxpayer_occupation, 15}, {"SS2", spouse_ssn, 11}, {"ADDR", mailing_address, 30},
      {"ADR2", home_address, 30}, {"CTY", county, 15},
  };
  for (const TextCode& t : kTexts) {
    if (std::strcmp(name, t.code) != 0) continue;
    main_text(t.offset, t.width, text);
    return 1;
  }
  if (std::strcmp(name, "C1") == 0 || std::strcmp(name, "C2") == 0) {
    const char whose = active_whose();
    const int ssn = name[1] == '2';
    if (whose == '1') {
      if (ssn) main_text(taxpayer_ssn, 11, text);
      else last_comma_first(taxpayer_last_name, 20, taxpayer_first_name, 15, text);
    } else if (whose == '2') {
      char spouse_last[24];
      main_text(spouse_last_name, 20, spouse_last);
      // A spouse without a last name of their own is printed under the taxpayer's. Both slots are
      // read with the same width of 20, so swapping the offset is enough.
      const int last = all_spaces(spouse_last) ? taxpayer_last_name : spouse_last_name;
      if (ssn) main_text(spouse_ssn, 11, text);
      else last_comma_first(last, 20, spouse_first_name, 15, text);
    } else {
      std::strcpy(text, "        ");
    }
    return 1;
  }
  if (std::strcmp(name, "D214") == 0) {
    int32_t v = 0;
    // The rule makes a three-place fraction of values 100 to 999 only.
    if (!active_amount(ref::f8::rp_income_pct, &v) || v < 100 || v > 999) return 1;
    char t[16];
    format_number(v, t, 4, 2);  // "d.dd"
    // 825 is formatted as "8.25" and becomes ".082": the whole digit and the first decimal are
    // kept, and the last digit is dropped without rounding.
    text[0] = '.';
    text[1] = '0';
    text[2] = t[0];
    text[3] = t[2];
    text[4] = 0;
    return 1;
  }
  if (std::strcmp(name, "NRPCT") == 0) {
    const int32_t v = get_i32le(g_return.store.main_data + income_percentage);
    if (v == 0) return 1;
    char t[16];
    // The six columns used below end at 999.99, so a negative or larger value prints as asterisks.
    if (v < 0 || v > 99999) {
      std::strcpy(text, "******");
      return 1;
    }
    format_number(v, t, 6, 2);
    // Blanks after the first column become zeros because they turn into decimals: 500 is formatted
    // as "  5.00" and ends as " .0500". The first column may stay blank.
    for (int i = 1; i < 6; ++i)
      if (t[i] == ' ') t[i] = '0';
    // The point moves two places left by skipping t[3], the old point: 10000 goes from "100.00" to
    // "1.0000".
    const char fraction[] = {t[0], '.', t[1], t[2], t[4], t[5], 0};
    std::strcpy(text, fraction);
    return 1;
  }
  if (name[0] == 'E' && name[1] == 'S' && name[2] >= '1' && name[2] <= '6' && name[3] == 0) {
    static const LineRef kCity[] = {ref::f10::es_voucher_1_city, ref::f10::es_voucher_2_city,
                                    ref::f10::es_voucher_3_city, ref::f10::es_voucher_4_city};
    static const LineRef kYonkers[] = {ref::f10::es_voucher_1_yonkers, ref::f10::es_voucher_2_yonkers,
                                       ref::f10::es_voucher_3_yonkers, ref::f10::es_voucher_4_yonkers};
    // k runs from 0 to 5. ES1 adds the two required amounts, ES2 to ES5 add the city and Yonkers
    // amounts of vouchers 1 to 4, and ES6 subtracts the credit from the balance.
    const int k = name[2] - '1';
    int32_t a = 0, b = 0;
    int ok;
    if (k == 0) ok = active_amount(ref::f10::es_required_city, &a) && active_amount(ref::f10::es_required_yonkers, &b);
    else if (k == 5) ok = active_amount(ref::f10::es_balance_state, &a) && active_amount(ref::f10::es_overpayment_credit, &b);
    else ok = active_amount(kCity[k - 1], &a) && active_amount(kYonkers[k - 1], &b);
    if (!ok) return 1;
    // Both operands are widened to 64 bits first, because the sum or difference of two 32-bit
    // amounts can overflow 32 bits.
    estimate_text(saturate_amount(k == 5 ? static_cast<int64_t>(a) - b : static_cast<int64_t>(a) + b), text);
    return 1;
  }
  if (std::strcmp(name, "EXEMPTS") == 0) {
    // This test comes first, so a filer claimed as a dependent gets 0 even with filing status '2'.
    if (main_char(claimed_as_dependent) == 'Y') std::strcpy(text, " 0");
    else if (main_char(filing_status) == '2') std::strcpy(text, " 2");
    else std::strcpy(text, " 1");
    return 1;
  }
  if (std::strcmp(name, "NYA") == 0) {
    print_other_form(kAttachmentRow);
    return 1;
  }
  if (std::strcmp(name, "NY203ATT") == 0) {
    print_other_form(kNonresidentAttachmentRow);
    return 1;
  }
  return 0;
}

// The length of the surname part of a last name: up to its first ',', else
// its first space, else the whole text.
int surname_length(const char* last) {
  // A comma wins over an earlier space: "DE LA CRUZ, JR" gives 10, while "DE LA CRUZ" gives 2.
  // Empty text or a leading space gives 0.
  const char* comma = std::strchr(last, ',');
  if (comma) return static_cast<int>(comma - last);
  const char* space = std::strchr(last, ' ');
  if (space) return static_cast<int>(space - last);
  return static_cast<int>(std::strlen(last));
}

}  // namespace

// copy has no effect on the result; codes that depend on a form read the active one, so the right
// form and copy must be selected before the call.
void field_code_text(const char* name, int copy, char* text) {
  (void)copy;
  if (preparer_code(name, text)) return;
  if (return_code(name, text)) return;
  std::strcpy(text, "        ");
}

void build_print_names() {
  using namespace slot::main;
  PrintNames& n = g_print_job.names;
  char full[160];
  last_comma_first(taxpayer_last_name, 20, taxpayer_first_name, 15, full);
  char spouse_first[24], spouse_last[24], taxpayer_last[24];
  main_text(spouse_first_name, 15, spouse_first);
  main_text(spouse_last_name, 20, spouse_last);
  main_text(taxpayer_last_name, 20, taxpayer_last);
  // The spouse's first name alone decides whether this is a joint return; a last name without it
  // is ignored.
  const int joint = !all_spaces(spouse_first);
  if (joint) {
    const int own = surname_length(taxpayer_last);
    const int other = surname_length(spouse_last);
    append(full, " & ", 150);
    append(full, spouse_first, 150);
    trim_right(full);
    append(full, " ", 150);
    // The spouse's surname is added only when it differs: "SMITH, JOHN & MARY", but "SMITH, JOHN &
    // MARY JONES". Only the surname parts are compared, so "SMITH JR" and "SMITH" count as the
    // same.
    if (other > 0 && (other != own || std::strncmp(spouse_last, taxpayer_last, static_cast<size_t>(own)) != 0))
      append(full, spouse_last, 150);
    trim_right(full);
  }
  // Cutting must come before the copy, since the print name arrays hold just kPrintNameMax
  // characters and a terminator.
  cut(full, kPrintNameMax);
  std::strcpy(n.name, full);
  // full now holds the spouse too, so the taxpayer's name is composed afresh.
  last_comma_first(taxpayer_last_name, 20, taxpayer_first_name, 15, full);
  cut(full, kPrintNameMax);
  std::strcpy(n.yname, full);
  if (joint) {
    char s[80];
    std::strcpy(s, all_spaces(spouse_last) ? taxpayer_last : spouse_last);
    trim_right(s);
    append(s, ", ", 70);
    trim_right(s);
    append(s, spouse_first, 70);
    cut(s, kPrintNameMax);
    std::strcpy(n.sname, s);
  } else {
    // Without a spouse the name is one space, not an empty text.
    std::strcpy(n.sname, " ");
  }
}
