// What every fuzz target shares: a program directory of its own (a fresh copy
// of the built one, made the current directory, where every data file and
// return the run writes stays), the program started in it on a scripted
// keyboard that answers Esc, and one file of it replaced by the input for
// the length of one run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/keys.h"

// One run of a fuzz target, made first in every run. It makes the fuzz
// directory current (the program changes the process's directory), then
// starts the program afresh from its good files: settings, catalogue, form
// memory, menu screens, no return. The data and temporary directories are
// the fuzz directory itself, so nothing outside it is written. At its end
// the process's directory is the one from before again, where the fuzzer
// keeps its corpus.
class FuzzRun {
 public:
  FuzzRun();
  ~FuzzRun();
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

 private:
  std::string host_directory_;
};

// The host path of a file in the fuzz directory.
std::string fuzz_file(const char* name);

// Puts the bytes in place of the named file of the fuzz directory; the good
// file comes back when the object goes.
class DamagedFile {
 public:
  DamagedFile(const char* name, const uint8_t* data, size_t size);
  ~DamagedFile();
  DamagedFile(const DamagedFile&) = delete;
  DamagedFile& operator=(const DamagedFile&) = delete;

 private:
  std::string name_;
  std::string good_;
  bool existed_;
};

// Queues the keys the next screens read; once they run out the keyboard
// corrects the field and presses the keys that leave a screen or say yes,
// and a screen that never ends aborts the run (a damaged file must never
// leave the user stuck).
void queue_keys(std::initializer_list<KeyCode> keys);
void queue_text(const char* text);

// Starts a new return of the main form and walks its editor the way a
// preparer would: typing on the first pages, paging, the supporting forms,
// the forms list, the copies list, the calculator, the tax summary and the
// save dialog (left with Esc), then leaving with Alt-Q.
void tour_new_return(int main_form);
// The same walk through the editor of the return already in memory.
void tour_editor();
