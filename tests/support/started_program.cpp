/*
 * Sets up the program's files and its form store for tests that run in one process. StartedProgram
 * enters its own directory copy, then starts the store there, and its destructor goes back to the
 * directory saved on entry.
 */
#include "support/started_program.h"

#include <filesystem>
#include <system_error>

#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "ui/screen.h"

int copy_program_files(const std::string& host_dir, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::error_code error;
    std::filesystem::copy_file(std::string(ZI93_PROGRAM_DIR) + "/" + name, host_dir + "/" + name,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) return 0;
  }
  return 1;
}

int enter_host_directory(const std::string& host_dir, char* saved) {
  char dos[kDosPathMax];
  if (!host_to_dos_path(host_dir.c_str(), dos, kDosPathMax)) return 0;
  // The old directory is read before the change. When it can't be read, saved is left empty, and
  // the destructor then changes nothing.
  if (!dos_current_directory(saved, kDosPathMax)) saved[0] = '\0';
  return dos_change_directory(dos);
}

int start_form_store() {
  g_settings_notice = kScreenSettingsNotice;
  default_settings();
  if (!load_form_catalog()) return 0;
  return allocate_form_memory();
}

StartedProgram::StartedProgram() {
  entered_ = enter_host_directory(directory_.path(), saved_);
  // A failed change of directory keeps the store from starting.
  ready_ = entered_ && start_form_store();
}

StartedProgram::~StartedProgram() {
  if (entered_ && saved_[0]) dos_change_directory(saved_);
}
