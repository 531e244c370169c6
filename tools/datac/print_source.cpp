// The print source of a form: its printed pages painted as text, 66 rows of
// 80 columns, with value placeholders ("~" runs) named at the end of their
// row. One painting yields every rendering of the form: the full form text
// (section '1'), the values alone at the same cells (section '2'), the form
// drawn with box characters (section '4', the "GX" file), and the laser form
// file of each page, which draws the blank form with the laser printers' own
// rule and text commands under the values of section '2'.
#include <algorithm>
#include <cstdio>

#include "datac/datac.h"
#include "datac/source_util.h"
#include "print/print_file_format.h"

namespace {

using namespace print_file;

constexpr char kPlaceholder = '~';
constexpr int kCheckIgnored = 1;  // the unused argument byte of a check box
constexpr int kLaserColumnShift = 2;  // Laser mode prints two columns left of Data Only
constexpr int kDotsPerColumn = 30;    // 10 characters an inch at 300 dots an inch
constexpr int kDotsPerRow = 50;       // 6 lines an inch
constexpr int kRuleDots = 3;

struct FieldCode {
  const char* name;
  int width;
};

// The named field codes and the widest text each can give.
constexpr FieldCode kFieldCodes[] = {
    {"PSE", 1},       {"PSSN", 11},     {"PNAM", 30},     {"PADR", 30},    {"PADRX", 40},
    {"PCTY", 20},     {"PZIP", 10},     {"PEID", 11},     {"PEIDorPSSN", 11}, {"PST", 2},
    {"PPH", 12},      {"PACSZ", 66},    {"PCSZ35", 35},   {"NAME", 52},    {"YNAME", 37},
    {"SNAME", 37},    {"CITY", 37},     {"CITY2", 20},    {"ZIP2", 10},    {"SSN", 11},
    {"YOCC", 15},     {"SS2", 11},      {"ADDR", 30},     {"ADR2", 30},    {"CTY", 15},
    {"C1", 37},       {"C2", 11},       {"D214", 4},      {"NRPCT", 6},    {"ES1", 10},
    {"ES2", 10},      {"ES3", 10},      {"ES4", 10},      {"ES5", 10},     {"ES6", 10},
    {"EXEMPTS", 2},   {"NYA", 0},       {"NY203ATT", 0},
};

int is_file_base(const std::string& name) {
  if (name.empty() || name.size() > 8) return 0;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return 0;
  return 1;
}

// A line of the form by name or by "#index"; -1 when the form has none.
int find_line(const CompiledDefinition& def, const std::string& ref) {
  if (!ref.empty() && ref[0] == '#') {
    int index = 0;
    if (!parse_int(ref.substr(1), 0, 999, &index) || index >= static_cast<int>(def.names.size())) return -1;
    return index;
  }
  for (size_t i = 0; i < def.names.size(); ++i)
    if (!def.names[i].empty() && def.names[i] == ref) return static_cast<int>(i);
  return -1;
}

std::string line_ref_text(const CompiledDefinition& def, int line) {
  if (line >= 0 && static_cast<size_t>(line) < def.names.size() && !def.names[static_cast<size_t>(line)].empty())
    return def.names[static_cast<size_t>(line)];
  return "#" + std::to_string(line);
}

int parse_item(const std::string& word, const SourcePos& pos, const CompiledDefinition& def, PrintItem* item,
               Diagnostics* diag) {
  item->pos = pos;
  if (word[0] == '*') {
    item->kind = kItemCode;
    item->code = word.substr(1);
    if (field_code_width(item->code) < 0) {
      report(diag, pos, kErrFieldCode, item->code);
      return 0;
    }
    return 1;
  }
  std::string ref = word;
  size_t equals = word.find('=');
  if (equals != std::string::npos) {
    if (equals + 2 != word.size() || word[equals + 1] == ' ' || static_cast<uint8_t>(word[equals + 1]) > 126) {
      report(diag, pos, kErrSyntax, "a check box is NAME=C with one character C: " + word);
      return 0;
    }
    item->kind = kItemCheck;
    item->check = word[equals + 1];
    ref = word.substr(0, equals);
  }
  item->line = find_line(def, ref);
  if (item->line < 0) {
    report(diag, pos, kErrPrintLine, ref);
    return 0;
  }
  // A line number is one argument byte; from 220 up a reader stepping over
  // the bytes of another section would take it for a command.
  if (item->line >= kFirstCommand) {
    report(diag, pos, kErrPrintLine, ref + " has an index a print file cannot name");
    return 0;
  }
  return 1;
}

int item_width(const PrintItem& item, const CompiledDefinition& def) {
  if (item.kind == kItemCheck) return 1;
  if (item.kind == kItemCode) return field_code_width(item.code);
  size_t line = static_cast<size_t>(item.line);
  return printed_value_width(def.kinds[line] & 0x0F, def.widths[line]);
}

int parse_row(const std::string& line, size_t bar, const SourcePos& pos, const CompiledDefinition& def,
              PrintPage* page, Diagnostics* diag) {
  std::vector<std::string> prefix = split_words(line.substr(0, bar));
  PrintRow row;
  row.pos = pos;
  if (!parse_int(prefix[0], 0, 999, &row.row) || row.row < 1 || row.row > kPaperRows) {
    report(diag, pos, kErrPrintPage, "row " + prefix[0] + " outside 1.." + std::to_string(kPaperRows));
    return 0;
  }
  if (!page->rows.empty() && page->rows.back().row >= row.row) {
    report(diag, pos, kErrRowOrder, prefix[0]);
    return 0;
  }
  for (size_t i = 1; i < prefix.size(); ++i) {
    if (prefix[i] != "bold") {
      report(diag, pos, kErrStyle, prefix[i]);
      return 0;
    }
    row.bold = 1;
  }
  std::string painting = line.substr(bar + 1);
  std::string items_text;
  if (painting.size() > static_cast<size_t>(kPaperColumns)) {
    if (painting[static_cast<size_t>(kPaperColumns)] != '|') {
      report(diag, pos, kErrTooWide, "a painting is at most 80 columns, then \"|\" and the names of its placeholders");
      return 0;
    }
    items_text = painting.substr(static_cast<size_t>(kPaperColumns) + 1);
    painting.resize(static_cast<size_t>(kPaperColumns));
  }
  row.text.assign(static_cast<size_t>(kPaperColumns), ' ');
  std::vector<std::pair<int, int>> runs;  // first column, cells
  for (size_t i = 0; i < painting.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(painting[i]);
    int column = static_cast<int>(i) + 1;
    // Printed text is plain ASCII, which every printer kind prints alike.
    if (c < 0x20 || c > 0x7E) {
      report(diag, pos, kErrCharacter, "column " + std::to_string(column) + " (print paintings hold ASCII only)");
      return 0;
    }
    if (c == kPlaceholder) {
      if (!runs.empty() && runs.back().first + runs.back().second == column)
        runs.back().second += 1;
      else
        runs.push_back({column, 1});
      continue;
    }
    row.text[i] = static_cast<char>(c);
  }
  std::vector<std::string> words = split_words(items_text);
  if (words.size() != runs.size()) {
    report(diag, pos, kErrPlaceholder,
           std::to_string(runs.size()) + " placeholders, " + std::to_string(words.size()) + " names");
    return 0;
  }
  for (size_t k = 0; k < runs.size(); ++k) {
    PrintItem item;
    if (!parse_item(words[k], pos, def, &item, diag)) return 0;
    item.column = runs[k].first;
    item.cells = runs[k].second;
    int width = item_width(item, def);
    if (width > item.cells) {
      report(diag, pos, kErrPlaceholder,
             words[k] + " prints " + std::to_string(width) + " characters at column " +
                 std::to_string(item.column) + ", its placeholder has " + std::to_string(item.cells));
      return 0;
    }
    row.items.push_back(item);
  }
  page->rows.push_back(row);
  return 1;
}

// ---- Byte output -------------------------------------------------------------

// Appends bytes to a print file, parting two slashes that would meet at the
// join and read as a section marker.
void put(std::string* out, const std::string& piece) {
  if (!out->empty() && !piece.empty() && out->back() == '/' && piece[0] == '/')
    *out += static_cast<char>(kNothing);
  *out += piece;
}

void put_byte(std::string* out, int byte) { put(out, std::string(1, static_cast<char>(byte))); }

void put_text(std::string* out, const std::string& text) {
  std::string encoded;
  encode_print_text(text, &encoded);  // ASCII text always encodes
  put(out, encoded);
}

void put_column(std::string* out, int column) {
  put_byte(out, kColumn);
  put_byte(out, column);
}

void put_item(std::string* out, const PrintItem& item) {
  switch (item.kind) {
    case kItemValue:
      put_byte(out, kField);
      put_byte(out, item.line);
      break;
    case kItemCheck:
      put_byte(out, kCheckBox);
      put_byte(out, item.line);
      put_byte(out, kCheckIgnored);
      put_byte(out, item.check);
      break;
    default:
      put_byte(out, kNamedField);
      put(out, item.code + static_cast<char>(kNameEnd));
      break;
  }
}

struct Segment {
  int column;  // 1-based
  std::string text;
};

// The texts of a row: runs of characters parted by two or more spaces.
std::vector<Segment> segments_of(const std::string& text) {
  std::vector<Segment> segments;
  int n = static_cast<int>(text.size());
  for (int i = 0; i < n;) {
    if (text[static_cast<size_t>(i)] == ' ') {
      ++i;
      continue;
    }
    int start = i;
    while (i < n && !(text[static_cast<size_t>(i)] == ' ' && (i + 1 >= n || text[static_cast<size_t>(i) + 1] == ' ')))
      ++i;
    segments.push_back({start + 1, text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start))});
  }
  return segments;
}

