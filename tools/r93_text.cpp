// Writes federal return files from the builder calls or the readable text.
#include "r93_text.h"

#include <vector>

namespace {

// Builds a file as a run of records, each a 16-bit length with the low byte first, a type byte and
// a payload. R93Bytes appends them in the order of the calls, and each call returns the object so
// that calls can be chained. r93_from_text splits the text line by line and turns each item into
// one such call, after checking the ranges that the builder itself does not check. The result is
// handed over only at the end, so a text with an error leaves *out as it was.
constexpr char kLineRecordType = 'D';
constexpr int kKindText = 0, kKindChar = 1, kKindCount = 3, kKindAmount = 5;
constexpr size_t kPayloadMax = 254;  // a length field of at most 257

// The low byte comes first: 300 (0x012C) is written 2C 01, and -1 is written FF FF.
std::string le16(int value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string le32(int32_t value) {
  uint32_t u = static_cast<uint32_t>(value);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return s;
}

std::string line_head(int line, int kind) {
  // Four bytes stand before each line value: the line number in two, the kind, and a zero byte.
  return le16(line) + static_cast<char>(kind) + '\0';
}

std::string fixed(const std::string& text, size_t width) {
  // A longer text is cut to the width, a shorter one filled with blanks, so that fields keep their
  // place.
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

// The words of a text line; a quoted word keeps its spaces and its escapes
// are undone. 0 for an unclosed quote.
int split(const std::string& line, std::vector<std::string>* words, std::vector<bool>* quoted) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          // The character after a backslash is taken as it stands, whatever it is: \n gives the
          // letter n, not a line break.
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) return 0;
      // words and quoted grow together, one entry each per word, so callers may use the same index
      // in both. An empty pair of quotes still counts as a word.
      quoted->push_back(true);
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
      quoted->push_back(false);
    }
    words->push_back(word);
  }
  return 1;
}

int parse_whole(const std::string& word, long low, long high, long* out) {
  if (word.empty() || word.size() > 11) return 0;
  size_t i = word[0] == '-' ? 1 : 0;
  // A minus sign without digits is no number.
  if (i == word.size()) return 0;
  long value = 0;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return 0;
    value = value * 10 + (word[i] - '0');
  }
  if (word[0] == '-') value = -value;
  if (value < low || value > high) return 0;
  *out = value;
  return 1;
}

