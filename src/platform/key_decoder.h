// Terminal input bytes to PC key codes: the escape sequences of xterm, tmux,
// screen and the Linux console, Alt as an ESC prefix, and UTF-8 text turned
// into code page 437. Pure: the caller owns the byte buffer and the timing.
#pragma once
#include <cstdint>

#include "platform/keys.h"

enum class DecodeStatus {
  kKey,       // a whole key: key and used are set
  kNeedMore,  // the bytes start a key that is not complete yet
  kInvalid,   // the first used bytes are no key the program can have; drop them
};

// The keys that have Shift, Ctrl and Alt forms.
enum class KeyBase : uint8_t {
  kNone,
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kTab, kBackTab,
};

// Modifier bits, as in the xterm parameter minus one.
constexpr int kModShift = 1;
constexpr int kModAlt = 2;
constexpr int kModCtrl = 4;

struct DecodedKey {
  DecodeStatus status;
  KeyCode key;     // with kKey
  int used;        // bytes taken, with kKey and kInvalid
  KeyBase base;    // the key without modifiers, when it has modified forms
  int modifiers;   // kMod* bits that the bytes carried
};

// Decodes the key at the start of bytes. no_more_input says that no further
// byte is coming soon (the escape delay ran out): an ESC alone is then the
// Esc key and an unfinished sequence is dropped instead of waited for.
DecodedKey decode_key(const uint8_t* bytes, int length, int no_more_input);

// The PC key code of a base key with modifiers. A combination whose PC code
// would collide with another key's code gives the plain key.
KeyCode modified_key(KeyBase base, int modifiers);