// ---- Rules: "-" and "=" runs, "|" and "+" joints --------------------------------

bool is_horizontal_char(char c) { return c == '-' || c == '='; }

struct RuleCell {
  int horizontal = 0;  // 1 single, 2 double
  int vertical = 0;
  int joint = 0;       // a "+" that meets a rule
  int up = 0, down = 0, left = 0, right = 0;  // joint arms
};

// Which painted cells are rules. A "-" or "=" is a rule when it touches
// another rule character beside it (so the hyphen of "IT-201" stays text);
// "|" is always a rule; "+" is a joint when a rule meets it.
std::vector<std::vector<RuleCell>> find_rules(const PrintPage& page) {
  std::vector<std::string> grid(static_cast<size_t>(kPaperRows) + 2, std::string(static_cast<size_t>(kPaperColumns) + 2, ' '));
  for (const PrintRow& row : page.rows)
    for (int c = 1; c <= kPaperColumns; ++c) grid[static_cast<size_t>(row.row)][static_cast<size_t>(c)] = row.text[static_cast<size_t>(c) - 1];
  auto at = [&](int r, int c) { return grid[static_cast<size_t>(r)][static_cast<size_t>(c)]; };
  std::vector<std::vector<RuleCell>> cells(static_cast<size_t>(kPaperRows) + 2,
                                           std::vector<RuleCell>(static_cast<size_t>(kPaperColumns) + 2));
  for (int r = 1; r <= kPaperRows; ++r) {
    for (int c = 1; c <= kPaperColumns; ++c) {
      char ch = at(r, c);
      RuleCell& cell = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (is_horizontal_char(ch)) {
        char left = at(r, c - 1), right = at(r, c + 1);
        if (is_horizontal_char(left) || is_horizontal_char(right) || left == '+' || right == '+')
          cell.horizontal = ch == '=' ? 2 : 1;
      } else if (ch == '|') {
        cell.vertical = 1;
      }
    }
  }
  for (int r = 1; r <= kPaperRows; ++r) {
    for (int c = 1; c <= kPaperColumns; ++c) {
      if (at(r, c) != '+') continue;
      RuleCell& cell = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      cell.left = cells[static_cast<size_t>(r)][static_cast<size_t>(c) - 1].horizontal || at(r, c - 1) == '+';
      cell.right = cells[static_cast<size_t>(r)][static_cast<size_t>(c) + 1].horizontal || at(r, c + 1) == '+';
      cell.up = at(r - 1, c) == '|' || at(r - 1, c) == '+';
      cell.down = at(r + 1, c) == '|' || at(r + 1, c) == '+';
      cell.joint = cell.left || cell.right || cell.up || cell.down;
    }
  }
  return cells;
}

