// Inspection of the compiled forms through the store and the screen code.
#include "data_inspect.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "form_lines.h"
#include "help/help_file.h"
#include "money/money.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "platform/virtual_console.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

// The program directory becomes current and the catalogue and form memory
// are set up as at start-up, with the default colours. 1/0.
int open_program(const char* program_dir) {
  // realpath runs before chdir, so a relative program_dir is resolved from the caller's directory.
  // The current directory stays changed afterwards.
  char host_dir[PATH_MAX];
  if (!realpath(program_dir, host_dir) || chdir(host_dir) != 0) {
    std::fprintf(stderr, "zi93-data: no program directory %s\n", program_dir);
    return 0;
  }
  init_drive_map();
  char error[64];
  if (!install_virtual_console("", 0, stdout, error, sizeof error)) return 0;
  reset_console_screen();
  g_ui.display_kind = 'C';
  set_default_attributes('C');
  if (!load_form_catalog()) {
    std::fprintf(stderr, "zi93-data: the form catalogue or definitions file is missing\n");
    return 0;
  }
  if (!allocate_form_memory()) return 0;
  copy_text(g_return.store.screens_file_name, "NYSCRN1.S93", 12);
  return 1;
}

// Gives "-" for a form without names, a line past the named ones or an empty name, so that the
// name column of the listing is never blank.
const char* line_name(int form, int line) {
  const char* const* names = kLineNameTable[form];
  if (!names || line >= kFormLineCount[form]) return "-";
  return names[line][0] ? names[line] : "-";
}

}  // namespace

// Returns 1 if the program cannot be opened or a form fails to load, but the remaining forms are
// still listed. The line table read here is shared by all forms, so one form's lines are printed
// before the next is loaded.
int list_form_lines(const char* program_dir) {
  if (!open_program(program_dir)) return 1;
  int status = 0;
  for (int form = 1; form < kFormCount; ++form) {
    if (g_return.catalog[form].definition_offset == 0) continue;
    if (!load_form(form)) {
      std::fprintf(stderr, "zi93-data: form %d does not load\n", form);
      status = 1;
      continue;
    }
    // The offset printed below is counted from the start of the memory that holds the form's
    // values: main_data for forms 1 to 3, shared_page for the others. A value 40 bytes in gives
    // 40, and a line without a value gives -1.
    const uint8_t* area = form <= 3 ? g_return.store.main_data : g_return.store.shared_page;
    for (int line = 0; line <= g_return.catalog[form].last_line; ++line) {
      const LineRecord& rec = g_return.form_tables.lines[line];
      const char* label = rec.label && rec.label[0] ? rec.label : "-";
      char support[8] = "-";
      if (rec.support_form) std::snprintf(support, sizeof support, "%d", rec.support_form);
      long offset = rec.value ? static_cast<long>(rec.value - area) : -1;
      std::printf("%d %d %s %c %d %d %d %s %s %ld %d %c\n", form, line, line_name(form, line),
                  kind_letter(rec.kind), rec.width, rec.row, rec.column, label, support, offset,
                  page_of_line(form, line), (rec.kind & kKindNotInput) ? 'n' : 'y');
    }
  }
  return status;
}

// A form number out of range returns 2 before anything is opened; a failed load or a page outside
// the form returns 1. Pages count from 1.
int render_form_page(const char* program_dir, int form, int page) {
  if (form < 0 || form >= kFormCount) {
    std::fprintf(stderr, "zi93-data: no form %d\n", form);
    return 2;
  }
  if (!open_program(program_dir)) return 1;
  if (!load_form(form)) {
    std::fprintf(stderr, "zi93-data: form %d does not load\n", form);
    return 1;
  }
  if (page < 1 || page > g_return.catalog[form].page_count) {
    std::fprintf(stderr, "zi93-data: form %d has pages 1 to %d\n", form, g_return.catalog[form].page_count);
    return 1;
  }
  if (form != kMenuForm) init_form_data(form);
  select_form(form);
  g_ui.current_attr = g_attrs.normal;
  clear_window(0, 1, 1, 25, 80);
  draw_screen(form, page, 1);
  dump_virtual_screen();
  return 0;
}

namespace {

// Bit n of anchors_given says whether anchors[n] counts: 5, binary 101, means anchors 0 and 2.
void print_anchors_at(int position) {
  for (int n = 0; n < kHelpAnchorCount; ++n)
    if ((g_help.anchors_given >> n & 1u) && g_help.anchors[n] == position) std::printf("anchor %d\n", n);
}

}  // namespace

int show_help_topic(const char* program_dir, const char* file_name, int topic) {
  if (!open_program(program_dir)) return 1;
  if (const MessageCode trouble = load_help_text(topic, file_name)) {
    // The text the program shows on row 24 for it.
    const char* entry = message_entry(trouble);
    // An entry starts with its beep digit, which is skipped. The test for an empty entry comes
    // first because entry + 1 would then point past the terminator.
    std::fprintf(stderr, "zi93-data: %s\n", entry[0] != 0 ? entry + 1 : "no help text");
    return 1;
  }
  char line[kHelpBufferSize];
  for (int position = 0; position < g_help.text_end; position = next_help_line(position)) {
    print_anchors_at(position);
    help_line_text(position, line, sizeof line);
    std::fputs("|", stdout);
    // The cast keeps codes from 128 up from turning negative where char is signed.
    for (int i = 0; line[i] != 0; ++i) std::fputs(cp437_to_utf8(static_cast<uint8_t>(line[i])), stdout);
    std::fputs("\n", stdout);
  }
  // The loop stops before text_end, so anchors placed exactly there are printed here.
  print_anchors_at(g_help.text_end);
  return 0;
}
