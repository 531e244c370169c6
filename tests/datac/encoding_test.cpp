// The screen text encoder: dictionary words, run-length escapes, the bytes
// that must be escaped, and agreement with the program's own expansion.
#include <gtest/gtest.h>

#include <cstring>

#include "datac_fixture.h"
#include "platform/screen_words.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "ui/menus.h"

namespace {

// With words set to 1 the encoder may use the dictionary; with 0, as for menu items, it only
// shortens runs and escapes special bytes.
struct EncodeCase {
  const char* name;
  std::string text;
  int words;
  std::string expected;
};

// An escape is 242, a count and the character. It takes three bytes, so three dots gain nothing
// and stay plain, while eight dots shrink to three bytes. A count stops at 254, because 255 ends a
// text: 300 dashes become 254 and 46. A single character that would be read as a code is escaped
// with the count 1.
TEST(Encoding, PacksWordsRunsAndEscapes) {
  const EncodeCase cases[] = {
      {"short word", "tax", 1, bytes({157})},
      {"long word takes the prefix", "Schedule A", 1, bytes({175, 2, ' ', 'A'})},
      {"words inside a sentence", "the tax", 1, bytes({147, ' ', 157})},
      {"dot leader", "Wages........1", 1, bytes({'W', 'a', 'g', 137, 242, 8, '.', '1'})},
      {"three dots stay plain", "...", 1, "..."},
      {"run longer than one count", std::string(300, '-'), 1, bytes({242, 254, '-', 242, 46, '-'})},
      {"dictionary code character", bytes({0x82}), 1, bytes({242, 1, 0x82})},
      {"word prefix character", bytes({175}), 1, bytes({242, 1, 175})},
      {"run escape character", bytes({242}), 1, bytes({242, 1, 242})},
      {"box characters are plain", bytes({0xC9, 0xCD, 0xBB}), 1, bytes({0xC9, 0xCD, 0xBB})},
      {"menu item keeps its words", "1  Tax return", 0, "1  Tax return"},
      {"menu item still gets runs", "Q  Quit.....", 0, bytes({'Q', ' ', ' ', 'Q', 'u', 'i', 't', 242, 5, '.'})},
  };
  for (const EncodeCase& c : cases) {
    std::string encoded;
    ASSERT_TRUE(encode_screen_text(c.text, c.words, &encoded)) << c.name;
    EXPECT_EQ(encoded, c.expected) << c.name;
  }
}

TEST(Encoding, RefusesBytesThatEndATextInTheFile) {
  std::string encoded;
  EXPECT_FALSE(encode_screen_text(bytes({'a', 0xFF}), 1, &encoded));
  // The explicit length keeps the zero byte and the b after it; a plain literal would end at the
  // zero.
  EXPECT_FALSE(encode_screen_text(std::string("a\0b", 3), 1, &encoded));
}

TEST(Encoding, EveryStorableTextExpandsBackToItself) {
  // Holds each byte from 1 to 254, the codes of words, prefix and escape among them. Bytes 0 and
  // 255 are left out because the encoder refuses them.
  std::string all;
  for (int c = 1; c <= 254; ++c) all += static_cast<char>(c);
  const std::string texts[] = {all, "Enter the total amount of line 5 from Form IT-201", "aaaa....bbbb",
                               "\xCD\xCD\x10* here", "If not, enter 0 on line 9"};
  for (const std::string& text : texts) {
    // The expansion is not told whether words were packed, so both encodings must read back
    // through the same call.
    for (int words = 0; words <= 1; ++words) {
      std::string encoded;
      ASSERT_TRUE(encode_screen_text(text, words, &encoded));
      EXPECT_EQ(expand_screen_text(encoded), text);
      EXPECT_EQ(encoded.find('\0'), std::string::npos);
      EXPECT_EQ(encoded.find('\xFF'), std::string::npos);
    }
  }
}

// The compiler carries its own copies of tables that the program fixes; they
// must not drift apart. The words it packs are the words the drawing shows.
TEST(Encoding, TablesAgreeWithTheProgram) {
  for (int code = 1; code <= 174; ++code) {
    // The codes 45 to 126 hold no words to compare.
    if (code > 44 && code < 127) continue;
    // Checked first because two empty strings would also agree in the comparison below.
    EXPECT_STRNE(dictionary_word(code), "") << code;
    EXPECT_STREQ(dictionary_word(code), expand_word(code)) << code;
  }
  for (int form = 0; form < kFormCount; ++form) {
    EXPECT_EQ(kDatacDataSizes[form], kFormDataSizes[form]) << form;
    EXPECT_EQ(has_fixed_layout(form), is_fixed_layout(form)) << form;
  }
}

TEST(Encoding, SourceCharactersMapToThePcSet) {
  // The second value is the number of source bytes consumed, and 0 means refused. "╔" takes three
  // bytes of UTF-8 and becomes the single byte 0xC9. For a refused character the output byte is
  // not checked.
  struct Case {
    std::string utf8;
    int used;
    uint8_t pc;
  } cases[] = {{"A", 1, 'A'}, {"╔", 3, 0xC9}, {"é", 2, 0x82}, {"►", 3, 0x10}, {"\t", 0, 0},
               {"\xC2\xA0", 0, 0} /* no-break space is byte 255 */, {"€", 0, 0}};
  for (const Case& c : cases) {
    uint8_t pc = 0;
    EXPECT_EQ(source_char_to_pc(c.utf8, 0, &pc), c.used) << c.utf8;
    if (c.used) {
      EXPECT_EQ(pc, c.pc) << c.utf8;
    }
  }
}

}  // namespace