// The box character of a rule cell, for the graphic section.
char box_character(const RuleCell& cell, char painted) {
  if (cell.horizontal == 2) return static_cast<char>(0xCD);
  if (cell.horizontal == 1) return static_cast<char>(0xC4);
  if (cell.vertical) return static_cast<char>(0xB3);
  if (!cell.joint) return painted;
  int key = (cell.up << 3) | (cell.down << 2) | (cell.left << 1) | cell.right;
  static const uint8_t kJoints[16] = {
      '+',  0xC4, 0xC4, 0xC4,  // none, right, left, left+right
      0xB3, 0xDA, 0xBF, 0xC2,  // down, down+right, down+left, down+left+right
      0xB3, 0xC0, 0xD9, 0xC1,  // up, up+right, up+left, up+left+right
      0xB3, 0xC3, 0xB4, 0xC5,  // up+down, +right, +left, all
  };
  return static_cast<char>(kJoints[key]);
}

std::string graphic_text(const PrintRow& row, const std::vector<std::vector<RuleCell>>& rules) {
  std::string text = row.text;
  for (int c = 1; c <= kPaperColumns; ++c)
    text[static_cast<size_t>(c) - 1] =
        box_character(rules[static_cast<size_t>(row.row)][static_cast<size_t>(c)], row.text[static_cast<size_t>(c) - 1]);
  return text;
}

