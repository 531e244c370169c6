// zi93-script: runs ZI93 on the scripted console.
//
//   zi93-script [--arg TEXT] [--clock "MM/DD/YY HH:MM"] [--attrs] [--lpt FILE]
//               [--writes-left N] PROGRAM_DIR [KEYS_FILE]
//
// Keys come from KEYS_FILE or standard input: each character types itself;
// lines starting with '#' are comments and line ends are no keys; <Enter>
// <Esc> <Tab> <S-Tab> <BS> <Up> <Down> <Left> <Right> <Home> <End> <PgUp>
// <PgDn> <Ins> <Del> <C-End> <F1>..<F12> <A-x> <Caps> <Num> <lt> <hash> and
// <dump> name the others. --writes-left N lets only the first N file writes
// of the run write anything, as on a disk that fills up.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/program.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/printer.h"
#include "platform/virtual_console.h"

namespace {

constexpr int kMaxScript = 4 * 1024 * 1024;

int usage() {
  std::fputs("usage: zi93-script [--arg TEXT] [--clock \"MM/DD/YY HH:MM\"] [--attrs] "
             "[--lpt FILE] [--writes-left N] PROGRAM_DIR [KEYS_FILE]\n",
             stderr);
  return 2;
}

// Reads the whole key script; 1/0.
int read_script(FILE* in, char* buffer, int size) {
  size_t used = std::fread(buffer, 1, static_cast<size_t>(size - 1), in);
  if (!std::feof(in)) return 0;
  buffer[used] = '\0';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const char* arg = nullptr;
  const char* clock = "04/15/94 09:30";
  const char* lpt = nullptr;
  int attrs = 0;
  int writes_left = -1;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (std::strcmp(argv[i], "--attrs") == 0) attrs = 1;
    else if (std::strcmp(argv[i], "--arg") == 0 && i + 1 < argc) arg = argv[++i];
    else if (std::strcmp(argv[i], "--clock") == 0 && i + 1 < argc) clock = argv[++i];
    else if (std::strcmp(argv[i], "--lpt") == 0 && i + 1 < argc) lpt = argv[++i];
    else if (std::strcmp(argv[i], "--writes-left") == 0 && i + 1 < argc) {
      char* end = nullptr;
      long n = std::strtol(argv[++i], &end, 10);
      if (*end != 0 || n < 0 || n > INT_MAX) return usage();
      writes_left = static_cast<int>(n);
    } else return usage();
  }
  if (i >= argc || argc - i > 2) return usage();
  const char* program_dir = argv[i];
  const char* keys_file = i + 1 < argc ? argv[i + 1] : nullptr;

  static char script[kMaxScript];
  FILE* in = keys_file ? std::fopen(keys_file, "rb") : stdin;
  if (!in || !read_script(in, script, kMaxScript)) {
    std::fprintf(stderr, "zi93-script: cannot read the keys\n");
    return 2;
  }
  if (keys_file) std::fclose(in);

  if (!set_fixed_clock(clock)) {
    std::fprintf(stderr, "zi93-script: bad --clock \"%s\"\n", clock);
    return 2;
  }
  char host_dir[PATH_MAX];
  if (!realpath(program_dir, host_dir) || chdir(host_dir) != 0) {
    std::fprintf(stderr, "zi93-script: no program directory %s\n", program_dir);
    return 2;
  }
  init_drive_map();
  init_printer_ports();
  if (lpt) map_printer_port(1, lpt);

  // The program is started by its full DOS path, as from a DOS prompt.
  char dos_dir[kDosPathMax];
  if (!host_to_dos_path(host_dir, dos_dir, kDosPathMax - 10)) {
    std::fprintf(stderr, "zi93-script: %s has no DOS name\n", host_dir);
    return 2;
  }
  char dos_exe[kDosPathMax + 16];
  std::snprintf(dos_exe, sizeof dos_exe, "%s%sZI93.EXE", dos_dir,
                dos_dir[std::strlen(dos_dir) - 1] == '\\' ? "" : "\\");

  char error[128];
  if (!install_virtual_console(script, attrs, stdout, error, sizeof error)) {
    std::fprintf(stderr, "zi93-script: %s\n", error);
    return 2;
  }
  g_dos_writes_left = writes_left;
  char* program_argv[2] = {dos_exe, const_cast<char*>(arg)};
  int status = run_program(arg ? 2 : 1, program_argv);
  console_end(status);
}
