// Key codes as the program sees them: an ordinary key is its ASCII code; an
// extended key is its PC BIOS scan code plus 122 when the scan code is below
// 133, else the scan code itself. Every console driver delivers these.
#pragma once
#include <cstdint>

using KeyCode = uint16_t;

constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyTab = 9;
constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyEsc = 27;
constexpr KeyCode kKeySpace = 32;

constexpr KeyCode extended_key(int scan) {
  return static_cast<KeyCode>(scan < 133 ? scan + 122 : scan);
}

constexpr KeyCode kKeyF1 = extended_key(0x3B);   // 181
constexpr KeyCode kKeyF2 = extended_key(0x3C);
constexpr KeyCode kKeyF3 = extended_key(0x3D);
constexpr KeyCode kKeyF4 = extended_key(0x3E);
constexpr KeyCode kKeyF5 = extended_key(0x3F);
constexpr KeyCode kKeyF6 = extended_key(0x40);
constexpr KeyCode kKeyF7 = extended_key(0x41);
constexpr KeyCode kKeyF8 = extended_key(0x42);
constexpr KeyCode kKeyF9 = extended_key(0x43);
constexpr KeyCode kKeyF10 = extended_key(0x44);  // 190
constexpr KeyCode kKeyF11 = extended_key(0x85);  // 133
constexpr KeyCode kKeyF12 = extended_key(0x86);  // 134
constexpr KeyCode kKeyShiftTab = extended_key(0x0F);  // 137
constexpr KeyCode kKeyHome = extended_key(0x47);  // 193
constexpr KeyCode kKeyUp = extended_key(0x48);    // 194
constexpr KeyCode kKeyPgUp = extended_key(0x49);  // 195
constexpr KeyCode kKeyLeft = extended_key(0x4B);  // 197
constexpr KeyCode kKeyRight = extended_key(0x4D); // 199
constexpr KeyCode kKeyEnd = extended_key(0x4F);   // 201
constexpr KeyCode kKeyDown = extended_key(0x50);  // 202
constexpr KeyCode kKeyPgDn = extended_key(0x51);  // 203
constexpr KeyCode kKeyIns = extended_key(0x52);   // 204
constexpr KeyCode kKeyDel = extended_key(0x53);   // 205
constexpr KeyCode kKeyCtrlEnd = extended_key(0x75);  // 239
constexpr KeyCode kKeyAltF1 = extended_key(0x68);    // 226
constexpr KeyCode kKeyAltMinus = extended_key(0x82); // 252
constexpr KeyCode kKeyAltEquals = extended_key(0x83);// 253

// Alt with a letter: the letter's scan code (US layout). 0 for a non-letter.
KeyCode alt_letter_key(char letter);
// Alt with a digit '0'..'9': scan codes 0x78 ('1') to 0x81 ('0').
KeyCode alt_digit_key(char digit);