// The row's text with its rule characters taken out (the laser file draws
// them as rules).
std::string text_without_rules(const PrintRow& row, const std::vector<std::vector<RuleCell>>& rules) {
  std::string text = row.text;
  for (int c = 1; c <= kPaperColumns; ++c) {
    const RuleCell& cell = rules[static_cast<size_t>(row.row)][static_cast<size_t>(c)];
    if (cell.horizontal || cell.vertical || cell.joint) text[static_cast<size_t>(c) - 1] = ' ';
  }
  return text;
}

void put_section_1_page(std::string* out, const PrintPage& page) {
  put_byte(out, kPageStart);
  put_byte(out, page.character);
  int last = page.rows.empty() ? 0 : page.rows.back().row;
  size_t next = 0;
  for (int r = 1; r <= last; ++r) {
    if (next < page.rows.size() && page.rows[next].row == r) {
      const PrintRow& row = page.rows[next++];
      // Texts and values from left to right: a control code takes a place in
      // the line buffer but no column on the paper, and a column move counts
      // the codes placed so far as standing before it.
      if (row.bold) put_byte(out, kCodeE);
      std::vector<Segment> segments = segments_of(row.text);
      size_t item = 0;
      for (const Segment& segment : segments) {
        for (; item < row.items.size() && row.items[item].column < segment.column; ++item) {
          put_column(out, row.items[item].column);
          put_item(out, row.items[item]);
        }
        put_column(out, segment.column);
        put_text(out, segment.text);
      }
      for (; item < row.items.size(); ++item) {
        put_column(out, row.items[item].column);
        put_item(out, row.items[item]);
      }
      if (row.bold) put_byte(out, kCodeF);
    }
    // The page end sends the last line itself.
    put_byte(out, r == last ? kPageEnd : kLineEnd);
  }
  if (last == 0) put_byte(out, kPageEnd);
}

void put_section_2_page(std::string* out, const PrintPage& page, const std::string& laser_name) {
  put_byte(out, kPageStart);
  put_byte(out, page.character);
  if (!laser_name.empty()) {
    put_byte(out, kLaserForm);
    put(out, laser_name + static_cast<char>(kNameEnd));
  }
  int last = 0;
  for (const PrintRow& row : page.rows)
    if (!row.items.empty()) last = row.row;
  size_t next = 0;
  for (int r = 1; r <= last; ++r) {
    while (next < page.rows.size() && page.rows[next].row < r) ++next;
    if (next < page.rows.size() && page.rows[next].row == r) {
      for (const PrintItem& item : page.rows[next].items) {
        put_column(out, item.column);
        put_item(out, item);
      }
    }
    put_byte(out, r == last ? kPageEnd : kLineEnd);
  }
  if (last == 0) put_byte(out, kPageEnd);
}

