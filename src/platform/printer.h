// The parallel printer ports LPT1..LPT4. Each is mapped in ZI93_LPT1..4 to a
// device or file path, or to "|command args" (run without a shell, fed on its
// standard input, its own output discarded). A file is appended to. An
// unmapped port is not ready.
#pragma once
#include <cstdint>

constexpr uint8_t kPrinterReady = 0x90;
constexpr uint8_t kPrinterNotReady = 0x08;  // I/O error / offline

void init_printer_ports();
void map_printer_port(int port, const char* target);  // port 1..4; null unmaps
uint8_t printer_status(int port);
int printer_write(int port, uint8_t byte);  // 1/0
// Ends the job: a command's pipe is closed and the command waited for; a
// file is closed. A port whose write failed is ready again afterwards.
void printer_end_job(int port);
