// Screen text of the data files: source characters to PC bytes and the
// encoder that packs a record's text with dictionary
// codes and the run-length escape (and its inverse, for checking).
#include <cstring>

#include "datac/datac.h"
#include "platform/cp437.h"
#include "platform/screen_words.h"

namespace {

constexpr uint8_t kRunEscape = kTextRunEscape;
constexpr uint8_t kWordPrefix = kTextWordPrefix;
constexpr int kFirstHighCode = kFirstHighWord;
constexpr int kLastHighCode = kLastHighWord;
constexpr int kLastLowCode = kLastLowWord;
constexpr int kMaxRun = 254;  // a count of 255 would end the text in the file
constexpr uint8_t kFirstPrintCommand = 220;
constexpr uint8_t kPrintNoOp = 255;

// Bytes the drawing would take for something other than the character:
// dictionary codes, the word prefix and the run escape.
bool needs_escape(uint8_t c) {
  return (c >= kFirstHighCode && c <= kWordPrefix) || c == kRunEscape;
}

enum Step : uint8_t { kLiteral, kRun, kWord };

struct Choice {
  int cost;
  uint8_t step;
  int length;  // characters covered
  int code;    // kWord
};

}  // namespace

const uint16_t kDatacDataSizes[kFormCount] = {0,   1248, 1248, 1248, 332, 128, 152,
                                              46,  512,  154,  338,  356, 284, 272,
                                              28,  54,   28,   1662, 2556};

int has_fixed_layout(int form) {
  switch (form) {
    case 1: case 2: case 3: case 6: case 8: case 11: case 17: return 1;
    default: return 0;
  }
}

int source_char_to_pc(const std::string& text, size_t i, uint8_t* out) {
  if (i >= text.size()) return 0;
  uint8_t lead = static_cast<uint8_t>(text[i]);
  // Control characters (a tab above all) would break the column count.
  if (lead < 0x20 || lead == 0x7F) return 0;
  uint8_t pc = 0;
  int used = utf8_to_cp437(text.data() + i, static_cast<int>(text.size() - i), &pc);
  // Byte 255 ends a text or label in the file, so no record can hold it.
  if (used == 0 || pc == 0 || pc == 0xFF) return 0;
  *out = pc;
  return used;
}

namespace {

// The two encodings share the dictionary and differ in their escapes: a
// screen record writes a run as 242, count, character and escapes the bytes
// that the drawing would take for codes; a print file writes a run as 242,
// character, count - 1 and has no plain form for the bytes 127..175 and
// 220..255 but the run of one.
struct TextFormat {
  bool print;
};

bool print_needs_escape(uint8_t c) { return (c >= kFirstHighCode && c <= kWordPrefix) || c >= kFirstPrintCommand; }

// A print file run may not start a "//" pair (the character '/'), nor end
// with a count byte that reads as '/' or as a command where a reader steps
// over the bytes one by one.
bool print_run_allowed(uint8_t c, int length) {
  return c != '/' && length - 1 != '/' && length - 1 < kFirstHighCode;
}

int encode_text(const std::string& pc, int words, TextFormat format, std::string* out) {
  const int n = static_cast<int>(pc.size());
  std::vector<Choice> best(static_cast<size_t>(n) + 1, Choice{0, kLiteral, 0, 0});
  for (int i = n - 1; i >= 0; --i) {
    uint8_t c = static_cast<uint8_t>(pc[static_cast<size_t>(i)]);
    if (c == 0 || c == 0xFF) return 0;
    bool escaped = format.print ? print_needs_escape(c) : needs_escape(c);
    Choice choice{(escaped ? 3 : 1) + best[static_cast<size_t>(i) + 1].cost, kLiteral, 1, 0};
    int same = 1;
    while (i + same < n && same < kMaxRun && static_cast<uint8_t>(pc[static_cast<size_t>(i + same)]) == c)
      ++same;
    // Longest runs first, so that of equal encodings the one with the fewest
    // escapes wins.
    for (int length = same; length >= 2; --length) {
      if (format.print && !print_run_allowed(c, length)) continue;
      int cost = 3 + best[static_cast<size_t>(i + length)].cost;
      if (cost < choice.cost) choice = Choice{cost, kRun, length, 0};
    }
    if (words) {
      for (int code = 1; code <= kLastHighCode; ++code) {
        const char* word = dictionary_word(code);
        int length = static_cast<int>(std::strlen(word));
        if (length == 0 || i + length > n || pc.compare(static_cast<size_t>(i), static_cast<size_t>(length), word) != 0)
          continue;
        int cost = (code <= kLastLowCode ? 2 : 1) + best[static_cast<size_t>(i + length)].cost;
        if (cost < choice.cost) choice = Choice{cost, kWord, length, code};
      }
    }
    best[static_cast<size_t>(i)] = choice;
  }
  std::string encoded;
  for (int i = 0; i < n;) {
    const Choice& choice = best[static_cast<size_t>(i)];
    uint8_t c = static_cast<uint8_t>(pc[static_cast<size_t>(i)]);
    bool escaped = format.print ? print_needs_escape(c) : needs_escape(c);
    if (choice.step == kRun || (choice.step == kLiteral && escaped)) {
      encoded += static_cast<char>(kRunEscape);
      if (format.print) {
        encoded += static_cast<char>(c);
        encoded += static_cast<char>(choice.length - 1);
      } else {
        encoded += static_cast<char>(choice.length);
        encoded += static_cast<char>(c);
      }
    } else if (choice.step == kWord) {
      if (choice.code <= kLastLowCode) encoded += static_cast<char>(kWordPrefix);
      encoded += static_cast<char>(choice.code);
    } else {
      // Two slashes in a row would start a section: a no-op command parts them.
      if (format.print && c == '/' && !encoded.empty() && encoded.back() == '/')
        encoded += static_cast<char>(kPrintNoOp);
      encoded += static_cast<char>(c);
    }
    i += choice.length;
  }
  *out = encoded;
  return 1;
}

}  // namespace

int encode_screen_text(const std::string& pc, int words, std::string* out) {
  return encode_text(pc, words, TextFormat{false}, out);
}

int encode_print_text(const std::string& pc, std::string* out) {
  return encode_text(pc, 1, TextFormat{true}, out);
}

std::string expand_screen_text(const std::string& encoded) {
  std::string shown;
  const size_t n = encoded.size();
  for (size_t i = 0; i < n;) {
    uint8_t b = static_cast<uint8_t>(encoded[i]);
    if (b == kRunEscape) {
      if (i + 2 >= n) break;
      shown.append(static_cast<uint8_t>(encoded[i + 1]), encoded[i + 2]);
      i += 3;
    } else if (b == kWordPrefix) {
      if (i + 1 >= n) break;
      uint8_t k = static_cast<uint8_t>(encoded[i + 1]);
      const char* word = dictionary_word(k);
      if (word[0] != 0) shown += word;
      else if (k != 0) shown += static_cast<char>(k);
      i += 2;
    } else if (b >= kFirstHighCode && b <= kLastHighCode) {
      shown += dictionary_word(b);
      i += 1;
    } else {
      shown += static_cast<char>(b);
      i += 1;
    }
  }
  return shown;
}
