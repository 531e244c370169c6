// The decoder is a set of lookup tables over the sequence's final byte (and
// number, for the "CSI n ~" family) giving a base key plus modifiers, and
// one table from base key and modifiers to the PC scan code.
#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
// Longer sequences are not keys (and would only fill the caller's buffer).
constexpr int kMaxSequence = 32;

// Scan codes of each base key: plain, Shift, Ctrl, Alt. A 0 means the PC
// code of that combination is at or above 133, where it coincides with the
// Alt-letter codes, so the plain key is given instead.
struct BaseCodes {
  uint8_t plain;
  uint8_t shift;
  uint8_t ctrl;
  uint8_t alt;
};
constexpr BaseCodes kBaseCodes[] = {
    {0, 0, 0, 0},           // kNone
    {0x47, 0, 0x77, 0},     // kHome
    {0x48, 0, 0, 0},        // kUp
    {0x49, 0, 0x84, 0},     // kPgUp
    {0x4B, 0, 0x73, 0},     // kLeft
    {0x4D, 0, 0x74, 0},     // kRight
    {0x4F, 0, 0x75, 0},     // kEnd
    {0x50, 0, 0, 0},        // kDown
    {0x51, 0, 0x76, 0},     // kPgDn
    {0x52, 0, 0, 0},        // kIns
    {0x53, 0, 0, 0},        // kDel
    {0x3B, 0x54, 0x5E, 0x68},  // kF1
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},  // kF10
    {0x85, 0, 0, 0},        // kF11
    {0x86, 0, 0, 0},        // kF12
    {0, 0x0F, 0, 0},        // kTab: plain is the ASCII 9
    {0x0F, 0, 0, 0},        // kBackTab
};
static_assert(sizeof kBaseCodes / sizeof kBaseCodes[0] ==
              static_cast<int>(KeyBase::kBackTab) + 1);

// What a sequence's final byte (or number) stands for: a base key with the
// modifiers the sequence itself implies, or an ordinary character.
struct SequenceKey {
  int code;  // final byte, or the number of a "CSI n ~" sequence
  KeyBase base;
  uint8_t ascii;
  uint8_t modifiers;
};

// CSI [1;m] X
constexpr SequenceKey kCsiFinals[] = {
    {'A', KeyBase::kUp, 0, 0},     {'B', KeyBase::kDown, 0, 0},
    {'C', KeyBase::kRight, 0, 0},  {'D', KeyBase::kLeft, 0, 0},
    {'H', KeyBase::kHome, 0, 0},   {'F', KeyBase::kEnd, 0, 0},
    {'P', KeyBase::kF1, 0, 0},     {'Q', KeyBase::kF2, 0, 0},
    {'R', KeyBase::kF3, 0, 0},     {'S', KeyBase::kF4, 0, 0},
    {'Z', KeyBase::kBackTab, 0, 0},
    // rxvt: shifted cursor keys
    {'a', KeyBase::kUp, 0, kModShift},    {'b', KeyBase::kDown, 0, kModShift},
    {'c', KeyBase::kRight, 0, kModShift}, {'d', KeyBase::kLeft, 0, kModShift},
};

// CSI n [;m] ~  (and rxvt's ^ $ @ finals for Ctrl, Shift, Ctrl-Shift)
constexpr SequenceKey kTildeNumbers[] = {
    {1, KeyBase::kHome, 0, 0},  {2, KeyBase::kIns, 0, 0},   {3, KeyBase::kDel, 0, 0},
    {4, KeyBase::kEnd, 0, 0},   {5, KeyBase::kPgUp, 0, 0},  {6, KeyBase::kPgDn, 0, 0},
    {7, KeyBase::kHome, 0, 0},  {8, KeyBase::kEnd, 0, 0},
    {11, KeyBase::kF1, 0, 0},   {12, KeyBase::kF2, 0, 0},   {13, KeyBase::kF3, 0, 0},
    {14, KeyBase::kF4, 0, 0},   {15, KeyBase::kF5, 0, 0},   {17, KeyBase::kF6, 0, 0},
    {18, KeyBase::kF7, 0, 0},   {19, KeyBase::kF8, 0, 0},   {20, KeyBase::kF9, 0, 0},
    {21, KeyBase::kF10, 0, 0},  {23, KeyBase::kF11, 0, 0},  {24, KeyBase::kF12, 0, 0},
};
constexpr SequenceKey kTildeFinals[] = {
    {'~', KeyBase::kNone, 0, 0},
    {'^', KeyBase::kNone, 0, kModCtrl},
    {'$', KeyBase::kNone, 0, kModShift},
    {'@', KeyBase::kNone, 0, kModCtrl | kModShift},
};

