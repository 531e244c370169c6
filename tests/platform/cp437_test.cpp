/*
 * Checks the two directions of the code page 437 conversion against each other and against known
 * glyphs. Bytes go to UTF-8 text and back through utf8_to_cp437, which returns how many bytes it
 * used, or 0 for text it refuses. The distinctness test supports the round trip, since two bytes
 * sharing a glyph could not both come back.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Cp437, EveryGlyphRoundTrips) {
  // 0 and 255 are left out because both are drawn as a blank, the same text as byte 0x20.
  for (int ch = 1; ch < 255; ++ch) {
    const char* text = cp437_to_utf8(static_cast<uint8_t>(ch));
    int length = static_cast<int>(std::strlen(text));
    ASSERT_GE(length, 1) << ch;
    uint8_t back = 0;
    EXPECT_EQ(utf8_to_cp437(text, length, &back), length) << ch;
    EXPECT_EQ(back, ch);
  }
}

TEST(Cp437, GlyphsAreDistinct) {
  // Two bytes drawn with one glyph would make typed text ambiguous.
  for (int a = 1; a < 255; ++a)
    for (int b = a + 1; b < 255; ++b)
      ASSERT_STRNE(cp437_to_utf8(static_cast<uint8_t>(a)), cp437_to_utf8(static_cast<uint8_t>(b)))
          << a << " " << b;
}

TEST(Cp437, FixedGlyphs) {
  struct Case {
    uint8_t ch;
    const char* utf8;
  };
  const Case cases[] = {
      {0x00, " "},  {0xFF, " "},  {'A', "A"},   {0xC9, "╔"}, {0xBA, "║"}, {0xCD, "═"},
      {0xFB, "√"},  {0xB2, "▓"},  {0x1E, "▲"},  {0x1F, "▼"}, {0x10, "►"}, {0x01, "☺"},
      {0x7F, "⌂"},  {0x9E, "₧"},  {0xE1, "ß"},  {0xC4, "─"}, {0xDB, "█"},
  };
  for (const Case& c : cases) EXPECT_STREQ(cp437_to_utf8(c.ch), c.utf8) << int(c.ch);
}

TEST(Cp437, DecodesOnlyTheFirstCharacter) {
  uint8_t out = 0;
  // The sign takes three of the four bytes given, and the "x" stays for the next call.
  EXPECT_EQ(utf8_to_cp437("═x", 4, &out), 3);
  EXPECT_EQ(out, 0xCD);
  EXPECT_EQ(utf8_to_cp437("\x03", 1, &out), 1);
  EXPECT_EQ(out, 3);
  // C2 A0 is the no-break space. It decodes to 0xFF, although 0xFF itself is drawn as a plain
  // blank.
  EXPECT_EQ(utf8_to_cp437("\xC2\xA0", 2, &out), 2);
  EXPECT_EQ(out, 0xFF);
}

TEST(Cp437, RejectsTextWithoutACodePageForm) {
  const struct {
    const char* text;
    int length;
  } cases[] = {
      {"€", 3},                 // a real character the code page lacks
      {"😀", 4},                // outside the basic plane
      {"╔", 2},                 // cut short
      {"\x80", 1},              // stray continuation byte
      {"\xC3\x28", 2},          // bad continuation
      {"\xC0\xAF", 2},          // overlong '/'
      {"\xED\xA0\x80", 3},      // surrogate
      {"\xFF", 1},              // never valid in UTF-8
      {"", 0},
  };
  for (const auto& c : cases) {
    // A marker value shows that a refused text leaves the output byte untouched.
    uint8_t out = 0x55;
    EXPECT_EQ(utf8_to_cp437(c.text, c.length, &out), 0) << c.text;
    EXPECT_EQ(out, 0x55);
  }
}