// Graphic mode sends everything as it comes: a move to a column is a
// carriage return and spaces, so a text after a value moves there again.
void put_section_4_page(std::string* out, const PrintPage& page) {
  put_byte(out, kPageStart);
  put_byte(out, page.character);
  std::vector<std::vector<RuleCell>> rules = find_rules(page);
  int last = page.rows.empty() ? 0 : page.rows.back().row;
  size_t next = 0;
  for (int r = 1; r <= last; ++r) {
    if (next < page.rows.size() && page.rows[next].row == r) {
      const PrintRow& row = page.rows[next++];
      std::string text = graphic_text(row, rules);
      if (row.bold) put_byte(out, kCodeE);
      int from = 1;  // first column not yet sent
      int moved = 0;  // a value was sent, so the head's column is unknown
      auto send_text = [&](int to) {  // columns from..to-1
        std::string piece = text.substr(static_cast<size_t>(from) - 1, static_cast<size_t>(to - from));
        size_t first = piece.find_first_not_of(' ');
        size_t end = piece.find_last_not_of(' ');
        if (first == std::string::npos) return;
        if (moved) {
          put_column(out, from + static_cast<int>(first));
          piece = piece.substr(first, end - first + 1);
        } else {
          piece.resize(end + 1);
        }
        put_text(out, piece);
      };
      for (const PrintItem& item : row.items) {
        send_text(item.column);
        put_column(out, item.column);
        put_item(out, item);
        moved = 1;
        from = item.column + item.cells;
      }
      send_text(kPaperColumns + 1);
      if (row.bold) put_byte(out, kCodeF);
    }
    put_byte(out, kLineEnd);
  }
  put_byte(out, kPageEnd);
}

// ---- Laser form files ------------------------------------------------------------

struct Rule {
  int x, y, width, height;  // dots
};

