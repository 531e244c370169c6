// The federal mapping tables: the "prime main" source (the rows of the three
// main tables, each naming the New York line it feeds) and the "prime
// common" source (the statement rows and the marked-item patterns, naming
// import variables), checked against the compiled forms and written as
// prime_tables.h, which the federal transfer includes.
#include "datac/datac.h"
#include "datac/source_util.h"

namespace {

// An action: one of the letters, or a code written in decimal or 0x hex.
int parse_action(const std::string& word, int* action) {
  // A single character other than a digit stands for its own byte value, so A gives 65. A single
  // digit falls through to the decimal reading, and 7 gives 7.
  if (word.size() == 1 && !(word[0] >= '0' && word[0] <= '9')) {
    *action = static_cast<uint8_t>(word[0]);
    return 1;
  }
  // Needs a digit after the prefix; a bare "0x" goes on to parse_int(), which refuses the x. 0x83
  // gives 8 * 16 + 3 = 131.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    int value = 0;
    for (size_t i = 2; i < word.size(); ++i) {
      char c = word[i];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      // Testing the value before it grows keeps a long word from overflowing. 0x100 reaches 256 on
      // its last digit and is refused after the loop, a longer one here.
      if (digit < 0 || value > 0xFF) return 0;
      value = value * 16 + digit;
    }
    if (value > 0xFF) return 0;
    *action = value;
    return 1;
  }
  return parse_int(word, 0, 255, action);
}

// Reads two words from position at, so the caller must have checked that they are there.
int parse_federal(const std::vector<std::string>& w, size_t at, PrimeSourceRow* row, const SourcePos& pos,
                  Diagnostics* diag) {
  // kPrimeEndForm itself is refused because a row with that form ends a written table.
  if (!parse_int(w[at], 0, kPrimeEndForm - 1, &row->federal_form)) {
    report(diag, pos, kErrNumber, "federal form " + w[at] + " (0 to 98)");
    return 0;
  }
  // The upper bound is what the 16-bit field of a table row can hold.
  if (!parse_int(w[at + 1], 0, 65535, &row->federal_line)) {
    report(diag, pos, kErrNumber, "federal line " + w[at + 1]);
    return 0;
  }
  return 1;
}

// Checks the form of the row alone. The line and target stay as names until add_main_row() looks
// them up in the compiled forms.
int parse_main_row(const std::vector<std::string>& w, PrimeSourceRow* row, const SourcePos& pos,
                   Diagnostics* diag) {
  // FORM LINE ACTION NY_LINE [-> TARGET] [forms F...]
  if (w.size() < 4) {
    report(diag, pos, kErrSyntax, "\"FORM LINE ACTION NY_LINE [-> TARGET] [forms 1 2 3]\"");
    return 0;
  }
  if (!parse_federal(w, 0, row, pos, diag)) return 0;
  if (!parse_action(w[2], &row->action)) {
    report(diag, pos, kErrPrimeAction, w[2]);
    return 0;
  }
  row->line = w[3];
  size_t i = 4;
  // Without an arrow the target stays empty, which add_main_row() takes as the line itself being
  // fed.
  if (i < w.size() && w[i] == "->") {
    if (i + 1 >= w.size()) {
      report(diag, pos, kErrSyntax, "a target after \"->\"");
      return 0;
    }
    row->target = w[i + 1];
    i += 2;
  }
  // Bit n puts the row in main table n; a row without a "forms" list goes into all three. Bit 0
  // stays clear, since table 0 is the common one.
  row->tables = (1u << 1) | (1u << 2) | (1u << 3);
  if (i < w.size()) {
    if (w[i] != "forms" || i + 1 >= w.size()) {
      report(diag, pos, kErrSyntax, "\"forms\" and the main forms whose tables hold the row");
      return 0;
    }
    // The list replaces the default: "forms 1 3" gives 2 | 8 = 10. Naming a form twice changes
    // nothing.
    row->tables = 0;
    for (++i; i < w.size(); ++i) {
      int form = 0;
      if (!parse_int(w[i], 1, 3, &form)) {
        report(diag, pos, kErrNumber, "main form " + w[i]);
        return 0;
      }
      row->tables |= 1u << form;
    }
  }
  return 1;
}

