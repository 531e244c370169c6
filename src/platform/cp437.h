// Code page 437, the PC's character set, and its Unicode glyphs: what a
// terminal needs to show the screen's bytes and to turn typed text back
// into them.
#pragma once
#include <cstdint>

// The UTF-8 text of the glyph of a code page 437 byte. Bytes 1..31 and 127
// are the PC's picture glyphs; 0 and 255 are shown as a space.
const char* cp437_to_utf8(uint8_t ch);

// Decodes the character at the start of utf8 (length bytes available) into
// its code page 437 byte in *out. Returns the bytes consumed, or 0 when the
// text does not start with a whole, valid character that has a CP437 form.
int utf8_to_cp437(const char* utf8, int length, uint8_t* out);