// Joins touching pieces of one line into one rule: the horizontal pieces
// (one rule thick) along their row, the vertical ones down their column.
std::vector<Rule> merge_rules(const std::vector<Rule>& pieces) {
  std::vector<Rule> horizontals, verticals;
  for (const Rule& rule : pieces) (rule.height == kRuleDots ? horizontals : verticals).push_back(rule);
  auto by_row = [](const Rule& a, const Rule& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
  auto by_column = [](const Rule& a, const Rule& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
  std::sort(horizontals.begin(), horizontals.end(), by_row);
  std::sort(verticals.begin(), verticals.end(), by_column);
  std::vector<Rule> out;
  for (const Rule& rule : horizontals) {
    if (!out.empty() && out.back().height == kRuleDots && out.back().y == rule.y &&
        rule.x <= out.back().x + out.back().width) {
      Rule& last = out.back();
      last.width = std::max(last.x + last.width, rule.x + rule.width) - last.x;
      continue;
    }
    out.push_back(rule);
  }
  size_t first_vertical = out.size();
  for (const Rule& rule : verticals) {
    if (out.size() > first_vertical && out.back().x == rule.x && rule.y <= out.back().y + out.back().height) {
      Rule& last = out.back();
      last.height = std::max(last.y + last.height, rule.y + rule.height) - last.y;
      continue;
    }
    out.push_back(rule);
  }
  return out;
}

std::string laser_form_file(const PrintPage& page) {
  const std::string esc = "\x1B";
  std::string out;
  // Portrait, 6 lines an inch, no perforation skip, no top margin and 66
  // lines, so that the print file's lines fill the page from its first row;
  // left margin at column 0; Courier 10 characters an inch, 12 points.
  out += esc + "&l0o6d0l0e66F" + esc + "&a0L" + esc + "(s0p10h12v0s0b3T";
  std::vector<std::vector<RuleCell>> rules = find_rules(page);
  std::vector<Rule> pieces;
  for (int r = 1; r <= kPaperRows; ++r) {
    int top = (r - 1) * kDotsPerRow, middle = top + kDotsPerRow / 2;
    for (int c = 1; c <= kPaperColumns; ++c) {
      const RuleCell& cell = rules[static_cast<size_t>(r)][static_cast<size_t>(c)];
      int column = c - 1 - kLaserColumnShift;
      if (column < 0) continue;
      int left = column * kDotsPerColumn, centre = left + kDotsPerColumn / 2;
      if (cell.horizontal == 1) pieces.push_back({left, middle - 1, kDotsPerColumn, kRuleDots});
      if (cell.horizontal == 2) {
        pieces.push_back({left, middle - 5, kDotsPerColumn, kRuleDots});
        pieces.push_back({left, middle + 3, kDotsPerColumn, kRuleDots});
      }
      if (cell.vertical) pieces.push_back({centre - 1, top, kRuleDots, kDotsPerRow});
      if (cell.joint) {
        if (cell.left) pieces.push_back({left, middle - 1, centre + 2 - left, kRuleDots});
        if (cell.right) pieces.push_back({centre - 1, middle - 1, left + kDotsPerColumn - centre + 1, kRuleDots});
        if (cell.up) pieces.push_back({centre - 1, top, kRuleDots, middle + 2 - top});
        if (cell.down) pieces.push_back({centre - 1, middle - 1, kRuleDots, top + kDotsPerRow - middle + 1});
      }
    }
  }
  // A fill-in rule under each value's cells, as the State's forms have
  // under their entry spaces.
  for (const PrintRow& row : page.rows) {
    int baseline = (row.row - 1) * kDotsPerRow + kDotsPerRow * 3 / 4;
    for (const PrintItem& item : row.items) {
      int column = item.column - 1 - kLaserColumnShift;
      if (item.cells < 2 || column < 0) continue;
      pieces.push_back({column * kDotsPerColumn, baseline + 6, item.cells * kDotsPerColumn, kRuleDots});
    }
  }
  char command[96];
  for (const Rule& rule : merge_rules(pieces)) {
    std::snprintf(command, sizeof command, "\x1B*p%dx%dY\x1B*c%da%db0P", rule.x, rule.y, rule.width, rule.height);
    out += command;
  }
  for (const PrintRow& row : page.rows) {
    std::vector<Segment> segments = segments_of(text_without_rules(row, rules));
    if (segments.empty()) continue;
    if (row.bold) out += esc + "(s3B";
    for (Segment segment : segments) {
      int column = segment.column - 1 - kLaserColumnShift;
      if (column < 0) {
        segment.text.erase(0, static_cast<size_t>(-column));
        column = 0;
      }
      std::snprintf(command, sizeof command, "\x1B&a%dr%dC", row.row - 1, column);
      out += command + segment.text;
    }
    if (row.bold) out += esc + "(s0B";
  }
  // Back to the page's first row, where the print file's values begin.
  out += esc + "&a0r0C";
  return out;
}

}  // namespace

int printed_value_width(int kind, int width) {
  switch (kind) {
    case kKindB: return 1;
    case kKindY: return 3;  // YES, NO
    // The thousands separators of the widest amount the line holds: one for
    // every three places before the point after the first, at least one.
    case kKindDollar: case kKindZ: {
      const int separators = (width - 4) / 3;
      return width + (separators > 1 ? separators : 1);
    }
    case kKindX: return width + 1;  // one separator's place, as whole dollars print
    default: return width;
  }
}

int field_code_width(const std::string& code) {
  for (const FieldCode& entry : kFieldCodes)
    if (code == entry.name) return entry.width;
  return -1;
}

int compile_print_source(const std::string& file, const std::vector<std::string>& lines,
                         const CompiledDefinition* forms, const int* have_form, CompiledPrint* out,
                         Diagnostics* diag) {
  std::vector<std::string> words;
  int directive_line = first_directive(lines, &words);
  PrintSource source;
  source.pos = SourcePos{file, directive_line};
  const char* usage = "\"print FORM NAME [laser NAME] sections S...\"";
  if (words.size() < 4 || words[0] != "print" || !parse_int(words[1], 1, kFormCount - 1, &source.form) ||
      !is_file_base(words[2])) {
    report(diag, source.pos, kErrDirective, usage);
    return 0;
  }
  if (!have_form[source.form]) {
    report(diag, source.pos, kErrMissing, "form " + words[1] + " has no definition");
    return 0;
  }
  const CompiledDefinition& def = forms[source.form];
  source.file_base = words[2];
  source.laser_base = words[2];
  size_t w = 3;
  if (w + 1 < words.size() && words[w] == "laser") {
    source.laser_base = words[w + 1];
    if (!is_file_base(source.laser_base) || source.laser_base.size() > 6) {
      report(diag, source.pos, kErrName, "laser form names have 1 to 6 letters and digits: " + source.laser_base);
      return 0;
    }
    w += 2;
  } else if (source.laser_base.size() > 6) {
    report(diag, source.pos, kErrName, "give a laser name of at most 6 letters and digits");
    return 0;
  }
  if (w >= words.size() || words[w] != "sections" || w + 1 >= words.size()) {
    report(diag, source.pos, kErrDirective, usage);
    return 0;
  }
  for (++w; w < words.size(); ++w) {
    const std::string& s = words[w];
    int slot = s == "1" ? 0 : s == "2" ? 1 : s == "4" ? 2 : -1;
    if (slot < 0 || source.sections[slot]) {
      report(diag, source.pos, kErrDirective, "sections are 1, 2 and 4, each once: " + s);
      return 0;
    }
    source.sections[slot] = 1;
  }
  if (source.sections[2] && source.file_base.size() > 6) {
    report(diag, source.pos, kErrName, "a graphic file is GX + the name, 8 characters at most");
    return 0;
  }

  PrintPage* page = nullptr;
  for (size_t i = static_cast<size_t>(directive_line); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SourcePos pos{file, static_cast<int>(i) + 1};
    if (is_blank_or_comment(line)) continue;
    std::vector<std::string> line_words = split_words(line);
    size_t bar = line.find('|');
    std::string before_bar = bar == std::string::npos ? line : line.substr(0, bar);
    std::vector<std::string> prefix = split_words(before_bar);
    if (line_words[0] == "unprinted") {
      if (page) {
        report(diag, pos, kErrDirective, "unprinted lines are named before the first page");
        return 0;
      }
      if (line_words.size() < 3) {
        report(diag, pos, kErrSyntax, "\"unprinted NAME why it is not on the paper\"");
        return 0;
      }
      int index = find_line(def, line_words[1]);
      if (index < 0) {
        report(diag, pos, kErrPrintLine, line_words[1]);
        return 0;
      }
      source.unprinted.push_back(index);
    } else if (line_words[0] == "page") {
      int number = 0;
      if (line_words.size() < 2 || !parse_int(line_words[1], 1, 9, &number)) {
        report(diag, pos, kErrNumber, "\"page N\", N from 1 to 9");
        return 0;
      }
      char character = static_cast<char>('0' + number);
      if (!source.pages.empty() && source.pages.back().character >= character) {
        report(diag, pos, kErrPageOrder, line_words[1]);
        return 0;
      }
      PrintPage next;
      next.pos = pos;
      next.character = character;
      for (size_t k = 2; k < line_words.size(); ++k) {
        if (line_words[k] != "nolaser") {
          report(diag, pos, kErrSyntax, "page option " + line_words[k]);
          return 0;
        }
        next.laser = 0;
      }
      source.pages.push_back(next);
      page = &source.pages.back();
    } else if (bar != std::string::npos && !prefix.empty() &&
               prefix[0].find_first_not_of("0123456789") == std::string::npos) {
      if (!page) {
        report(diag, pos, kErrDirective, "painted row before the first page");
        return 0;
      }
      if (!parse_row(line, bar, pos, def, page, diag)) return 0;
    } else {
      report(diag, pos, kErrSyntax, line_words[0]);
      return 0;
    }
  }
  if (source.pages.empty()) {
    report(diag, source.pos, kErrNoPages, "");
    return 0;
  }

  // Every line of the form is on the paper, or said not to be.
  std::vector<int> printed(def.names.size(), 0);
  for (const PrintPage& p : source.pages)
    for (const PrintRow& row : p.rows)
      for (const PrintItem& item : row.items)
        if (item.line >= 0) printed[static_cast<size_t>(item.line)] = 1;
  for (int index : source.unprinted) {
    if (printed[static_cast<size_t>(index)]) {
      report(diag, source.pos, kErrUnprinted, line_ref_text(def, index) + " is printed and named unprinted");
      return 0;
    }
    printed[static_cast<size_t>(index)] = 1;
  }
  for (size_t index = 0; index < printed.size(); ++index) {
    if (!printed[index]) {
      report(diag, source.pos, kErrUnprinted, line_ref_text(def, static_cast<int>(index)));
      return 0;
    }
  }

  if (source.sections[0] || source.sections[1]) {
    out->file_name = source.file_base + ".P93";
    if (source.sections[0]) {
      put(&out->bytes, "//1");
      for (const PrintPage& p : source.pages) put_section_1_page(&out->bytes, p);
    }
    if (source.sections[1]) {
      put(&out->bytes, "//2");
      for (const PrintPage& p : source.pages) {
        std::string laser;
        if (p.laser) {
          laser = source.laser_base + "L" + p.character;
          out->laser_names.push_back(laser + ".HP");
          out->laser_bytes.push_back(laser_form_file(p));
        }
        put_section_2_page(&out->bytes, p, laser);
      }
    }
  }
  if (source.sections[2]) {
    out->graphic_name = "GX" + source.file_base + ".P93";
    put(&out->graphic_bytes, "//4");
    for (const PrintPage& p : source.pages) put_section_4_page(&out->graphic_bytes, p);
  }
  return 1;
}
