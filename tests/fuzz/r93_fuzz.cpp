// Fuzz target for the reader of the federal program's saved returns: the
// check of a whole file against each main table, and the walk over its
// records, which must never read outside the bytes given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "federal/prime_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > static_cast<size_t>(kPrimeFileMax)) return 0;
  // A copy of exactly the input's size, so that any read past it is caught.
  std::vector<uint8_t> bytes(data, data + size);
  int n = static_cast<int>(size);
  for (int main_form = 1; main_form <= 3; ++main_form) {
    int ok = check_prime_bytes(bytes.data(), n, main_form);
    PrimeCursor cursor{bytes.data(), n, 0, 0};
    PrimeRecord record;
    int got;
    while ((got = next_prime_record(&cursor, &record)) == 1) {
      if (record.payload + record.payload_size > bytes.data() + n) std::abort();
      if (ok && record.type != 'H' && record.type != 'F' && prime_value_size(record) < 0) std::abort();
    }
    // A file the check passed reads to its end without a malformed record.
    if (ok && got < 0) std::abort();
    // and to its end record.
    if (ok && !cursor.stopped) std::abort();
  }
  return 0;
}
