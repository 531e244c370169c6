// The printer's control codes: the pool that the driver file of the printer
// kind (EPSON9.DRV ... HP.DRV) fills, the user's control code table of the
// settings that replaces codes A..K in manual mode, and the compiled
// initialisation string sent at the top of every page.
#pragma once
#include <cstddef>
#include <cstdint>

#include "store/message_codes.h"

constexpr int kControlCodeCount = 15;      // codes 'A'..'O'
constexpr int kControlCodePoolSize = 200;
constexpr int kTableCodeCount = 11;        // codes 'A'..'K' are the user's
constexpr int kTableCells = 5;
constexpr int kInitStringMax = 41;         // compiled bytes, CR included

// Control code indices: the code letter minus 'A'.
enum ControlCodeIndex : int {
  kCtlA = 0, kCtlB, kCtlC, kCtlD, kCtlE, kCtlF, kCtlG, kCtlH,
  kCtlI, kCtlJ, kCtlK, kCtlL, kCtlM, kCtlN, kCtlO,
};

struct ControlCodes {
  // Each code read from a driver: its bytes, at least five (0-padded), and
  // a closing 0.
  uint8_t pool[kControlCodePoolSize];
  int used;                                  // bytes of the pool taken
  // Codes A..K as the user's table gives them in manual mode.
  uint8_t table_codes[kTableCodeCount][kTableCells + 1];
  const uint8_t* codes[kControlCodeCount];   // 0-ended; null = never loaded
  uint8_t init_bytes[kInitStringMax + 1];    // compiled init string, 0-ended
};
extern ControlCodes g_control_codes;

// 1 for the laser and inkjet kinds ('5' and up), whose codes are not edited.
inline int is_hp_family(char printer_kind) { return printer_kind >= '5'; }

// The driver file of a printer kind: "EPSON9.DRV" for '1' ... "HP.DRV".
const char* driver_file_name(char printer_kind);
// The name of a printer kind as the printer screens show it.
const char* printer_kind_name(char printer_kind);

// Forgets every code and the compiled init string (start-up).
void clear_control_codes();

// Reads a driver file's text into the pool: lines end at LF, every CR is
// dropped, a last line without LF is ignored; codes not in the text are
// left empty. A code that does not fit the pool any more is left empty.
void parse_driver_text(const uint8_t* text, size_t size);

// Reads the current printer kind's driver file (here, then on B:) into the
// pool, then applies the code mode: 'D' copies codes A..K into the table,
// 'M' rebuilds them from it. A driver found nowhere keeps the codes as they
// were; the result is then kMsgNoPrintDriver for the caller to show, else 0.
MessageCode read_printer_driver();

// Codes A..K from the control code table: each row's five low bytes and a 0.
void rebuild_codes_from_table();

// The bytes of control code k up to its 0 byte; "" for a code never loaded
// or out of range.
const uint8_t* control_code(int k);

// The init string text of the settings into init_bytes.
void compile_init_string();
// The same rule on any text, into out (kInitStringMax + 1 bytes); the
// number of bytes written before the closing 0.
int compile_init_text(const char* text, uint8_t* out);
