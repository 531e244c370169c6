// The engine's start-up in its fixed order: program directory, print
// engine, settings, printer driver, catalog, form memory, menu form, and
// the work file's name.
#include "engine/engine.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "files/return_identity.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "print/print_engine.h"
#include "print/printer_driver.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

constexpr int kNoMemory = 0;  // allocate_form_memory's failure result

// The program's own directory becomes current, so data files are opened by
// bare name from here on.
void enter_program_directory(const char* program_path) {
  g_program_place.program_drive = dos_current_drive();
  dos_current_directory(g_program_place.program_directory, kDosPathMax);
  char directory[kDosPathMax];
  copy_text(directory, program_path ? program_path : "", kDosPathMax - 1);
  for (char* p = directory; *p; ++p)
    if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
  char* last_backslash = std::strrchr(directory, '\\');
  if (last_backslash) {
    if (last_backslash == directory) last_backslash[1] = '\0';
    else *last_backslash = '\0';
  } else {
    directory[0] = '\0';
  }
  if (directory[0] != '\0' && strcasecmp(directory, g_program_place.program_directory) != 0) {
    g_program_place.program_drive = directory[0] - 'A';
    copy_text(g_program_place.program_directory, directory, kDosPathMax - 1);
    dos_select_drive(g_program_place.program_drive);
    dos_change_directory(directory);
  }
}

}  // namespace

int start_engine(const char* program_path, const EngineStartSteps& steps, MessageCode* fatal) {
  enter_program_directory(program_path);

  clear_control_codes();
  reset_print_engine();

  // Defaults first, so that a settings file missing some records (an older
  // or damaged one) leaves those settings usable rather than zero, which
  // would draw the whole screen black on black.
  default_settings();
  DosFile* options = dos_open("ZI93.OPT", "r");
  if (options) load_settings(options);
  const MessageCode driver_notice = static_cast<MessageCode>(read_printer_driver());
  if (steps.driver_read) steps.driver_read(driver_notice);

  if (!load_form_catalog()) {
    *fatal = kMsgProgramDisk;
    return 0;
  }
  blank_return_identity();
  g_return_directory.stale = 1;
  if (allocate_form_memory() == kNoMemory) {
    *fatal = kMsgNoMemory;
    return 0;
  }
  if (steps.memory_ready) steps.memory_ready();

  copy_text(g_return.store.screens_file_name, kMainScreensFile, 12);
  if (!load_form(kMenuForm)) {
    default_settings();
    if (!load_form(kMenuForm)) {
      *fatal = kMsgProgramDisk;
      return 0;
    }
  }
  make_path(g_return.work_file.path, g_return.work_file.temp_dir, "TEMP!", ".S93");
  return 1;
}

void describe_start_failure(MessageCode code, char* note, size_t size) {
  const DataFileTrouble& trouble = g_data_file_trouble;
  const char* message = message_entry(code);
  message = message[0] != '\0' ? message + 1 : message;
  if (code != kMsgProgramDisk || trouble.name[0] == '\0') {
    std::snprintf(note, size, "ZI93: %s", message);
    return;
  }
  // The program directory is the current one: the bare name is the file.
  char host_path[kDosPathMax * 4];
  if (!dos_to_host_path(trouble.name, host_path, sizeof host_path))
    copy_text(host_path, trouble.name, sizeof trouble.name - 1);
  std::snprintf(note, size, "ZI93: %s: %s %s", message, host_path,
                trouble.damaged ? "is damaged" : "was not found");
}
