// The program's files in place as after start-up, for tests that run the
// store, the editor or the calculations in this process: a copy of the
// built program directory made the current DOS directory, the settings
// defaulted, the form catalogue read and the form memory laid out.
#pragma once
#include <initializer_list>
#include <string>

#include "platform/dosfs.h"
#include "support/scenario.h"

// Copies the named files of the built program directory into a host
// directory; 1 when every one was copied.
int copy_program_files(const std::string& host_dir, std::initializer_list<const char*> names);

// Makes a host directory the current DOS directory, keeping the one before
// in saved (kDosPathMax bytes); 1/0.
int enter_host_directory(const std::string& host_dir, char* saved);

// Start-up's steps before the first form is opened: default settings, the
// catalogue, the form memory. 1 when the catalogue and memory were set up.
int start_form_store();

// Lives for a whole suite; the old current directory comes back at its end.
class StartedProgram {
 public:
  StartedProgram();
  ~StartedProgram();
  int ready() const { return ready_; }
  const ProgramDirectory& directory() const { return directory_; }

 private:
  ProgramDirectory directory_;
  char saved_[kDosPathMax] = {};
  int entered_ = 0;
  int ready_ = 0;
};
