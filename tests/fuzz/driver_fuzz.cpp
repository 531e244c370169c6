// Fuzz target for the printer driver reader: any text must leave every code
// inside the pool (or the table of the user's codes), each ended by a 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "print/printer_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  clear_control_codes();
  parse_driver_text(bytes.data(), bytes.size());
  parse_driver_text(bytes.data(), bytes.size());  // read over a driver already read
  const ControlCodes& c = g_control_codes;
  if (c.used < 0 || c.used > kControlCodePoolSize) std::abort();
  for (int k = 0; k < kControlCodeCount; ++k) {
    const uint8_t* code = c.codes[k];
    if (!code) continue;
    if (code < c.pool || code >= c.pool + c.used) std::abort();
    const uint8_t* end = code;
    while (end < c.pool + c.used && *end != 0) ++end;
    if (end == c.pool + c.used) std::abort();  // no closing 0 inside the pool
    if (*control_code(k) != code[0]) std::abort();
  }
  return 0;
}
