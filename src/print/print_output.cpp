// The print output channel over the port layer and DOS files.
#include "print/print_output.h"

#include <cstring>

#include "files/return_identity.h"
#include "money/money.h"
#include "platform/printer.h"
#include "print/pdf_writer.h"
#include "print/print_job.h"
#include "print/print_options.h"
#include "print/printer_driver.h"
#include "settings/settings.h"


namespace {

// Status bits that mean the printer cannot take the job: time-out, I/O
// error, out of paper, acknowledge.
constexpr uint8_t kNotReadyBits = 0x01 | 0x08 | 0x20 | 0x40;

// A port mapped to PDF has each job drawn for the printer kind of the
// settings, whose command set the job's bytes speak.
int draw_job_as_pdf(const uint8_t* bytes, size_t length, PrinterSink sink, void* context) {
  return write_job_pdf(bytes, length, printer_family_of(g_settings.printer.printer_kind), sink, context) > 0;
}

// Before a job asks whether the port is ready: a PDF port is ready only
// once it has something to draw its jobs with.
void install_pdf_drawing() { set_printer_job_renderer(draw_job_as_pdf); }

int settings_port() {
  char p = g_settings.printer.printer_port;
  return p >= '1' && p <= '4' ? p - '0' : 1;
}

void lose_output() {
  PrintOutput& out = g_print_job.output;
  if (out.failed) return;
  out.failed = 1;
  out.buffered = 0;
  if (out.to_file) {
    // The file never takes its name: an earlier one stays as it was.
    if (out.file) dos_abort_whole(out.file);
    out.file = nullptr;
    out.failure = kMsgDisketteError;
  } else {
    printer_end_job(out.port);
    out.failure = kMsgPrinterNotReady;
  }
  tell_job(out.failure);
}

int write_buffer() {
  PrintOutput& out = g_print_job.output;
  if (out.failed) return 0;
  int n = out.buffered;
  out.buffered = 0;
  if (n == 0) return 1;
  if (out.to_file) {
    if (!out.file || dos_write(out.file, out.buffer, n) != n) {
      lose_output();
      return 0;
    }
    return 1;
  }
  if (!printer_write_block(out.port, out.buffer, n)) {
    lose_output();
    return 0;
  }
  return 1;
}

}  // namespace

void print_output_path(char* out) {
  char name[sizeof g_return_id.name];
  copy_text(name, g_return_id.name, 8);
  make_path(out, g_settings.print_dir, name, ".LDT");
}

MessageCode open_print_output(const PrintQuestions& questions) {
  g_print_job.questions = &questions;
  PrintOutput& out = g_print_job.output;
  if (out.open) close_print_output();
  out.failed = 0;
  out.failure = 0;
  out.buffered = 0;
  out.file = nullptr;
  out.path[0] = 0;
  out.port = settings_port();
  out.to_file = print_option_is(kOptPrintToFile, 'Y');
  if (out.to_file) {
    print_output_path(out.path);
    out.file = dos_create_whole(out.path);
    if (!out.file) {
      tell_job(kMsgCantCreateTaxFile);
      out.to_file = 0;
      out.open = 0;
      return kMsgCantCreateTaxFile;
    }
  }
  if (!out.to_file) {
    char name[sizeof g_return_id.name];
    copy_text(name, g_return_id.name, 8);
    install_pdf_drawing();
    printer_set_job_name(out.port, name);
  }
  out.open = 1;
  return 0;
}

int send_byte(uint8_t byte) {
  PrintOutput& out = g_print_job.output;
  if (out.failed) return 0;
  if (out.buffered == kPrintBufferSize && !write_buffer()) return 0;
  out.buffer[out.buffered++] = byte;
  return 1;
}

int send_bytes(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i)
    if (!send_byte(bytes[i])) return 0;
  return !g_print_job.output.failed;
}

int send_text(const char* text) {
  for (int i = 0; text[i] != 0; ++i)
    if (!send_byte(static_cast<uint8_t>(text[i]))) return 0;
  return !g_print_job.output.failed;
}

int send_code(int k) { return send_text(reinterpret_cast<const char*>(control_code(k))); }

int flush_print_output() {
  if (!write_buffer()) return 0;
  PrintOutput& out = g_print_job.output;
  return !out.failed;
}

MessageCode close_print_output() {
  PrintOutput& out = g_print_job.output;
  int whole = flush_print_output();
  if (out.to_file) {
    if (out.file && !out.failed && !dos_commit_whole(out.file)) {
      // The last bytes never reached the disk, or the file its name.
      out.file = nullptr;
      lose_output();
      whole = 0;
    }
    if (out.file) dos_abort_whole(out.file);
    out.file = nullptr;
  } else if (!out.failed && !printer_end_job(out.port)) {
    // The job went to the port but not to paper: the print command failed
    // or its PDF could not be made.
    out.failed = 1;
    out.failure = kMsgPrinterNotReady;
    tell_job(kMsgPrinterNotReady);
  }
  out.open = 0;
  if (whole && !out.failed) return 0;
  if (out.failure) return out.failure;
  return out.to_file ? kMsgDisketteError : kMsgPrinterNotReady;
}

int print_output_lost() { return g_print_job.output.failed; }

MessageCode printer_ready(const PrintQuestions& questions) {
  if (print_option_is(kOptPrintToFile, 'Y')) return 0;
  const int port = settings_port();
  install_pdf_drawing();
  while (printer_status(port) & kNotReadyBits)
    if (!questions.printer_not_ready(questions.context)) return kMsgLeftByUser;
  return 0;
}
