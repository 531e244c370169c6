// The federal program's saved return (".R93"), read for the federal data
// transfer. It has the record framing of the module's own return file:
//
//   offset  size   field
//   0       2      record length L, counting these 2 bytes and the type byte
//   2       1      type letter
//   3       L - 3  payload
//
//   "H"            payload 13..37: the 25-character description
//   "F"            payload 0: federal form number, 1: its copy number; starts
//                  a federal form copy
//   "S" "I" "B"    end of what the transfer reads
//   any other      a line record of the current form copy: payload 0-1 the
//                  federal line index, 2 its kind byte, 3 its flags, then the
//                  value (4 bytes for amounts, 2 for counts, 1 for single
//                  characters, width + 1 for texts)
//
// The whole useful part is read into memory and checked before the return
// in memory is touched, so a bad file changes nothing.
#pragma once
#include <cstdint>

constexpr const char* kFederalExtension = ".R93";

constexpr int kPrimeRecordRestMin = 1;    // bytes after the length: the type at least
constexpr int kPrimeRecordRestMax = 255;
constexpr int kPrimeHeaderLength = 41;    // shortest "H" record
constexpr int kPrimeDescriptionOffset = 13;  // in the payload
constexpr int kPrimeDescriptionWidth = 25;
constexpr int kPrimeCopyLength = 5;       // shortest "F" record
constexpr int kPrimeLineHead = 7;         // shortest line record: frame, index, kind, flags
constexpr int kPrimeFileMax = 1 << 20;    // bytes of a federal file held at most

struct PrimeRecord {
  uint8_t type;
  const uint8_t* payload;  // L - 3 bytes inside the buffer
  int payload_size;
};

// Walks records in a buffer.
struct PrimeCursor {
  const uint8_t* bytes;
  int size;
  int position;
  int stopped;  // 1 once an "S", "I" or "B" record ended the useful part
};

// The next record: 1 for a record, 0 at the end of the useful part (the
// buffer ends at a record boundary, or an "S", "I" or "B" record), -1 for a
// malformed record (length below 3 or above 257, or cut short).
int next_prime_record(PrimeCursor* cursor, PrimeRecord* record);

// The line record's fields; the caller has checked payload_size >= 4.
inline int prime_line_index(const PrimeRecord& r) { return r.payload[0] | (r.payload[1] << 8); }
inline const uint8_t* prime_value(const PrimeRecord& r) { return r.payload + 4; }
inline int prime_value_size(const PrimeRecord& r) { return r.payload_size - 4; }

// Checks every record of the useful part for the transfer into a return on
// main form main_form (1..3): the framing, the "H" and "F" records' lengths,
// each line record's head, and each value against what every table row that
// names it needs. 1 when the transfer can read it all; 0 when it is
// malformed. The federal program ends every file it writes with an "S",
// "I" or "B" record, so bytes that run out before one (an empty file, or
// one cut at a record's end) are malformed too: only part of a return.
int check_prime_bytes(const uint8_t* bytes, int size, int main_form);
