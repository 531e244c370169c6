// zi93-counts: one piece of work per run, for bench/instructions.sh to count
// under callgrind with collection on only inside the measured_* function.
//
//   zi93-counts PROGRAM_DIR COPIES recalc      recalculate_all of the return
//   zi93-counts PROGRAM_DIR COPIES keys KEYS   the editor on copy 0 taking
//                                              KEYS, then leaving it
//   zi93-counts PROGRAM_DIR COPIES print       the whole return printed in
//                                              Draft to a file
//
// The return is an IT-201 with COPIES copies: a few supporting forms, the
// rest supporting statements on the main form's income lines and on the
// first statements' rows, saved and loaded back as a run starts on it. The
// catalogue allows 30 statements a return; the limit is lifted here so that
// growth past it stays visible. In KEYS every
// character types itself except '|' (Enter), '>' (PgDn), '!' (F4) and '^'
// (Esc); the keys that leave the editor are added after them.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/program.h"
#include "calc/lines.h"
#include "calc/recalc.h"
#include "editor/copies.h"
#include "editor/editor_state.h"
#include "editor/form_editor.h"
#include "files/return_file.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "print/print_job.h"
#include "print/print_jobs.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "screens/print_questions_screen.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

constexpr const char* kCountedReturn = "COUNTS";

struct KeyFeed {
  std::string keys;
  size_t next;
  int overrun;  // keys asked for after the feed ran out
};
KeyFeed g_feed;

KeyCode fed_key() {
  if (g_feed.next < g_feed.keys.size()) {
    char c = g_feed.keys[g_feed.next++];
    switch (c) {
      case '|': return kKeyEnter;
      case '>': return kKeyPgDn;
      case '!': return kKeyF4;
      case '^': return kKeyEsc;
      default: return static_cast<KeyCode>(static_cast<unsigned char>(c));
    }
  }
  // A question the keys did not foresee would otherwise be asked for ever.
  if (++g_feed.overrun > 50) {
    std::fputs("zi93-counts: the editor wants more keys than were given\n", stderr);
    std::exit(3);
  }
  return kKeyEsc;
}

int fed_key_waiting() { return g_feed.next < g_feed.keys.size(); }

// Makes the copy resident with its definition.
bool make_resident(int copy) {
  int form = g_return.copies.entries[copy].form;
  return load_form(form) && select_copy(form, copy) == 1 && select_form(form) == form;
}

// A statement on the line of the parent copy, with two rows filled in.
bool add_statement(int parent, int line, Amount amount) {
  if (!make_resident(parent)) return false;
  int made = create_support_copy(kStatementForm, parent, line);
  if (made < 1 || !make_resident(made)) return false;
  set_line_text(ref::f17::item_1_description, "Detail");
  set_line_amount(ref::f17::item_1_amount, amount);
  set_line_amount(ref::f17::item_2_amount, amount / 2);
  return true;
}

// The lines of the resident definition that take a statement.
int statement_lines(int* lines, int room) {
  int count = 0;
  for (int m = 0; m <= g_return.catalog[g_return.active.form].last_line && count < room; ++m)
    if (g_return.form_tables.lines[m].support_form == kStatementForm) lines[count++] = m;
  return count;
}

bool build_return(int copies) {
  begin_new_return(1);
  set_line_char(ref::f1::nyc_resident, 'Y');
  set_line_amount(ref::f1::income_line_1, 3000000);
  set_line_amount(ref::f1::state_tax_withheld, 160000);
  set_line_amount(ref::f1::nyc_tax_withheld, 80000);
  g_return.catalog[kStatementForm].max_copies = kMaxCopies - 1;

  static const int kSupporting[] = {4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18};
  int supporting = (copies - 1) / 4;
  if (supporting > static_cast<int>(sizeof kSupporting / sizeof kSupporting[0]))
    supporting = static_cast<int>(sizeof kSupporting / sizeof kSupporting[0]);
  for (int i = 0; i < supporting; ++i) {
    int form = kSupporting[i];
    // Form 4 brings the form 5 it hangs on.
    if (g_return.catalog[form].copy_count >= g_return.catalog[form].max_copies) continue;
    int made;
    if (form == 12 || form == 13) {
      // The city forms hang on their own line of the main form.
      made = -1;
      for (const AttachmentRow* a = kAttachments; a->support_form != kEndOfFormList; ++a)
        if (a->support_form == form && a->parent_form == 1 && make_resident(0))
          made = create_support_copy(form, 0, a->parent_line);
    } else {
      made = create_attached_copy(form);
    }
    if (made < 1) return false;
  }

  int main_lines[kMaxLines];
  if (!make_resident(0)) return false;
  int main_count = statement_lines(main_lines, kMaxLines);
  int first_statement = g_return.copies.last_copy + 1;
  int row_lines[kMaxLines];
  int row_count = 0;
  for (int n = 0; g_return.copies.last_copy + 1 < copies; ++n) {
    bool ok;
    if (n < main_count) {
      ok = add_statement(0, main_lines[n], 10000 + n);
    } else {
      // Further statements detail the rows of the first-level ones.
      int level = (n - main_count) / main_count;
      int parent = first_statement + (n - main_count) % main_count;
      if (row_count == 0) {
        if (!make_resident(parent)) return false;
        row_count = statement_lines(row_lines, kMaxLines);
      }
      if (level >= row_count) return false;
      ok = add_statement(parent, row_lines[level], 500 + n);
    }
    if (!ok) return false;
  }
  return g_return.copies.last_copy + 1 == copies;
}

