// Bytes of an open DOS file taken one at a time through a small buffer, for
// the readers of the item formats (definitions, help texts).
#pragma once
#include <cstdint>

#include "platform/dosfs.h"

struct ByteReader {
  DosFile* file;
  uint8_t buffer[512];
  int length;    // bytes in the buffer
  int position;  // the next one to hand out
};

// The next byte of the file; 0 at its end (or when a read fails).
inline int read_byte(ByteReader* reader, uint8_t* byte) {
  if (reader->position == reader->length) {
    int got = dos_read(reader->file, reader->buffer, static_cast<int>(sizeof reader->buffer));
    reader->position = 0;
    reader->length = got > 0 ? got : 0;
    if (reader->length == 0) return 0;
  }
  *byte = reader->buffer[reader->position++];
  return 1;
}
