// ZI93 on a real terminal.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "app/program.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/printer.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  init_drive_map();
  init_printer_ports();

  // The program finds its data files beside its executable, as it did when
  // started by its full DOS path.
  char host_exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", host_exe, sizeof host_exe - 1);
  char dos_exe[kDosPathMax] = "";
  if (n > 0) {
    host_exe[n] = '\0';
    if (!host_to_dos_path(host_exe, dos_exe, kDosPathMax)) dos_exe[0] = '\0';
  }
  char* program_argv[2] = {dos_exe, argc > 1 ? argv[1] : nullptr};

  install_terminal_console();
  int status = run_program(argc > 1 ? 2 : 1, program_argv);
  console_end(status);
}
