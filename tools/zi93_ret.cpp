// zi93-ret: shows what a saved return holds, as the program reads it.
//
//   zi93-ret show PROGRAM_DIR FILE.NY3
//
// The return is loaded by the program's own load_return, with the program's
// data files from PROGRAM_DIR and no screen or keyboard, and printed as
//
//   return NAME "DESCRIPTION"
//   copy INDEX form F number N parent PF PC line PL "LABEL"
//   INDEX F LINE NAME KIND VALUE          (each line with a name or a value)
//
// NAME is "-" for a line without one; amounts (in cents) and integers are
// decimal, texts and characters quoted with their trailing blanks cut. The
// exit status is 0 when the return loaded, 1 when it did not (the program's
// message is printed), 2 for a bad command line.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/program.h"
#include "files/return_file.h"
#include "files/return_identity.h"
#include "money/money.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"

#include "form_lines.h"

namespace {

int usage() {
  std::fputs("usage: zi93-ret show PROGRAM_DIR FILE.NY3\n", stderr);
  return 2;
}

std::string trimmed(const char* text, int width) {
  std::string s;
  for (int i = 0; i < width && text[i] != 0; ++i) s += text[i];
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

const char* line_name(int form, int line) {
  const char* const* names = kLineNameTable[form];
  if (!names || line >= kFormLineCount[form] || !names[line] || !names[line][0]) return "-";
  return names[line];
}

int32_t slot_int32(const uint8_t* value) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(value[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

int16_t slot_int16(const uint8_t* value) { return static_cast<int16_t>(value[0] | value[1] << 8); }

// A line has something to show when it has a name or would be saved.
int has_value(const LineRecord& line, uint8_t flags) {
  if (flags != 0) return 1;
  const uint8_t* value = line.value;
  if (!value) return 0;
  switch (line.kind & kKindCodeMask) {
    case kKindA: return !trimmed(reinterpret_cast<const char*>(value), line.width).empty();
    case kKindB: return value[0] != ' ';
    case kKindY: return value[0] != '_';
    case kKindI: return slot_int16(value) != 0;
    default: return slot_int32(value) != 0;
  }
}

void print_value(const LineRecord& line) {
  const uint8_t* value = line.value;
  if (!value) {
    std::fputs("-", stdout);
    return;
  }
  switch (line.kind & kKindCodeMask) {
    case kKindA:
      std::printf("\"%s\"", trimmed(reinterpret_cast<const char*>(value), line.width).c_str());
      break;
    case kKindB:
    case kKindY: {
      char c[2] = {static_cast<char>(value[0]), 0};
      std::printf("\"%s\"", trimmed(c, 1).c_str());
      break;
    }
    case kKindI: std::printf("%d", slot_int16(value)); break;
    default: std::printf("%ld", static_cast<long>(slot_int32(value))); break;
  }
}

int print_copy(int k) {
  const CopyEntry& entry = g_copies.entries[k];
  std::printf("copy %d form %d number %d parent %d %d line %d \"%s\"\n", k, entry.form,
              entry.copy_number, entry.parent_form, entry.parent_copy, entry.parent_line,
              trimmed(entry.description, 20).c_str());
  if (!load_form(entry.form) || !select_copy(entry.form, k)) return 0;
  for (int m = 0; m <= g_catalog[entry.form].last_line; ++m) {
    const LineRecord& line = g_form_tables.lines[m];
    const char* name = line_name(entry.form, m);
    if (name[0] == '-' && !has_value(line, g_active.line_flags[m])) continue;
    std::printf("%d %d %d %s %c ", k, entry.form, m, name, kind_letter(line.kind));
    print_value(line);
    std::fputc('\n', stdout);
  }
  return 1;
}

// The message the program left on row 24.
std::string message_line() {
  char text[kScreenCols + 1];
  for (int c = 0; c < kScreenCols; ++c) text[c] = static_cast<char>(g_screen.cells[23][c].ch);
  text[kScreenCols] = 0;
  std::string s = text;
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The return's directory and name from the file's DOS path. 1/0.
int split_return_path(const char* host_file, char* directory, char* name) {
  char dos[kDosPathMax];
  if (!host_to_dos_path(host_file, dos, kDosPathMax)) return 0;
  char* slash = std::strrchr(dos, '\\');
  char* dot = std::strrchr(dos, '.');
  if (!slash || !dot || dot < slash || std::strcmp(dot, kReturnExtension) != 0) return 0;
  int name_length = static_cast<int>(dot - slash - 1);
  if (name_length < 1 || name_length > 8) return 0;
  *dot = 0;
  copy_text(name, slash + 1, 8);
  slash[slash == dos + 2 ? 1 : 0] = 0;
  copy_text(directory, dos, kDirectoryWidth);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "show") != 0) return usage();
  char program_dir[PATH_MAX];
  char return_file[PATH_MAX];
  if (!realpath(argv[2], program_dir) || !realpath(argv[3], return_file)) {
    std::fprintf(stderr, "zi93-ret: no such directory or file\n");
    return 2;
  }
  if (chdir(program_dir) != 0) {
    std::fprintf(stderr, "zi93-ret: cannot enter %s\n", program_dir);
    return 2;
  }
  init_drive_map();
  char directory[kDirectoryWidth + 1];
  char name[9];
  char dos_program[kDosPathMax];
  if (!split_return_path(return_file, directory, name) ||
      !host_to_dos_path(program_dir, dos_program, kDosPathMax - 10)) {
    std::fprintf(stderr, "zi93-ret: %s is not a DOS name NAME.NY3\n", argv[3]);
    return 2;
  }
  // The program starts as from a DOS prompt, on the null console, which
  // ends it with status 8 on a fatal start-up failure.
  std::string exe = dos_program;
  if (exe.back() != '\\') exe += '\\';
  exe += "ZI93.EXE";
  initialise_program(exe.c_str());

  // The work file goes to a directory of its own, not the program's.
  char work_dir[] = "/tmp/zi93retXXXXXX";
  char dos_work[kDosPathMax];
  if (!mkdtemp(work_dir) || !host_to_dos_path(work_dir, dos_work, kDirectoryWidth)) {
    std::fprintf(stderr, "zi93-ret: no room for the work file\n");
    return 2;
  }
  copy_text(g_settings.temp_dir, dos_work, kDirectoryWidth);
  make_path(g_work_file.path, g_settings.temp_dir, kWorkFileName, kWorkFileExtension);
  g_settings.work_file_mode = 2;

  int status = 1;
  if (prepare_work_file('2')) {
    reset_return();
    copy_text(g_settings.data_dir, directory, kDirectoryWidth);
    copy_text(g_return_id.name, name, 8);
    if (load_return()) {
      std::printf("return %s \"%s\"\n", trimmed(g_return_id.name, 8).c_str(),
                  trimmed(g_return_id.description, 25).c_str());
      status = 0;
      for (int k = 0; k <= g_copies.last_copy; ++k)
        if (!print_copy(k)) status = 1;
    }
  }
  if (status != 0) std::printf("zi93-ret: %s\n", message_line().c_str());
  std::fflush(stdout);
  dos_close_all();
  char work_host[PATH_MAX];
  std::snprintf(work_host, sizeof work_host, "%s/%s%s", work_dir, kWorkFileName,
                kWorkFileExtension);
  std::remove(work_host);
  rmdir(work_dir);
  return status;
}
