// A named line of a form as the calculations and tools reach it: by its
// index (for LineFlags) and by its slot's offset in the form's data area
// (so the value can be read whichever definition is resident). The
// generated form_lines.h holds one for every named line.
#pragma once
#include <cstdint>

struct LineRef {
  uint8_t form;    // 1..18
  uint8_t index;   // line index in the form's definition
  int16_t offset;  // byte offset of the slot in one copy's data
  uint8_t kind;    // kind code (LineKind)
  uint8_t width;   // field width; text slots hold width + 1 bytes
};