MessageCode no_recalculation() { return 0; }

// The return as a run has it after loading it from its file: saved, then
// read back with the form memory as start-up lays it out, so that the
// definition cache fills in the order in which a load visits the forms.
bool reload_return(const char* directory) {
  if (save_return_to(directory, kCountedReturn, 0) != 0) return false;
  allocate_form_memory();
  reset_return();
  const MessageCode error = load_return_from(directory, kCountedReturn, no_recalculation);
  if (error == 0) return true;
  std::fprintf(stderr, "zi93-counts: the saved return did not load (message %d)\n", error);
  return false;
}

__attribute__((noinline)) void measured_recalculation() { recalculate_all(); }

__attribute__((noinline)) void measured_editing() { edit_form_copy(0); }

__attribute__((noinline)) int measured_printing() {
  const MessageCode result = print_return(g_print_job.copies, screen_print_questions());
  return close_print_output() == 0 && result == kJobDone;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 ||
      (std::strcmp(argv[3], "recalc") != 0 && std::strcmp(argv[3], "keys") != 0 &&
       std::strcmp(argv[3], "print") != 0) ||
      (std::strcmp(argv[3], "keys") == 0 && argc != 5)) {
    std::fputs("usage: zi93-counts PROGRAM_DIR COPIES recalc | keys KEYS | print\n", stderr);
    return 2;
  }
  int copies = std::atoi(argv[2]);
  if (copies < 1 || copies > kMaxCopies || chdir(argv[1]) != 0) {
    std::fputs("zi93-counts: COPIES is 1 to 100, PROGRAM_DIR a directory\n", stderr);
    return 2;
  }
  init_drive_map();
  char program[kDosPathMax];
  if (!dos_current_directory(program, kDosPathMax - 10)) return 2;
  std::string exe = program;
  if (exe.back() != '\\') exe += '\\';
  exe += "ZI93.EXE";
  initialise_program(exe.c_str());
  g_console_driver.read_key = fed_key;
  g_console_driver.key_waiting = fed_key_waiting;

  char work_dir[] = "/tmp/zi93countsXXXXXX";
  char dos_work[kDosPathMax];
  if (!mkdtemp(work_dir) || !host_to_dos_path(work_dir, dos_work, kDirectoryWidth)) return 2;
  copy_text(g_return.work_file.temp_dir, dos_work, kDirectoryWidth);
  make_path(g_return.work_file.path, g_return.work_file.temp_dir, kWorkFileName, kWorkFileExtension);
  g_return.work_file.mode = 2;

  int status = 1;
  if (prepare_work_file('1') == 0) {
    reset_return();
    if (!build_return(copies) || !reload_return(g_return.work_file.temp_dir)) {
      std::fprintf(stderr, "zi93-counts: could not build a return of %d copies\n", copies);
    } else if (std::strcmp(argv[3], "recalc") == 0) {
      measured_recalculation();
      status = 0;
    } else if (std::strcmp(argv[3], "print") == 0) {
      // The return as computed, printed to TAX.LDT beside the work file.
      recalculate_all();
      copy_text(g_settings.print_dir, dos_work, kDirectoryWidth);
      set_print_option(kOptPrintToFile, 'Y');
      set_print_option(kOptPrintChoice, '1');
      std::memcpy(g_return_id.name, "TAX     ", 9);
      compile_init_string();
      status = measured_printing() ? 0 : 1;
    } else {
      // Esc leaves the main form; the quit question is answered yes.
      g_feed.keys = std::string(argv[4]) + "^Y";
      measured_editing();
      status = g_feed.overrun == 0 ? 0 : 1;
    }
  }
  std::printf("copies %d last copy %d total tax %ld\n", copies, g_return.copies.last_copy,
              static_cast<long>(line_amount(ref::f1::total_tax)));
  dos_close_all();
  for (std::string file : {std::string(kWorkFileName) + kWorkFileExtension, std::string(kCountedReturn) + kReturnExtension,
                           std::string("TAX.LDT")})
    std::remove((std::string(work_dir) + "/" + file).c_str());
  rmdir(work_dir);
  return status;
}