// Linux console: CSI [ A..E
constexpr SequenceKey kLinuxFinals[] = {
    {'A', KeyBase::kF1, 0, 0}, {'B', KeyBase::kF2, 0, 0}, {'C', KeyBase::kF3, 0, 0},
    {'D', KeyBase::kF4, 0, 0}, {'E', KeyBase::kF5, 0, 0},
};

// SS3 X: cursor keys in application mode, F1-F4, the keypad in
// application mode, rxvt's Ctrl-cursor keys.
constexpr SequenceKey kSs3Finals[] = {
    {'A', KeyBase::kUp, 0, 0},     {'B', KeyBase::kDown, 0, 0},
    {'C', KeyBase::kRight, 0, 0},  {'D', KeyBase::kLeft, 0, 0},
    {'H', KeyBase::kHome, 0, 0},   {'F', KeyBase::kEnd, 0, 0},
    {'P', KeyBase::kF1, 0, 0},     {'Q', KeyBase::kF2, 0, 0},
    {'R', KeyBase::kF3, 0, 0},     {'S', KeyBase::kF4, 0, 0},
    {'a', KeyBase::kUp, 0, kModCtrl},    {'b', KeyBase::kDown, 0, kModCtrl},
    {'c', KeyBase::kRight, 0, kModCtrl}, {'d', KeyBase::kLeft, 0, kModCtrl},
    {'M', KeyBase::kNone, '\r', 0}, {'X', KeyBase::kNone, '=', 0},
    {'j', KeyBase::kNone, '*', 0},  {'k', KeyBase::kNone, '+', 0},
    {'l', KeyBase::kNone, ',', 0},  {'m', KeyBase::kNone, '-', 0},
    {'n', KeyBase::kNone, '.', 0},  {'o', KeyBase::kNone, '/', 0},
    {'p', KeyBase::kNone, '0', 0},  {'q', KeyBase::kNone, '1', 0},
    {'r', KeyBase::kNone, '2', 0},  {'s', KeyBase::kNone, '3', 0},
    {'t', KeyBase::kNone, '4', 0},  {'u', KeyBase::kNone, '5', 0},
    {'v', KeyBase::kNone, '6', 0},  {'w', KeyBase::kNone, '7', 0},
    {'x', KeyBase::kNone, '8', 0},  {'y', KeyBase::kNone, '9', 0},
};

template <int N>
const SequenceKey* find_entry(const SequenceKey (&table)[N], int code) {
  for (const SequenceKey& entry : table)
    if (entry.code == code) return &entry;
  return nullptr;
}

DecodedKey key_result(KeyCode key, int used) {
  return DecodedKey{DecodeStatus::kKey, key, used, KeyBase::kNone, 0};
}

DecodedKey base_result(KeyBase base, int modifiers, int used) {
  return DecodedKey{DecodeStatus::kKey, modified_key(base, modifiers), used, base, modifiers};
}

DecodedKey entry_result(const SequenceKey& entry, int modifiers, int used) {
  if (entry.base == KeyBase::kNone) return key_result(entry.ascii, used);
  return base_result(entry.base, modifiers | entry.modifiers, used);
}

DecodedKey invalid(int used) {
  return DecodedKey{DecodeStatus::kInvalid, 0, used, KeyBase::kNone, 0};
}

DecodedKey need_more() { return DecodedKey{DecodeStatus::kNeedMore, 0, 0, KeyBase::kNone, 0}; }

// The xterm modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
int modifiers_from_parameter(int parameter) {
  if (parameter < 1 || parameter > 16) return 0;
  int bits = parameter - 1;
  return (bits & 7) | ((bits & 8) ? kModAlt : 0);
}

// ESC [ ... : the Linux console's function keys, or a control sequence.
DecodedKey decode_csi(const uint8_t* bytes, int length, int no_more_input) {
  if (length >= 3 && bytes[2] == '[') {
    if (length < 4) return no_more_input ? invalid(length) : need_more();
    uint8_t final = bytes[3];
    if (final < 0x40 || final > 0x7E) return invalid(3);
    const SequenceKey* entry = find_entry(kLinuxFinals, final);
    return entry ? entry_result(*entry, 0, 4) : invalid(4);
  }
  int parameters[2] = {-1, -1};
  int count = 0;       // parameters seen so far, the current one included
  int unusual = 0;     // private markers, sub-parameters, intermediates
  for (int i = 2; i < length; ++i) {
    uint8_t b = bytes[i];
    if (i >= kMaxSequence) return invalid(i);
    if (b >= '0' && b <= '9') {
      if (count == 0) count = 1;
      if (count <= 2) {
        int& p = parameters[count - 1];
        if (p < 0) p = 0;
        if (p < 10000) p = p * 10 + (b - '0');
      }
    } else if (b == ';') {
      if (count == 0) count = 1;
      ++count;
    } else if (b >= 0x3A && b <= 0x3F) {
      unusual = 1;
    } else if (b >= 0x20 && b <= 0x2F) {
      unusual = 1;
    } else if (b >= 0x40 && b <= 0x7E) {
      int used = i + 1;
      if (unusual || count > 2) return invalid(used);
      int modifiers = modifiers_from_parameter(parameters[1]);
      if (const SequenceKey* final_entry = find_entry(kTildeFinals, b)) {
        const SequenceKey* entry = find_entry(kTildeNumbers, parameters[0]);
        if (entry == nullptr) return invalid(used);
        return entry_result(*entry, modifiers | final_entry->modifiers, used);
      }
      const SequenceKey* entry = find_entry(kCsiFinals, b);
      return entry ? entry_result(*entry, modifiers, used) : invalid(used);
    } else {
      // A control byte breaks the sequence off; it is decoded on its own.
      return invalid(i);
    }
  }
  return no_more_input ? invalid(length) : need_more();
}