// items FORM from FIRST to LAST step STEP marks +D1 CODE1 +D2 CODE2: an
// amount line (code 0x83) every STEP lines, each followed by its two marks.
int parse_items(const std::vector<std::string>& w, PrimeSource* out, const SourcePos& pos, Diagnostics* diag) {
  // The word count is tested first, so that the fixed positions after it exist.
  if (w.size() != 13 || w[2] != "from" || w[4] != "to" || w[6] != "step" || w[8] != "marks" ||
      w[9][0] != '+' || w[11][0] != '+') {
    report(diag, pos, kErrSyntax, "\"items FORM from FIRST to LAST step STEP marks +D1 CODE1 +D2 CODE2\"");
    return 0;
  }
  int form = 0, first = 0, last = 0, step = 0, d1 = 0, d2 = 0, code1 = 0, code2 = 0;
  // Reading LAST with FIRST as its lower bound refuses a range that runs backwards, and a step of
  // at least 1 lets the loop below end.
  if (!parse_int(w[1], 0, kPrimeEndForm - 1, &form) || !parse_int(w[3], 0, 65535, &first) ||
      !parse_int(w[5], first, 65535, &last) || !parse_int(w[7], 1, 255, &step) ||
      !parse_int(w[9].substr(1), 1, 255, &d1) || !parse_int(w[11].substr(1), 1, 255, &d2)) {
    report(diag, pos, kErrNumber, "items row");
    return 0;
  }
  if (!parse_action(w[10], &code1) || !parse_action(w[12], &code2)) {
    report(diag, pos, kErrPrimeAction, w[10] + " " + w[12]);
    return 0;
  }
  // LAST bounds the amount lines, not their marks. From 100 to 110 step 5 with marks +1 and +2
  // gives 100, 101, 102, 105, 106, 107, 110, 111 and 112.
  for (int line = first; line <= last; line += step) {
    const int lines[3] = {line, line + d1, line + d2};
    const int codes[3] = {kActItem, code1, code2};
    for (int k = 0; k < 3; ++k) {
      PrimeSourceRow row;
      row.pos = pos;
      row.federal_form = form;
      row.federal_line = lines[k];
      row.action = codes[k];
      int implied = implied_common_target(codes[k]);
      // An items row names no targets, so each comes from its action code. A code that implies no
      // single target gets "?", and the rows are checked later by add_common_row() like those
      // written out by hand.
      row.target = implied > kTargetLine && implied < kImportTargetCount ? kImportTargets[implied].name : "?";
      out->rows.push_back(row);
    }
  }
  return 1;
}

// The search starts at 1, so entry 0 cannot be chosen by name. An unknown name gives -1.
int target_by_name(const std::string& name) {
  for (int t = 1; t < kImportTargetCount; ++t)
    if (name == kImportTargets[t].name) return t;
  return -1;
}

// Whether an action's value fits a line of the kind (a kind code).
bool action_fits_line(int action, int kind) {
  // These six kinds are the ones that measure_value() stores in four bytes.
  if (is_amount_action(action))
    return kind == kKindN || kind == kKindDollar || kind == kKindPercent || kind == kKindZ || kind == kKindAt ||
           kind == kKindX;
  switch (action) {
    case kActText: return kind == kKindA;
    case kActChar: case kActYesNo: return kind == kKindB || kind == kKindY;
    case kActCount: case kActSpecial: return kind == kKindI;
    default: return false;
  }
}

// Whether an action's value fits an import target of the kind letter.
bool action_fits_target(int action, char kind) {
  // Import targets have kind letters of their own, not the kind codes of form lines. Counts have
  // no case here and reach the default, so they can feed a line but not a target.
  if (is_amount_action(action)) return kind == '$';
  switch (action) {
    case kActText: return kind == 'A';
    case kActChar: case kActYesNo: return kind == 'B';
    default: return false;
  }
}

// Shows a code much as a source would write it: 65 appears as a quoted A and 131 as a number. The
// code of a digit character is shown as a number too, because a lone digit in a source means its
// value.
std::string action_text(int action) {
  if (action > ' ' && action < 0x7F && !(action >= '0' && action <= '9'))
    return std::string("\"") + static_cast<char>(action) + "\"";
  return std::to_string(action);
}