// "1234.56", "-5.5" or "12" (dollars) into cents.
int parse_amount(const std::string& word, int32_t* cents) {
  size_t point = word.find('.');
  std::string dollars = word.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : word.substr(point + 1);
  if (fraction.size() > 2) return 0;
  // Filled on the right, since the first digit is tenths: "5" becomes "50" and "12.5" is 1250
  // cents.
  fraction.resize(2, '0');
  long whole = 0, part = 0;
  // The sign is taken from the text because it is lost when the dollars are zero: "-.5" has whole
  // 0 and part 50, and must come out as -50.
  bool negative = !dollars.empty() && dollars[0] == '-';
  if (dollars == "-" || dollars.empty()) dollars += "0";
  if (!parse_whole(dollars, -21474836, 21474836, &whole) || !parse_whole(fraction, 0, 99, &part)) return 0;
  long long value = static_cast<long long>(whole) * 100 + (negative ? -part : part);
  // The dollar limits alone are not enough: 21474836.47 just fits, while 21474836.48 passes them
  // and is refused here.
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  *cents = static_cast<int32_t>(value);
  return 1;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

R93Bytes& R93Bytes::record(char type, const std::string& payload) {
  // The length counts its own two bytes and the type byte, so a form record with its two payload
  // bytes has length 5.
  bytes += le16(static_cast<int>(payload.size()) + 3);
  bytes += type;
  bytes += payload;
  return *this;
}

R93Bytes& R93Bytes::header(const std::string& description, const std::string& date, const std::string& time) {
  return record('H', fixed(date, 8) + fixed(time, 5) + fixed(description, 25));
}

R93Bytes& R93Bytes::form(int form_number, int copy) {
  return record('F', std::string{static_cast<char>(form_number), static_cast<char>(copy)});
}

R93Bytes& R93Bytes::text(int line, const std::string& value, int width) {
  // A width of 0 or less stands for the value's own length. The NUL added below comes on top of
  // the width.
  size_t w = width > 0 ? static_cast<size_t>(width) : value.size();
  return record(kLineRecordType, line_head(line, kKindText) + fixed(value, w) + '\0');
}

R93Bytes& R93Bytes::character(int line, char value) {
  return record(kLineRecordType, line_head(line, kKindChar) + value);
}

R93Bytes& R93Bytes::count(int line, int value) {
  return record(kLineRecordType, line_head(line, kKindCount) + le16(value));
}

R93Bytes& R93Bytes::amount(int line, int32_t cents) {
  return record(kLineRecordType, line_head(line, kKindAmount) + le32(cents));
}

R93Bytes& R93Bytes::end(char type) {
  // With no payload the length is just the frame of 3.
  bytes += le16(3);
  bytes += type;
  return *this;
}

R93Bytes& R93Bytes::raw(const std::string& more) {
  // No length or type is added; the caller supplies whatever framing the bytes need.
  bytes += more;
  return *this;
}

int r93_from_text(const std::string& text, std::string* out, std::string* error) {
  R93Bytes file;
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Counted before comments and blank lines are skipped, so that error messages give the line's
    // true place in the text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment is skipped whatever it holds, an odd quote included.
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#') continue;
    std::vector<std::string> w;
    std::vector<bool> q;
    auto fail = [&](const std::string& why) {
      *error = "line " + std::to_string(number) + ": " + why;
      return 0;
    };
    if (!split(line, &w, &q)) return fail("a quote is not closed");
    if (w.empty()) continue;
    const std::string& item = w[0];
    long line_index = 0;
    if (item == "header") {
      // The quote flag is tested so that a description without quotes is refused rather than cut
      // at its first space.
      if (w.size() < 2 || !q[1]) return fail("header \"DESCRIPTION\" [date MM/DD/YY] [time HH:MM]");
      std::string date = "01/01/94", time = "00:00";
      // Options come in pairs of word and value, in either order; one given twice keeps its last
      // value.
      for (size_t i = 2; i < w.size(); i += 2) {
        if (i + 1 >= w.size()) return fail("date or time without its value");
        if (w[i] == "date") date = w[i + 1];
        else if (w[i] == "time") time = w[i + 1];
        else return fail("unknown header word " + w[i]);
      }
      file.header(w[1], date, time);
    } else if (item == "form") {
      long form = 0, copy = 1;
      if (w.size() < 2 || w.size() > 3 || !parse_whole(w[1], 0, 255, &form) ||
          (w.size() == 3 && !parse_whole(w[2], 0, 255, &copy)))
        return fail("form FORM [COPY], each 0 to 255");
      file.form(static_cast<int>(form), static_cast<int>(copy));
    } else if (item == "text" || item == "char" || item == "int" || item == "amount") {
      if (w.size() < 3 || !parse_whole(w[1], 0, 65535, &line_index)) return fail(item + " LINE VALUE");
      int index = static_cast<int>(line_index);
      if (item == "text") {
        long width = static_cast<long>(w[2].size());
        // Only the quote flag can tell "12" from a bare 12, as split has already removed the
        // quotes.
        if (!q[2]) return fail("a text value is quoted");
        if (w.size() == 5 && w[3] == "width") {
          // The five bytes taken off are the line head of four and the closing NUL: 254 - 5 = 249.
          if (!parse_whole(w[4], 0, static_cast<long>(kPayloadMax) - 5, &width)) return fail("width 0 to 249");
        } else if (w.size() != 3) {
          return fail("text LINE \"VALUE\" [width W]");
        }
        if (static_cast<size_t>(width) + 5 > kPayloadMax) return fail("a text of at most 249 characters");
        file.text(index, w[2], static_cast<int>(width));
      } else if (item == "char") {
        // The length is tested after escapes are undone, so "\"" counts as one character.
        if (w.size() != 3 || w[2].size() != 1) return fail("char LINE \"C\"");
        file.character(index, w[2][0]);
      } else if (item == "int") {
        long value = 0;
        if (w.size() != 3 || !parse_whole(w[2], -32768, 32767, &value)) return fail("int LINE -32768..32767");
        file.count(index, static_cast<int>(value));
      } else {
        int32_t cents = 0;
        if (w.size() != 3 || !parse_amount(w[2], &cents)) return fail("amount LINE DOLLARS.CENTS");
        file.amount(index, cents);
      }
    } else if (item == "end") {
      if (w.size() > 2 || (w.size() == 2 && w[1] != "S" && w[1] != "I" && w[1] != "B")) return fail("end [S|I|B]");
      file.end(w.size() == 2 ? w[1][0] : 'S');
    } else if (item == "raw") {
      std::string bytes;
      for (size_t i = 1; i < w.size(); ++i) {
        const std::string& hex = w[i];
        // Tested word by word, so a pair of digits cannot be split by a space.
        if (hex.size() % 2 != 0) return fail("raw bytes are pairs of hex digits");
        for (size_t k = 0; k < hex.size(); k += 2) {
          int hi = hex_digit(hex[k]), lo = hex_digit(hex[k + 1]);
          if (hi < 0 || lo < 0) return fail("raw bytes are pairs of hex digits");
          bytes += static_cast<char>(hi * 16 + lo);
        }
      }
      file.raw(bytes);
    } else {
      return fail("unknown item " + item);
    }
  }
  *out = file.bytes;
  return 1;
}
