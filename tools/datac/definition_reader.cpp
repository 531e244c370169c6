// Reads a compiled definition back the way the program does, and draws one
// of its pages as text: the inspection side of zi93-data, and the check that
// what the compiler wrote shows the page that was painted.
#include <cstdio>

#include "datac/datac.h"
#include "platform/bytes.h"
#include "platform/cp437.h"

namespace {

// Ends a text or a label. As the support byte of a line it means that neither a support form nor a
// label follows.
constexpr uint8_t kFieldEnd = 0xFF;
// An "@" and four groups of a comma and two digits, 1 + 4 * 3 = 13 bytes, as in "@,03,05,10,40".
constexpr int kBoxEscapeLength = 13;

int two_digits(const std::string& text, size_t i, int* value) {
  if (i + 1 >= text.size()) return 0;
  char high = text[i], low = text[i + 1];
  if (high < '0' || high > '9' || low < '0' || low > '9') return 0;
  *value = (high - '0') * 10 + (low - '0');
  return 1;
}

// Fills box with top, left, bottom and right from the digit pairs at offsets 2, 5, 8 and 11. An
// inverted frame, or one that leaves the screen, gives 0, and render_page then draws the "@" as
// ordinary text.
int parse_box(const std::string& text, size_t at, int box[4]) {
  if (at + kBoxEscapeLength > text.size()) return 0;
  for (int n = 0; n < 4; ++n)
    if (!two_digits(text, at + 2 + static_cast<size_t>(n) * 3, &box[n])) return 0;
  return box[0] >= 1 && box[0] <= box[2] && box[2] <= kScreenRows && box[1] >= 1 && box[1] <= box[3] &&
         box[3] <= kScreenColumns;
}

// Takes positions counted from 1 and drops a cell outside the screen, so callers may let a long
// text or a wide field run past the edge.
void put(std::vector<std::string>* screen, int row, int column, char ch) {
  if (row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns)
    (*screen)[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = ch;
}

// Corners are tested before edges because a corner cell also passes an edge test. The inside is
// filled with spaces, so the frame must be drawn before the texts that stand in it.
void draw_frame(std::vector<std::string>* screen, const int box[4]) {
  for (int r = box[0]; r <= box[2]; ++r) {
    for (int c = box[1]; c <= box[3]; ++c) {
      char ch = ' ';
      bool top = r == box[0], bottom = r == box[2], left = c == box[1], right = c == box[3];
      if (top && left) ch = '\xC9';
      else if (top && right) ch = '\xBB';
      else if (bottom && left) ch = '\xC8';
      else if (bottom && right) ch = '\xBC';
      else if (top || bottom) ch = '\xCD';
      else if (left || right) ch = '\xBA';
      put(screen, r, c, ch);
    }
  }
}

// Used only at output: the screen holds one byte per column, and a frame character takes several
// bytes in UTF-8.
std::string to_utf8(const std::string& pc) {
  std::string text;
  for (char c : pc) text += cp437_to_utf8(static_cast<uint8_t>(c));
  return text;
}

std::string rtrim(std::string text) {
  // For a row of spaces the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int read_file(const char* path, std::string* bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return 0;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
  std::fclose(file);
  return 1;
}

int parse_number(const char* text, int low, int high, int* out) {
  int value = 0;
  if (!*text) return 0;
  for (const char* p = text; *p; ++p) {
    // Testing value before the multiplication keeps it at 1000 * 10 + 9 = 10009 or less, so a long
    // run of digits cannot overflow the int.
    if (*p < '0' || *p > '9' || value > 1000) return 0;
    value = value * 10 + (*p - '0');
  }
  if (value < low || value > high) return 0;
  *out = value;
  return 1;
}

}  // namespace

// Walks the items from offset to a "~" or the end of the bytes. On failure why holds the reason
// and out keeps what was read so far, without its page count. An offset equal to the size gives a
// definition with no pages.
int decode_definition(const std::string& bytes, size_t offset, DecodedDefinition* out, std::string* why) {
  *out = DecodedDefinition{};
  if (offset > bytes.size()) {
    *why = "the offset lies beyond the file";
    return 0;
  }
  const size_t n = bytes.size();
  int page = 0;
  auto byte = [&bytes](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  for (size_t i = offset; i < n;) {
    uint8_t b = byte(i);
    if (b == '~') break;
    if (b == '-') {
      if (i + 1 >= n || byte(i + 1) < 1 || byte(i + 1) > kMaxPages) {
        *why = "a page marker without a page number 1..29";
        return 0;
      }
      page = byte(i + 1);
      // Page p owns the entries from first[p] up to, but not including, first[p + 1]. A marker
      // sets both to the current count, which makes the page empty; each item added then moves the
      // upper one. The arrays therefore need an entry past the last page.
      out->page_first_line[page] = out->page_first_line[page + 1] = static_cast<uint8_t>(out->lines.size());
      out->page_first_record[page] = out->page_first_record[page + 1] =
          static_cast<uint8_t>(out->records.size());
      i += 2;
      continue;
    }
    if (i + 2 >= n) {
      *why = "an item cut short";
      return 0;
    }
    uint8_t column = byte(i + 1), k = byte(i + 2);
    // The low half tells the item: 10 is a text, 11 a menu item's text, the rest are lines. 0x2B
    // is a menu item of class 2.
    int code = k & 0x0F, colour_class = k >> 4;
    i += 3;
    if (code == 10 || code == 11) {
      if (static_cast<int>(out->records.size()) >= kDefinitionItemLimit) {
        *why = "more than 255 texts";
        return 0;
      }
      DecodedRecord record;
      // The class sits in the top two bits, so only 1 to 3 fit and a higher one counts as 0. Row
      // 5, class 2 and code 10 give 5 + 128 = 133.
      record.place = static_cast<uint8_t>(b + (code == 11 ? kPlaceMenuItem : 0) +
                                          (colour_class >= 1 && colour_class <= 3 ? colour_class * 64 : 0));
      record.column = column;
      while (i < n && byte(i) != kFieldEnd) record.text += bytes[i++];
      // A text may also end with the bytes themselves; then there is no end byte to step over.
      if (i < n) ++i;
      out->records.push_back(record);
      out->page_first_record[page + 1] = static_cast<uint8_t>(out->records.size());
      continue;
    }
    if (static_cast<int>(out->lines.size()) >= kDefinitionItemLimit) {
      *why = "more than 255 lines";
      return 0;
    }
    if (i + 1 >= n) {
      *why = "a line cut short";
      return 0;
    }
    DecodedLine line;
    line.row = b;
    line.column = column;
    // The low seven bits are the width and the top bit marks a line that is not input: 0x85 is
    // such a line, 5 wide.
    uint8_t w = byte(i++);
    line.width = w & 0x7F;
    line.kind = static_cast<uint8_t>((code >= 12 ? 0 : code) | (colour_class == 1 ? kKindHighlighted : 0) |
                                     (w & 0x80 ? kKindNotInput : 0));
    uint8_t s = byte(i++);
    // Three endings are possible: FF alone, a support form and FF, or a support form, a label and
    // FF. A label that is present thus has at least one character.
    if (s != kFieldEnd) {
      line.support_form = s;
      if (i >= n) {
        *why = "a line cut short";
        return 0;
      }
      if (byte(i) == kFieldEnd) {
        ++i;
      } else {
        line.has_label = 1;
        while (i < n && byte(i) != kFieldEnd) line.label += bytes[i++];
        if (i >= n) {
          *why = "a label without its end";
          return 0;
        }
        ++i;
      }
    }
    out->lines.push_back(line);
    out->page_first_line[page + 1] = static_cast<uint8_t>(out->lines.size());
  }
  // The number of the last marker, not how many there were: markers 1 and 3 give 3.
  out->page_count = page;
  return 1;
}

// A page outside the definition gives a blank screen, not an error.
std::vector<std::string> render_page(const DecodedDefinition& def, int page) {
  std::vector<std::string> screen(kScreenRows, std::string(kScreenColumns, ' '));
  if (page < 1 || page > def.page_count) return screen;
  for (int r = def.page_first_record[page]; r < def.page_first_record[page + 1]; ++r) {
    const DecodedRecord& record = def.records[static_cast<size_t>(r)];
    const std::string& text = record.text;
    int row = record.place & kPlaceRowMask;
    int column = record.column;
    for (size_t i = 0; i < text.size();) {
      uint8_t b = static_cast<uint8_t>(text[i]);
      int box[4];
      // Only the page's first text can hold a frame. The escape moves no columns, so what follows
      // it starts at the record's own column.
      if (b == '@' && r == def.page_first_record[page] && parse_box(text, i, box)) {
        draw_frame(&screen, box);
        i += kBoxEscapeLength;
        continue;
      }
      size_t used = 1;
      // Bytes 242 and 175 take the next two bytes or one byte with them, so that
      // expand_screen_text gets the sequence whole. The column then moves by the characters shown,
      // not by the bytes used.
      if (b == 242 && i + 2 < text.size()) used = 3;
      else if (b == 175 && i + 1 < text.size()) used = 2;
      std::string shown = expand_screen_text(text.substr(i, used));
      for (char ch : shown) put(&screen, row, column++, ch);
      i += used;
    }
  }
  // Fields are drawn last, so their underscores replace any text in the same cells.
  for (int l = def.page_first_line[page]; l < def.page_first_line[page + 1]; ++l) {
    const DecodedLine& line = def.lines[static_cast<size_t>(l)];
    for (int c = 0; c < line.width; ++c) put(&screen, line.row, line.column + c, '_');
  }
  return screen;
}

// Returns 0 on success, 1 when a file cannot be read or decoded, and 2 with the usage text for
// wrong arguments; --compile returns the result of run_datac.
int run_data_tool(int argc, const char* const* argv, std::string* out, std::string* err) {
  const char* const usage =
      "usage: zi93-data --compile --program-dir DIR --generated-dir DIR SOURCE...\n"
      "       zi93-data --show FILE [FORM] PAGE   draw a page of a definition\n"
      "       zi93-data --list FILE [FORM]        list a definition's texts and lines\n"
      "       zi93-data --print FILE.P93          a print file's texts and commands\n"
      "       zi93-data --laser FILE.HP           a laser form file's commands\n";
  if (argc >= 2 && std::string(argv[1]) == "--compile") return run_datac(argc - 1, argv + 1, err);
  if (argc == 3 && std::string(argv[1]) == "--laser") {
    std::string bytes;
    if (!read_file(argv[2], &bytes)) {
      *err += std::string(argv[2]) + ": cannot read the file\n";
      return 1;
    }
    *out += describe_laser_file(bytes);
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--print") {
    std::string bytes, why;
    std::vector<PrintStep> steps;
    if (!read_file(argv[2], &bytes)) {
      *err += std::string(argv[2]) + ": cannot read the file\n";
      return 1;
    }
    // The steps are described even when decoding fails, so the user sees how far it got before the
    // error.
    int ok = decode_print_file(bytes, &steps, &why);
    *out += describe_print_file(steps);
    if (!ok) {
      *err += std::string(argv[2]) + ": " + why + "\n";
      return 1;
    }
    return 0;
  }
  int show = argc >= 2 && std::string(argv[1]) == "--show";
  int list = argc >= 2 && std::string(argv[1]) == "--list";
  // Form 0 means that none was given: the file is then one definition that starts at its first
  // byte.
  int form = 0, page = 0;
  int ok = 0;
  if (show && argc == 4) ok = parse_number(argv[3], 1, kMaxPages, &page);
  if (show && argc == 5) ok = parse_number(argv[3], 1, kFormCount - 1, &form) && parse_number(argv[4], 1, kMaxPages, &page);
  if (list && argc == 3) ok = 1;
  if (list && argc == 4) ok = parse_number(argv[3], 1, kFormCount - 1, &form);
  if (!ok) {
    *err += usage;
    return 2;
  }
  std::string bytes;
  if (!read_file(argv[2], &bytes)) {
    *err += std::string(argv[2]) + ": cannot read the file\n";
    return 1;
  }
  size_t offset = 0;
  if (form) {
    // The file opens with one four-byte little-endian offset per form, so form 3 has its offset at
    // byte 8. An offset of 0 marks a form without a definition.
    size_t at = static_cast<size_t>(form - 1) * 4;
    if (at + 4 > bytes.size()) {
      *err += std::string(argv[2]) + ": no definitions header\n";
      return 1;
    }
    offset = get_u32le(reinterpret_cast<const uint8_t*>(bytes.data()) + at);
    if (offset == 0) {
      *err += std::string(argv[2]) + ": form " + argv[3] + " has no definition\n";
      return 1;
    }
  }
  DecodedDefinition def;
  std::string why;
  if (!decode_definition(bytes, offset, &def, &why)) {
    *err += std::string(argv[2]) + ": " + why + "\n";
    return 1;
  }
  if (show) {
    std::vector<std::string> screen = render_page(def, page);
    for (const std::string& row : screen) *out += rtrim(to_utf8(row)) + "\n";
    return 0;
  }
  char text[160];
  for (int p = 1; p <= def.page_count; ++p) {
    std::snprintf(text, sizeof text, "page %d\n", p);
    *out += text;
    for (int r = def.page_first_record[p]; r < def.page_first_record[p + 1]; ++r) {
      const DecodedRecord& record = def.records[static_cast<size_t>(r)];
      // Only the fixed part goes through the buffer; the text itself can be longer than 160 bytes
      // and is appended as a string.
      std::snprintf(text, sizeof text, "  text %3d  row %2d col %2d class %d%s  ", r, record.place & kPlaceRowMask,
                    record.column, record.place >> kPlaceClassShift, record.place & kPlaceMenuItem ? " item" : "     ");
      *out += text + to_utf8(expand_screen_text(record.text)) + "\n";
    }
    for (int l = def.page_first_line[p]; l < def.page_first_line[p + 1]; ++l) {
      const DecodedLine& line = def.lines[static_cast<size_t>(l)];
      std::snprintf(text, sizeof text, "  line %3d  row %2d col %2d kind %c width %3d support %2d%s%s  ", l,
                    line.row, line.column, "ABYIN$%Z@X"[(line.kind & 0x0F) <= 9 ? line.kind & 0x0F : 0], line.width,
                    line.support_form, line.kind & kKindHighlighted ? " hi" : "",
                    line.kind & kKindNotInput ? " out" : "");
      *out += text + to_utf8(line.label) + "\n";
    }
  }
  return 0;
}
