// The parallel printer ports LPT1..LPT4. Each is mapped in ZI93_LPT1..4 to a
// device or file path, or to "|command args" (run without a shell, fed on its
// standard input, its own output discarded). A file is appended to. An
// unmapped port is not ready.
//
// Two mappings stand for a printer of today rather than a port: "pdf:DIR"
// keeps each job's bytes and, at the end of the job, has them drawn as a PDF
// file in DIR (named after the job, never over an earlier one, written
// whole); "pdf|command args" hands each job's PDF, once it is drawn whole, to
// the command on its standard input (run without a shell), and the job fails
// when the command does. The drawing is
// the printing subsystem's: it registers it with set_printer_job_renderer.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t kPrinterReady = 0x90;
constexpr uint8_t kPrinterNotReady = 0x08;  // I/O error / offline

void init_printer_ports();
void map_printer_port(int port, const char* target);  // port 1..4; null unmaps
// Maps the port to a file the caller has open (and closes): each job's bytes
// are written to it through dos_write.
struct DosFile;
void map_printer_port_to_file(int port, DosFile* file);
uint8_t printer_status(int port);
int printer_write(int port, uint8_t byte);  // 1/0
// The same for count bytes in one go; 1 when all of them were written.
int printer_write_block(int port, const uint8_t* bytes, int count);
// Ends the job: a command's pipe is closed and the command waited for; a
// file is closed; a PDF port draws the job and delivers it. A port whose
// write failed is ready again afterwards. Returns 1 when the job reached its
// target whole (a command that ended early or failed, a PDF that could not
// be drawn or delivered give 0).
int printer_end_job(int port);

// Where the bytes of a drawn PDF go, piece by piece: 1 when the piece was
// taken, 0 when it could not be (a full disk).
using PrinterSink = int (*)(void* context, const uint8_t* bytes, size_t length);
// The sink that writes to the DosFile given as its context.
int sink_to_dos_file(void* file, const uint8_t* bytes, size_t length);
// Draws a job's bytes as a PDF, handing it to sink; 1 only when it was drawn
// and every piece was taken.
using PrinterJobRenderer = int (*)(const uint8_t* bytes, size_t length, PrinterSink sink, void* context);
void set_printer_job_renderer(PrinterJobRenderer renderer);
// The name the next PDF of the port's job is given (letters and digits of
// name; "PRINT" when none).
void printer_set_job_name(int port, const char* name);
