// The shared set-up of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "app/program.h"
#include "editor/form_editor.h"
#include "files/return_memory.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/fake_console.h"
#include "support/scenario.h"
#include "support/started_program.h"
#include "ui/screen.h"

namespace {

// Once the queued keys run out, the keyboard answers round by round as a
// preparer would who wants out: the field emptied and given one of a few
// common answers (a field whose value fails its check holds the cursor until
// it is corrected), then the keys that leave a screen or say yes. A screen
// still open after this many rounds never ends, and the run stops there.
constexpr int kLeavingRoundsLimit = 200;
int g_leaving_rounds = 0;

void keep_leaving() {
  if (!g_fake_console.keys.empty()) return;
  if (++g_leaving_rounds > kLeavingRoundsLimit) {
    std::fprintf(stderr, "a screen does not end: the keys that leave it went unheeded\n");
    for (int row = 1; row <= kScreenRows; ++row)
      std::fprintf(stderr, "%2d|%s\n", row, screen_text(row, 1, kScreenCols).c_str());
    std::abort();
  }
  static const char* const kAnswers[] = {"", "1", "N", "0", "Y", "A"};
  add_keys({kKeyHome});
  for (int i = 0; i < 40; ++i) add_keys({kKeyDel});
  add_text(kAnswers[g_leaving_rounds % (sizeof kAnswers / sizeof kAnswers[0])]);
  add_keys({kKeyEsc, kKeyF9, kKeyF10, kKeyF9, kKeyCtrlEnd});
}

ProgramDirectory& fuzz_directory() {
  static ProgramDirectory directory;
  return directory;
}

char g_fuzz_dos_dir[kDosPathMax];

std::string read_whole(const std::string& path, bool* existed) {
  std::ifstream in(path, std::ios::binary);
  *existed = static_cast<bool>(in);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

FuzzRun::FuzzRun() {
  char here[4096];
  if (!getcwd(here, sizeof here)) std::abort();
  host_directory_ = here;
  static bool entered = false;
  if (!entered) {
    char saved[kDosPathMax];
    if (!enter_host_directory(fuzz_directory().path(), saved)) std::abort();
    if (!dos_current_directory(g_fuzz_dos_dir, kDosPathMax)) std::abort();
    entered = true;
  }
  install_fake_console(kKeyEsc);
  g_fake_console.on_read_key = keep_leaving;
  g_leaving_rounds = 0;
  dos_change_directory(g_fuzz_dos_dir);
  if (g_return.work_file.file) {
    dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
  }
  initialise_program(nullptr);
  copy_text(g_settings.data_dir, g_fuzz_dos_dir, kDirectoryWidth);
  copy_text(g_return.work_file.temp_dir, g_fuzz_dos_dir, kDirectoryWidth);
  copy_text(g_settings.federal_data_dir, g_fuzz_dos_dir, kDirectoryWidth);
  make_path(g_return.work_file.path, g_return.work_file.temp_dir, "TEMP!", ".S93");
  reset_return();
}

FuzzRun::~FuzzRun() {
  if (g_return.work_file.file) {
    dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
  }
  if (chdir(host_directory_.c_str()) != 0) std::abort();
}

std::string fuzz_file(const char* name) { return fuzz_directory().file(name); }

DamagedFile::DamagedFile(const char* name, const uint8_t* data, size_t size) : name_(name) {
  good_ = read_whole(fuzz_file(name), &existed_);
  std::ofstream out(fuzz_file(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

DamagedFile::~DamagedFile() {
  if (!existed_) {
    fuzz_directory().remove(name_);
    return;
  }
  std::ofstream out(fuzz_file(name_.c_str()), std::ios::binary | std::ios::trunc);
  out << good_;
}

void queue_keys(std::initializer_list<KeyCode> keys) { add_keys(keys); }
void queue_text(const char* text) { add_text(text); }

namespace {

void queue_editor_keys() {
  queue_text("12345");
  queue_keys({kKeyTab});
  queue_text("AB");
  queue_keys({kKeyEnter, kKeyPgDn});
  queue_text("999");
  queue_keys({kKeyTab, kKeyPgDn, kKeyPgDn, kKeyF4, kKeyF9, kKeyPgUp, kKeyEnd, kKeyHome});
  // The calculator on the current line, a sum, and back without saving.
  queue_keys({'+'});
  queue_text("12+3=");
  queue_keys({kKeyEsc});
  // The tax summary waits for one key.
  queue_keys({alt_letter_key('T'), kKeyEsc});
  // The line's supporting form, if any, and back.
  queue_keys({kKeyF6, kKeyEsc, kKeyEsc});
  // The forms list, the copies list and the check-mark list.
  queue_keys({kKeyF8, kKeyDown, kKeyEsc, alt_letter_key('R'), kKeyEsc});
  queue_keys({kKeyF5, '9', kKeyEsc, kKeyEsc});
  // The setup menu, left at once.
  queue_keys({alt_letter_key('S'), kKeyEsc, kKeyEsc});
  // The save dialog, left without saving.
  queue_keys({kKeyF2, kKeyEsc});
  queue_keys({alt_letter_key('Q')});
}

}  // namespace

void tour_new_return(int main_form) {
  if (prepare_work_file('1') != 0) return;
  reset_return();
  queue_editor_keys();
  start_new_return(main_form);
}

void tour_editor() {
  queue_editor_keys();
  edit_form_copy(0);
}
