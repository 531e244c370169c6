// Driver files, the control code pool and table, and the init string.
#include "print/printer_driver.h"

#include <cstring>

#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"

// Turns the text of a driver file into 0-ended byte strings that control_code hands out by index.
// parse_driver_text empties the pool and packs one code after another into it; the code mode then
// sets the direction for codes A..K, from the pool into the settings table or from the table over
// the driver's codes. All of this is shared in g_control_codes, so a pointer into the pool keeps
// its bytes only until the next driver is parsed. The init string is compiled separately, into
// init_bytes.
ControlCodes g_control_codes;

namespace {

constexpr int kCodeMinBytes = 5;
// A driver file is a few lines of codes and number lists; what lies past
// this is not read.
constexpr int kDriverFileMax = 32 * 1024;

const uint8_t kNoBytes[1] = {0};

// One line of a driver file, CRs already dropped.
void read_driver_line(const uint8_t* line, int length) {
  if (length <= 0) return;
  const uint8_t key = line[0];
  if (key < 'A' || key > 'O') return;  // other keys carry nothing we use
  const int index = key - 'A';

  int at = 0;
  const void* equals = std::memchr(line, '=', static_cast<size_t>(length));
  if (equals) {
    at = static_cast<int>(static_cast<const uint8_t*>(equals) - line) + 1;
    while (at < length && line[at] == ' ') ++at;
    if (at < length && line[at] == '"') ++at;
  }
  int end = at;
  while (end < length && line[end] != '"' && line[end] != 0) ++end;
  const int copied = end - at;
  // A two-byte code takes six pool bytes and a seven-byte code eight; the extra byte is the
  // closing 0 at which readers stop.
  const int stored = (copied < kCodeMinBytes ? kCodeMinBytes : copied) + 1;

  ControlCodes& c = g_control_codes;
  // Compared with the room left, so used cannot pass the pool size. A refused code also loses an
  // earlier definition of its letter, while a shorter code on a later line may still fit.
  if (stored > kControlCodePoolSize - c.used) {
    // Past the pool's end the code is refused rather than cut.
    c.codes[index] = nullptr;
    return;
  }
  uint8_t* place = c.pool + c.used;
  std::memcpy(place, line + at, static_cast<size_t>(copied));
  std::memset(place + copied, 0, static_cast<size_t>(stored - copied));
  c.codes[index] = place;
  c.used += stored;
}

// Each row takes its code up to the first 0, then zeros; a missing code gives a row of zeros. A
// code longer than five bytes is cut in the table only, the pool keeps it whole.
void copy_codes_to_table() {
  PrinterSettings& p = g_settings.printer;
  for (int row = 0; row < kTableCodeCount; ++row) {
    const uint8_t* code = g_control_codes.codes[row];
    int ended = 0;
    for (int cell = 0; cell < kTableCells; ++cell) {
      uint8_t b = 0;
      if (code && !ended) {
        b = code[cell];
        if (b == 0) ended = 1;
      }
      p.control_codes[row][cell] = b;
    }
  }
}

int read_driver_file(const char* path) {
  DosFile* file = dos_open(path, "r");
  if (!file) return 0;
  static uint8_t text[kDriverFileMax];
  int size = dos_read(file, text, kDriverFileMax);
  dos_close(file);
  parse_driver_text(text, size > 0 ? static_cast<size_t>(size) : 0);
  return 1;
}

}  // namespace

const char* driver_file_name(char printer_kind) {
  switch (printer_kind) {
    case '1': return "EPSON9.DRV";
    case '2': return "EPSON24.DRV";
    case '3': return "IBM9.DRV";
    case '4': return "IBM24.DRV";
    default: return "HP.DRV";
  }
}

const char* printer_kind_name(char printer_kind) {
  switch (printer_kind) {
    case '1': return "Epson 9-pin";
    case '2': return "Epson 24-pin";
    case '3': return "IBM 9-pin";
    case '4': return "IBM 24-pin";
    case '5': return "HP Laserjet";
    case '6': return "HP Deskjet";
    default: return "";
  }
}

void clear_control_codes() { std::memset(&g_control_codes, 0, sizeof g_control_codes); }

void parse_driver_text(const uint8_t* text, size_t size) {
  ControlCodes& c = g_control_codes;
  c.used = 0;
  // A code that this driver does not define must not point into bytes that
  // now belong to another code.
  for (const uint8_t*& code : c.codes)
    if (code >= c.pool && code < c.pool + kControlCodePoolSize) code = nullptr;

  static uint8_t line[kDriverFileMax];
  int length = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = text[i];
    if (b == '\n') {
      read_driver_line(line, length);
      length = 0;
    } else if (b != '\r' && length < kDriverFileMax) {
      line[length++] = b;
    }
  }
}

MessageCode read_printer_driver() {
  const char* name = driver_file_name(g_settings.printer.printer_kind);
  char path[kDosPathMax];
  int found = read_driver_file(name);
  if (!found) {
    make_path(path, "B:", name, "");
    found = read_driver_file(path);
  }
  // Runs even when no driver was found. Codes L..O have no table row, so in manual mode too they
  // come from the driver read above.
  if (g_settings.printer.code_mode == 'M') rebuild_codes_from_table();
  else copy_codes_to_table();
  return found ? 0 : kMsgNoPrintDriver;
}

void rebuild_codes_from_table() {
  ControlCodes& c = g_control_codes;
  const PrinterSettings& p = g_settings.printer;
  for (int row = 0; row < kTableCodeCount; ++row) {
    for (int cell = 0; cell < kTableCells; ++cell)
      c.table_codes[row][cell] = static_cast<uint8_t>(p.control_codes[row][cell] & 0xFF);
    c.table_codes[row][kTableCells] = 0;
    c.codes[row] = c.table_codes[row];
  }
}

const uint8_t* control_code(int k) {
  if (k < 0 || k >= kControlCodeCount || !g_control_codes.codes[k]) return kNoBytes;
  return g_control_codes.codes[k];
}

// A backslash opens a number by writing a 0 byte that the following digits build up; a space ends
// the number and is not sent. So \27 E gives the bytes 27, 'E' and CR, while without the space the
// E would be folded in as a digit.
int compile_init_text(const char* text, uint8_t* out) {
  int n = 0;
  int in_number = 0;
  for (int i = 0; text[i] != 0; ++i) {
    const char ch = text[i];
    if (ch == '\\') {
      if (n < kInitStringMax - 1) out[n++] = 0;
      in_number = 1;
    } else if (ch == ' ') {
      in_number = 0;
    } else if (in_number) {
      // Folded in 8 bits, as the digits come.
      if (n > 0) out[n - 1] = static_cast<uint8_t>(out[n - 1] * 10 + (ch - '0'));
    } else if (n < kInitStringMax - 1) {
      out[n++] = static_cast<uint8_t>(ch);
    }
  }
  // The loop stops at 40 bytes, so the CR lands at index 40 at the latest and the closing 0 at 41,
  // the last byte of out. A text that gave no bytes gets no CR.
  if (n > 0) out[n++] = '\r';
  out[n] = 0;
  return n;
}

void compile_init_string() {
  char text[sizeof g_settings.printer.init_string];
  copy_text(text, g_settings.printer.init_string, sizeof text - 1);
  compile_init_text(text, g_control_codes.init_bytes);
}
