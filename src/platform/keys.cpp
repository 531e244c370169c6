// Scan-code tables for the Alt combinations.
#include "platform/keys.h"

namespace {
// Scan codes of the letters A..Z on a US keyboard.
constexpr uint8_t kLetterScan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
}  // namespace

KeyCode alt_letter_key(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return extended_key(kLetterScan[letter - 'A']);
}

KeyCode alt_digit_key(char digit) {
  if (digit < '0' || digit > '9') return 0;
  int scan = digit == '0' ? 0x81 : 0x78 + (digit - '1');
  return extended_key(scan);
}
