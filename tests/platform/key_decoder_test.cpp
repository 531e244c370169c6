#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const uint8_t* bytes_of(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Decodes a whole input as the driver does: an unfinished sequence at the
// end is decoded again as if the escape delay had run out.
std::vector<KeyCode> decode_all(const std::string& input) {
  std::vector<KeyCode> keys;
  size_t at = 0;
  while (at < input.size()) {
    const uint8_t* p = bytes_of(input) + at;
    int left = static_cast<int>(input.size() - at);
    DecodedKey d = decode_key(p, left, 0);
    if (d.status == DecodeStatus::kNeedMore) d = decode_key(p, left, 1);
    EXPECT_NE(d.status, DecodeStatus::kNeedMore);
    EXPECT_GT(d.used, 0);
    EXPECT_LE(d.used, left);
    if (d.used <= 0 || d.used > left) break;
    if (d.status == DecodeStatus::kKey) keys.push_back(d.key);
    at += d.used;
  }
  return keys;
}

struct KeyCase {
  const char* bytes;
  KeyCode key;
};

// One key each, as the terminals send them.
const KeyCase kSingleKeys[] = {
    // cursor keys, normal and application mode
    {"\033[A", kKeyUp}, {"\033[B", kKeyDown}, {"\033[C", kKeyRight}, {"\033[D", kKeyLeft},
    {"\033OA", kKeyUp}, {"\033OD", kKeyLeft}, {"\033[H", kKeyHome}, {"\033[F", kKeyEnd},
    {"\033OH", kKeyHome}, {"\033OF", kKeyEnd},
    // the editing block: xterm, and the Linux console, rxvt and screen
    {"\033[1~", kKeyHome}, {"\033[2~", kKeyIns}, {"\033[3~", kKeyDel}, {"\033[4~", kKeyEnd},
    {"\033[5~", kKeyPgUp}, {"\033[6~", kKeyPgDn}, {"\033[7~", kKeyHome}, {"\033[8~", kKeyEnd},
    // function keys
    {"\033OP", kKeyF1}, {"\033OQ", kKeyF2}, {"\033OR", kKeyF3}, {"\033OS", kKeyF4},
    {"\033[11~", kKeyF1}, {"\033[15~", kKeyF5}, {"\033[17~", kKeyF6}, {"\033[21~", kKeyF10},
    {"\033[23~", kKeyF11}, {"\033[24~", kKeyF12},
    {"\033[[A", kKeyF1}, {"\033[[B", kKeyF2}, {"\033[[E", kKeyF5},
    // Shift-Tab
    {"\033[Z", kKeyShiftTab}, {"\033\t", kKeyShiftTab},
    // Ctrl-End in its several spellings
    {"\033[1;5F", kKeyCtrlEnd}, {"\033[4;5~", kKeyCtrlEnd}, {"\033[8;5~", kKeyCtrlEnd},
    {"\033[8^", kKeyCtrlEnd}, {"\033[1;6F", kKeyCtrlEnd}, {"\033O5F", kKeyCtrlEnd},
    // other modified keys with PC codes of their own
    {"\033[1;2P", extended_key(0x54)}, {"\033[15;5~", extended_key(0x62)},
    {"\033[1;3P", kKeyAltF1}, {"\033[21;3~", extended_key(0x71)},
    {"\033[1;5H", extended_key(0x77)}, {"\033[5;5~", extended_key(0x84)},
    {"\033[6;5~", extended_key(0x76)}, {"\033[1;5D", extended_key(0x73)},
    {"\033[1;5C", extended_key(0x74)},
    // combinations whose PC codes would read as Alt letters: the plain key
    {"\033[1;5A", kKeyUp}, {"\033[1;3B", kKeyDown}, {"\033[23;2~", kKeyF11},
    {"\033[24;5~", kKeyF12}, {"\033[3;5~", kKeyDel}, {"\033[1;3F", kKeyEnd},
    {"\033[1;2A", kKeyUp},
    // Alt as an ESC prefix
    {"\033q", 138}, {"\033Q", 138}, {"\033r", 141}, {"\033t", 142}, {"\033a", 152},
    {"\033s", 153}, {"\033d", 154}, {"\033f", 155}, {"\033k", 159}, {"\033c", 168},
    {"\0331", extended_key(0x78)}, {"\0330", extended_key(0x81)},
    {"\033-", kKeyAltMinus}, {"\033=", kKeyAltEquals},
    // ordinary keys
    {"\r", kKeyEnter}, {"\x7f", kKeyBackspace}, {"\x08", kKeyBackspace}, {"\t", kKeyTab},
    {"a", 'a'}, {"Z", 'Z'}, {" ", kKeySpace}, {"\x03", 3}, {"~", '~'},
    // the application keypad
    {"\033OM", kKeyEnter}, {"\033Op", '0'}, {"\033Oy", '9'}, {"\033Ok", '+'},
    // text in code page 437
    {"é", 0x82}, {"½", 0xAB}, {"£", 0x9C}, {"ñ", 0xA4},
};

