// The output channel through which every printed byte leaves the program:
// the printer port of the settings, or a .LDT file in the print file
// directory. Every write is checked: the first one that fails closes the
// channel, shows its message (5 for a file, 14 for the port) and marks the
// job as lost, so that a job whose output went nowhere never looks done.
// The file is written whole: it takes its name at the end of the job, when
// every byte is on the disk, and a lost job leaves an earlier file as it
// was.
#pragma once
#include <cstdint>

#include "platform/dosfs.h"
#include "print/print_questions.h"

constexpr int kPrintBufferSize = 4096;

struct DosFile;

struct PrintOutput {
  int open;                  // a job's channel is open
  int to_file;               // the channel is a file
  int port;                  // 1..4 when it is the printer port
  int failed;                // a write failed in this job
  MessageCode failure;       // what the job was told then: 5 or 14
  DosFile* file;
  char path[kDosPathMax];    // the output file, when printing to file
  uint8_t buffer[kPrintBufferSize];
  int buffered;
};

// The output file of the current return: print file directory, return name,
// ".LDT" (spaces dropped).
void print_output_path(char* out);

// Opens the channel for a job that asks questions; they stay the job's. 0,
// or kMsgCantCreateTaxFile (told) when the file cannot be created (the
// channel stays on the printer port, the job must not start).
MessageCode open_print_output(const PrintQuestions& questions);
// One byte, or the bytes of a 0-ended string, or control code k up to its
// 0 byte. 1 while the channel works, 0 once the job has lost its output.
int send_byte(uint8_t byte);
int send_bytes(const uint8_t* bytes, int count);
int send_text(const char* text);
int send_code(int k);
// Hands what is buffered to the file or port (before the program waits for
// the user, and at the end of a job). 1/0 as send_byte.
int flush_print_output();
// End of a job: the file closed, or the port's job ended. 0 when every byte
// of the job went out, else the message the job was told (5 or 14).
MessageCode close_print_output();
// 1 once a write of the current job failed.
int print_output_lost();

// Before a job, when not printing to file: the port's status; while it is
// not ready, the questions are asked whether to try again. 0 when ready,
// kMsgLeftByUser when the user cancelled.
MessageCode printer_ready(const PrintQuestions& questions);