// The line a main row names, in the table of main form table_form.
int resolve_line(const CompiledSet& set, const PrimeSourceRow& row, int table_form, int* form, int* index,
                 int* kind, Diagnostics* diag) {
  // A plain name is looked up in the main form whose table is being built, so one row can lead to
  // different lines in tables 1, 2 and 3. "f12.total" names line total of form 12 in whichever
  // table holds the row.
  std::string name = row.line;
  *form = table_form;
  if (name.size() > 3 && name[0] == 'f' && name.find('.') != std::string::npos) {
    size_t dot = name.find('.');
    if (!parse_int(name.substr(1, dot - 1), 4, kFormCount - 1, form)) {
      report(diag, row.pos, kErrPrimeTarget, name + ": a supporting form is f4 to f18");
      return 0;
    }
    name = name.substr(dot + 1);
  }
  // The forms must have been compiled before this, as the names and kinds come from them.
  if (!set.have_form[*form]) {
    report(diag, row.pos, kErrPrimeTarget, name + ": form " + std::to_string(*form) + " has no source");
    return 0;
  }
  const CompiledDefinition& def = set.forms[*form];
  // The index counts the lines of the definition across its pages, unnamed ones included, since
  // compile_definition() adds to names and kinds together.
  for (size_t i = 0; i < def.names.size(); ++i) {
    if (def.names[i] != name) continue;
    *index = static_cast<int>(i);
    *kind = def.kinds[i];
    return 1;
  }
  report(diag, row.pos, kErrPrimeTarget, name + " is no line of form " + std::to_string(*form));
  return 0;
}

// Runs once for each table that holds the row, so a faulty row can be reported up to three times.
// A row is added only after it passes the checks, and a refused one does not keep the others from
// being checked.
void add_main_row(CompiledSet* set, const PrimeSourceRow& row, int table, Diagnostics* diag) {
  int form = 0, index = 0, kind = 0;
  if (!resolve_line(*set, row, table, &form, &index, &kind, diag)) return;
  if (!is_main_action(row.action)) {
    report(diag, row.pos, kErrPrimeAction, action_text(row.action) + " is no action of the main tables");
    return;
  }
  int target = kTargetLine;
  if (!row.target.empty()) {
    target = target_by_name(row.target);
    if (target < 0) {
      report(diag, row.pos, kErrPrimeTarget, row.target);
      return;
    }
    // The owner action goes with one target and no other; for the rest, the target's kind letter
    // must suit the action.
    bool fits = row.action == kActOwner ? target == kTarget_imp_owner
                                        : action_fits_target(row.action, kImportTargets[target].kind);
    if (!fits) {
      report(diag, row.pos, kErrPrimeAction, action_text(row.action) + " into " + row.target);
      return;
    }
  }
  // The line is cleared before a transfer even when a total takes the value,
  // so it must hold the same kind of value; "?" only names where it comes from.
  if (row.action != kActOwner && !action_fits_line(row.action, kind)) {
    report(diag, row.pos, kErrPrimeAction,
           action_text(row.action) + " into " + row.line + ", a line of kind " + "ABYIN$%Z@X"[kind % 10]);
    return;
  }
  // A wrong target for "?" was refused above, so this catches the row that gives no target at all.
  if (row.action == kActOwner && target != kTarget_imp_owner) {
    report(diag, row.pos, kErrPrimeAction, "\"?\" needs \"-> imp_owner\"");
    return;
  }
  PrimeMapRow out{static_cast<uint16_t>(row.federal_form), static_cast<uint16_t>(row.federal_line),
                  static_cast<uint8_t>(row.action), static_cast<uint16_t>(form), static_cast<uint16_t>(index),
                  static_cast<uint8_t>(target)};
  set->prime_tables[table].push_back(out);
}

void add_common_row(CompiledSet* set, const PrimeSourceRow& row, Diagnostics* diag) {
  // The result has three meanings: kImportTargetCount for a code that the common table does not
  // know, kTargetLine for an action that leaves the choice to the row, and otherwise the one
  // target that the row must name.
  int implied = implied_common_target(row.action);
  if (implied == kImportTargetCount) {
    report(diag, row.pos, kErrPrimeAction, action_text(row.action) + " is no action of the common table");
    return;
  }
  int target = kTargetLine;
  // Such a row must say "-" outright and is still written to the table, with kTargetLine as its
  // target.
  if (is_unused_common_action(row.action)) {
    if (row.target != "-") {
      report(diag, row.pos, kErrPrimeAction, action_text(row.action) + " feeds nothing: its target is \"-\"");
      return;
    }
  } else {
    target = target_by_name(row.target);
    if (target < 0) {
      report(diag, row.pos, kErrPrimeTarget, row.target);
      return;
    }
    bool fits = implied != kTargetLine ? target == implied
                                       : action_fits_target(row.action, kImportTargets[target].kind);
    if (!fits) {
      report(diag, row.pos, kErrPrimeAction, action_text(row.action) + " into " + row.target);
      return;
    }
  }
  // Common rows name no New York line, so both of those fields are 0. They go to table 0, while
  // the main forms use 1 to 3.
  PrimeMapRow out{static_cast<uint16_t>(row.federal_form), static_cast<uint16_t>(row.federal_line),
                  static_cast<uint8_t>(row.action), 0, 0, static_cast<uint8_t>(target)};
  set->prime_tables[0].push_back(out);
}

