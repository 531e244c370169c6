// The start of the engine: the program's directory made current, the print
// engine and the settings set up, the printer driver read, the form catalog
// and the form memory ready, and the menu form loaded. It draws nothing;
// whoever starts it is told the steps it may want to show around.
#pragma once

#include <cstddef>

#include "store/message_codes.h"

// What start-up tells its starter as it goes; either may be null.
struct EngineStartSteps {
  // The printer driver has been read: notice is kMsgNoPrintDriver when it
  // was found nowhere (start-up goes on), else 0.
  void (*driver_read)(MessageCode notice);
  // The catalog is read and the form memory allocated; the menu form is
  // loaded next.
  void (*memory_ready)();
};

// Starts the engine for the program at program_path (a DOS path of the
// program file; its directory becomes current, so data files are opened
// by bare name from then on). 1 when the engine is ready; 0 when start-up
// cannot go on, with *fatal the message the program ends with:
// kMsgProgramDisk (the catalog or the menu form cannot be read) or
// kMsgNoMemory. Message 0 being the disk's, the answer is this yes/no and
// not a message number.
int start_engine(const char* program_path, const EngineStartSteps& steps, MessageCode* fatal);

// The line that tells, once the screen is gone, why start-up ended with
// code: "ZI93: " and the message's text, and for kMsgProgramDisk with a
// file to blame the file's host path and whether it is missing or damaged
// (the message alone does not say which of the program's files to put
// back). Written into note, of the given size.
void describe_start_failure(MessageCode code, char* note, size_t size);