KeyCode alt_key(uint8_t b) {
  if (b == '-') return kKeyAltMinus;
  if (b == '=') return kKeyAltEquals;
  if (b >= '0' && b <= '9') return alt_digit_key(static_cast<char>(b));
  return alt_letter_key(static_cast<char>(b));
}

// ESC O ... : SS3 keys; ESC O alone is Alt-O.
DecodedKey decode_ss3(const uint8_t* bytes, int length, int no_more_input) {
  const DecodedKey alt_o =
      DecodedKey{DecodeStatus::kKey, alt_letter_key('O'), 2, KeyBase::kNone, kModAlt};
  int i = 2;
  int parameter = -1;
  while (i < length && bytes[i] >= '0' && bytes[i] <= '9' && i < 4) {
    parameter = (parameter < 0 ? 0 : parameter * 10) + (bytes[i] - '0');
    ++i;
  }
  if (i >= length) return no_more_input ? alt_o : need_more();
  const SequenceKey* entry = find_entry(kSs3Finals, bytes[i]);
  if (entry == nullptr) return alt_o;
  return entry_result(*entry, modifiers_from_parameter(parameter), i + 1);
}

DecodedKey decode_escape(const uint8_t* bytes, int length, int no_more_input) {
  if (length < 2) return no_more_input ? key_result(kKeyEsc, 1) : need_more();
  uint8_t next = bytes[1];
  if (next == '[') return decode_csi(bytes, length, no_more_input);
  if (next == 'O') return decode_ss3(bytes, length, no_more_input);
  // Terminals without a back-tab sequence send ESC Tab for it.
  if (next == '\t') return base_result(KeyBase::kBackTab, 0, 2);
  KeyCode alt = alt_key(next);
  if (alt != 0) return DecodedKey{DecodeStatus::kKey, alt, 2, KeyBase::kNone, kModAlt};
  return key_result(kKeyEsc, 1);
}

int utf8_sequence_length(uint8_t lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

DecodedKey decode_text(const uint8_t* bytes, int length, int no_more_input) {
  int need = utf8_sequence_length(bytes[0]);
  if (need == 0) return invalid(1);
  for (int i = 1; i < need && i < length; ++i)
    if ((bytes[i] & 0xC0) != 0x80) return invalid(i);
  if (length < need) return no_more_input ? invalid(length) : need_more();
  uint8_t ch = 0;
  if (utf8_to_cp437(reinterpret_cast<const char*>(bytes), need, &ch) == 0) return invalid(need);
  return key_result(ch, need);
}

}  // namespace

KeyCode modified_key(KeyBase base, int modifiers) {
  const BaseCodes& codes = kBaseCodes[static_cast<int>(base)];
  uint8_t scan = codes.plain;
  if (modifiers & kModAlt) {
    if (codes.alt) scan = codes.alt;
  } else if (modifiers & kModCtrl) {
    if (codes.ctrl) scan = codes.ctrl;
  } else if (modifiers & kModShift) {
    if (codes.shift) scan = codes.shift;
  }
  if (scan == 0) return base == KeyBase::kTab ? kKeyTab : 0;
  return extended_key(scan);
}

DecodedKey decode_key(const uint8_t* bytes, int length, int no_more_input) {
  if (bytes == nullptr || length <= 0) return need_more();
  uint8_t b = bytes[0];
  if (b == kEsc) return decode_escape(bytes, length, no_more_input);
  if (b >= 0x80) return decode_text(bytes, length, no_more_input);
  switch (b) {
    case 0x00: return invalid(1);  // Ctrl-Space: no key of its own on the PC
    case 0x7F:
    case 0x08: return key_result(kKeyBackspace, 1);
    case '\t': return base_result(KeyBase::kTab, 0, 1);
    default: return key_result(b, 1);
  }
}
