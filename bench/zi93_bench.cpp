// Benchmarks of the work done between two keystrokes: recomputing a whole
// return, switching between form definitions, drawing a form page; and of
// printing the whole return to a file. Run with
// BUILD/zi93-bench (configure with -DZI93_BENCH=ON); the program directory is
// the build's own.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "calc/lines.h"
#include "calc/recalc.h"
#include "files/return_identity.h"
#include "form_lines.h"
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
#include "store/definitions.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

// The program directory made current and a return started on form 1 with
// the example figures: single, New York City resident, $30,000.00 of wages.
void start_example_return() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  if (chdir(ZI93_PROGRAM_DIR) != 0) return;
  init_drive_map();
  reset_console_screen();
  g_ui.display_kind = 'C';
  g_settings_notice = kScreenSettingsNotice;
  default_settings();
  load_form_catalog();
  allocate_form_memory();
  copy_text(g_return.store.screens_file_name, "NYSCRN1.S93", 12);
  load_form(kMenuForm);
  std::memset(&g_return.copies, 0, sizeof g_return.copies);
  clear_result_cells(&g_return.results);
  load_form(1);
  init_form_data(1);
  CopyEntry& main = g_return.copies.entries[0];
  main.form = 1;
  main.copy_number = 1;
  main.work_file_position = -1;
  set_line_char(ref::f1::nyc_resident, 'Y');
  set_line_amount(ref::f1::income_line_1, 3000000);
  set_line_amount(ref::f1::state_tax_withheld, 160000);
  set_line_amount(ref::f1::nyc_tax_withheld, 80000);
}

void BM_RecalculateExampleReturn(benchmark::State& state) {
  start_example_return();
  for (auto _ : state) {
    recalculate_all();
    benchmark::DoNotOptimize(line_amount(ref::f1::total_tax));
  }
}
BENCHMARK(BM_RecalculateExampleReturn);

void BM_SwitchFormDefinitions(benchmark::State& state) {
  start_example_return();
  for (auto _ : state) {
    load_form(12);
    load_form(1);
  }
}
BENCHMARK(BM_SwitchFormDefinitions);

void BM_DrawFormPage(benchmark::State& state) {
  start_example_return();
  load_form(1);
  for (auto _ : state) {
    draw_screen(1, 3, 1);
    benchmark::DoNotOptimize(g_screen.cells[3][1].ch);
  }
}
BENCHMARK(BM_DrawFormPage);

// The whole example return in Draft, to TAX.LDT in a scratch directory,
// with the Epson 9-pin driver.
void BM_PrintExampleReturn(benchmark::State& state) {
  start_example_return();
  char scratch[] = "/tmp/zi93benchXXXXXX";
  if (!mkdtemp(scratch) || !host_to_dos_path(scratch, g_settings.print_dir, kDirectoryWidth)) {
    state.SkipWithError("no scratch directory");
    return;
  }
  read_printer_driver();
  set_print_option(kOptPrintToFile, 'Y');
  std::memcpy(g_return_id.name, "TAX     ", 9);
  compile_init_string();
  for (auto _ : state) {
    set_print_option(kOptPrintChoice, '1');
    benchmark::DoNotOptimize(print_return(g_print_job.copies, screen_print_questions()));
    close_print_output();
  }
  char output[PATH_MAX];
  std::snprintf(output, sizeof output, "%s/TAX.LDT", scratch);
  std::remove(output);
  rmdir(scratch);
}
BENCHMARK(BM_PrintExampleReturn);

}  // namespace

BENCHMARK_MAIN();