TEST(KeyDecoder, DecodesEachTerminalSequence) {
  for (const KeyCase& c : kSingleKeys) {
    std::string s = c.bytes;
    DecodedKey d = decode_key(bytes_of(s), static_cast<int>(s.size()), 0);
    EXPECT_EQ(d.status, DecodeStatus::kKey) << testing::PrintToString(s);
    EXPECT_EQ(d.key, c.key) << testing::PrintToString(s);
    EXPECT_EQ(d.used, static_cast<int>(s.size())) << testing::PrintToString(s);
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
  // Over a slow link any sequence may arrive in pieces.
  for (const KeyCase& c : kSingleKeys) {
    std::string s = c.bytes;
    for (size_t cut = 1; cut < s.size(); ++cut) {
      std::string head = s.substr(0, cut);
      DecodedKey d = decode_key(bytes_of(head), static_cast<int>(cut), 0);
      EXPECT_EQ(d.status, DecodeStatus::kNeedMore) << testing::PrintToString(head);
    }
  }
}

TEST(KeyDecoder, StreamsOfKeys) {
  const struct {
    std::string input;
    std::vector<KeyCode> keys;
  } cases[] = {
      {"\033", {kKeyEsc}},                          // lone Esc after the delay
      {"\033\033", {kKeyEsc, kKeyEsc}},
      {"\033\033[A", {kKeyEsc, kKeyUp}},
      {"\033O", {alt_letter_key('O')}},             // Alt-O, not an unfinished SS3
      {"\033Oz", {alt_letter_key('O'), 'z'}},
      {"\033\r", {kKeyEsc, kKeyEnter}},
      {"ab\033[Ac", {'a', 'b', kKeyUp, 'c'}},
      {"\033[A\033[B\033OP", {kKeyUp, kKeyDown, kKeyF1}},
      {"1\xc2\xbd", {'1', 0xAB}},
      // what is no key is dropped and the rest still decodes
      {"\033[Ix", {'x'}},                           // focus report
      {"\033[?1;2c", {}},                           // device attributes answer
      {"\033[>0;95;0c" "q", {'q'}},
      {"\033[99~", {}},
      {"\033[1;5E", {}},                            // keypad 5
      {"\033[1:5A", {}},                            // sub-parameters
      {"\033[1", {}},                               // cut off for good
      {"\033[", {}},
      {"\033[\x03", {3}},                           // a control byte breaks it off
      {"\033[[", {}},
      {"\033[[Z", {}},
      {"\0a"s, {'a'}},                             // Ctrl-Space
      {"\xc3", {}},                                 // half a character
      {"\xc3x", {'x'}},
      {"\x80\xbfy", {'y'}},
      {"€!", {'!'}},                                // no code page form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode_all(c.input), c.keys) << testing::PrintToString(c.input);
  }
}

TEST(KeyDecoder, AnOverlongSequenceIsCutOff) {
  std::string s = "\033[" + std::string(100, '1');
  DecodedKey d = decode_key(bytes_of(s), static_cast<int>(s.size()), 0);
  EXPECT_EQ(d.status, DecodeStatus::kInvalid);
  EXPECT_GT(d.used, 0);
  EXPECT_LE(d.used, 32);
}

TEST(KeyDecoder, AnyInputIsConsumedWithinItsBounds) {
  // Line noise made of the bytes that sequences are built from.
  const uint8_t alphabet[] = {0x1B, '[', 'O', ';', '1', '5', '~', 'A', 'F', '?', ':',
                              0xC3, 0xE2, 0x95, 0x80, 0xF0, 0x00, 0x7F, '\t', 'q'};
  std::mt19937 random(93);
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    int length = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) s += static_cast<char>(alphabet[random() % sizeof alphabet]);
    decode_all(s);  // checks that every step consumes 1..left bytes
    if (HasFailure()) {
      ADD_FAILURE() << testing::PrintToString(s);
      return;
    }
  }
}

TEST(KeyDecoder, ReportsTheBaseKeyForLaterModifiers) {
  // The Linux console sends plain bytes for Ctrl-End and Shift-Tab; the
  // driver adds the modifiers it reads from the console.
  const struct {
    const char* bytes;
    KeyBase base;
    int modifiers;
    KeyCode with_ctrl;
    KeyCode with_shift;
  } cases[] = {
      {"\033[4~", KeyBase::kEnd, 0, kKeyCtrlEnd, kKeyEnd},
      {"\t", KeyBase::kTab, 0, kKeyTab, kKeyShiftTab},
      {"\033[[A", KeyBase::kF1, 0, extended_key(0x5E), extended_key(0x54)},
      {"\033[1;5F", KeyBase::kEnd, kModCtrl, kKeyCtrlEnd, kKeyEnd},
  };
  for (const auto& c : cases) {
    std::string s = c.bytes;
    DecodedKey d = decode_key(bytes_of(s), static_cast<int>(s.size()), 0);
    ASSERT_EQ(d.status, DecodeStatus::kKey) << testing::PrintToString(s);
    EXPECT_EQ(d.base, c.base);
    EXPECT_EQ(d.modifiers, c.modifiers);
    EXPECT_EQ(modified_key(d.base, kModCtrl), c.with_ctrl);
    EXPECT_EQ(modified_key(d.base, kModShift), c.with_shift);
  }
  std::string text = "x";
  EXPECT_EQ(decode_key(bytes_of(text), 1, 0).base, KeyBase::kNone);
}

}  // namespace
