// Child programs: a host file named by a DOS path, run with that path as its
// only argument, waited for, with the terminal handed over meanwhile. The
// host argument vector is {host path, DOS path}: argument 0 is what host
// programs expect, and the one argument is the name a DOS program would see
// for itself.
#pragma once

enum ChildResult {
  kChildRan = 0,          // ran; exit status in *status
  kChildNotFound = 1,     // no such file, or not executable
  kChildNoMemory = 2,     // could not be started for want of resources
};

// *status (when not null) gets the exit status; 255 when a signal ended it.
ChildResult run_child_program(const char* dos_path, int* status);
