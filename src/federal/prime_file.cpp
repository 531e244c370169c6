// Reading the federal program's saved return out of a buffer: the record
// framing, and the check of a whole file before the transfer applies it.
#include "federal/prime_file.h"

#include "federal/prime_map.h"
#include "platform/bytes.h"

namespace {

// What the rows naming (form, line) in the table read from the value; -1
// when some row needs more than the record holds.
int value_fits(int table, int form, int line, int value_size) {
  int fits = 1;
  for (int i = next_prime_row(table, form, line); i >= 0; i = next_prime_row(table, form, line)) {
    const PrimeMapRow& row = prime_table(table)[i];
    if (value_size < action_value_bytes(row.action, table != kPrimeCommon)) fits = 0;
  }
  return fits;
}

}  // namespace

int next_prime_record(PrimeCursor* cursor, PrimeRecord* record) {
  if (cursor->stopped) return 0;
  int left = cursor->size - cursor->position;
  if (left == 0) return 0;
  if (left < 2) return -1;
  const uint8_t* at = cursor->bytes + cursor->position;
  int length = get_u16le(at);
  int rest = length - 2;
  if (rest < kPrimeRecordRestMin || rest > kPrimeRecordRestMax || rest > left - 2) return -1;
  record->type = at[2];
  record->payload = at + 3;
  record->payload_size = length - 3;
  cursor->position += length;
  if (record->type == 'S' || record->type == 'I' || record->type == 'B') {
    cursor->stopped = 1;
    return 0;
  }
  return 1;
}

int check_prime_bytes(const uint8_t* bytes, int size, int main_form) {
  if (main_form < 1 || main_form > 3 || size < 0) return 0;
  PrimeCursor cursor{bytes, size, 0, 0};
  PrimeRecord record;
  int form = -1;  // no federal form copy open yet: no row names it
  reset_prime_search();
  int got;
  while ((got = next_prime_record(&cursor, &record)) == 1) {
    int length = record.payload_size + 3;
    if (record.type == 'H') {
      if (length < kPrimeHeaderLength) return 0;
    } else if (record.type == 'F') {
      if (length < kPrimeCopyLength) return 0;
      form = record.payload[0];
    } else {
      if (length < kPrimeLineHead) return 0;
      int line = prime_line_index(record);
      if (!value_fits(main_form, form, line, prime_value_size(record)) ||
          !value_fits(kPrimeCommon, form, line, prime_value_size(record)))
        return 0;
    }
  }
  return got == 0 && cursor.stopped;
}