// Rows keep their source order. The closing row carries no count, so a reader must stop at
// kPrimeEndForm; it also keeps the array from being empty when there are no rows.
void add_table(std::string* text, const char* name, const std::vector<PrimeMapRow>& rows) {
  *text += std::string("inline constexpr PrimeMapRow ") + name + "[] = {\n";
  for (const PrimeMapRow& row : rows) {
    *text += "    {" + std::to_string(row.federal_form) + ", " + std::to_string(row.federal_line) + ", " +
             std::to_string(row.action) + ", " + std::to_string(row.ny_form) + ", " +
             std::to_string(row.ny_line) + ", " + std::to_string(row.target) + "},\n";
  }
  *text += "    {" + std::to_string(kPrimeEndForm) + ", 0, 0, 0, 0, 0}};\n\n";
}

}  // namespace

// Stops at the first malformed row. Faults in names and actions that need the compiled forms are
// found later, by compile_prime_tables(), which goes on through the remaining rows.
int parse_prime_source(const std::string& file, const std::vector<std::string>& lines, PrimeSource* out,
                       Diagnostics* diag) {
  std::vector<std::string> words;
  int directive_line = first_directive(lines, &words);
  out->pos = SourcePos{file, directive_line};
  if (words.size() != 2 || (words[1] != "main" && words[1] != "common")) {
    report(diag, out->pos, kErrDirective, "\"prime main\" or \"prime common\"");
    return 0;
  }
  out->main = words[1] == "main";
  // The directive's line number counts from 1 and so is the index of the line after it. A source
  // without a directive has already been refused, because words is then empty.
  for (size_t i = static_cast<size_t>(directive_line); i < lines.size(); ++i) {
    SourcePos pos{file, static_cast<int>(i) + 1};
    if (is_blank_or_comment(lines[i])) continue;
    std::vector<std::string> w = split_words(lines[i]);
    // In a main source "items" has no special meaning, so such a row is refused by
    // parse_main_row().
    if (!out->main && w[0] == "items") {
      if (!parse_items(w, out, pos, diag)) return 0;
      continue;
    }
    PrimeSourceRow row;
    row.pos = pos;
    if (out->main) {
      if (!parse_main_row(w, &row, pos, diag)) return 0;
    } else {
      if (w.size() != 4) {
        report(diag, pos, kErrSyntax, "\"FORM LINE ACTION TARGET\" or an items row");
        return 0;
      }
      if (!parse_federal(w, 0, &row, pos, diag)) return 0;
      if (!parse_action(w[2], &row.action)) {
        report(diag, pos, kErrPrimeAction, w[2]);
        return 0;
      }
      row.target = w[3];
    }
    out->rows.push_back(row);
  }
  return 1;
}

// Clears the four tables first, so a repeated call does not double the rows. A source that was not
// given leaves its tables empty and is no error here.
int compile_prime_tables(CompiledSet* set, Diagnostics* diag) {
  int errors = diag->errors;
  for (int t = 0; t < 4; ++t) set->prime_tables[t].clear();
  if (set->have_prime_main)
    for (int table = 1; table <= 3; ++table)
      for (const PrimeSourceRow& row : set->prime_main.rows)
        if (row.tables & (1u << table)) add_main_row(set, row, table, diag);
  if (set->have_prime_common)
    for (const PrimeSourceRow& row : set->prime_common.rows) add_common_row(set, row, diag);
  // Compares with the count at the start, so errors reported by earlier steps do not make this one
  // fail.
  return diag->errors == errors;
}

// Writes whatever the tables hold, so compile_prime_tables() must have succeeded first. The names
// kPrimeMainTable1 to 3 match the table numbers, and the common table comes last although its
// number is 0.
std::string build_prime_header(const CompiledSet& set) {
  std::string text =
      "// The federal mapping tables, generated by zi93-datac from the prime sources\n"
      "// in data/: change the sources, not this file. Each table ends with a row\n"
      "// whose federal form is kPrimeEndForm.\n"
      "#pragma once\n\n#include \"federal/prime_row.h\"\n\n";
  add_table(&text, "kPrimeMainTable1", set.prime_tables[1]);
  add_table(&text, "kPrimeMainTable2", set.prime_tables[2]);
  add_table(&text, "kPrimeMainTable3", set.prime_tables[3]);
  add_table(&text, "kPrimeCommonTable", set.prime_tables[0]);
  return text;
}
