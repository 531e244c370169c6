// The definition source of a menu screens file or a form: pages painted as
// the screen shows them, with field placeholders ("_" runs), empty-text
// markers ("¤"), a painted double-line frame as the page's box, style words
// before each row's bar, and one "field" line per painted field.
#include <cstdio>

#include "datac/datac.h"
#include "datac/source_util.h"

namespace {

// The same PC codes that draw_frame writes in the reader; take_box looks for them in the painted
// cells.
constexpr uint8_t kFrameTopLeft = 0xC9, kFrameTopRight = 0xBB;
constexpr uint8_t kFrameBottomLeft = 0xC8, kFrameBottomRight = 0xBC;
constexpr uint8_t kFrameHorizontal = 0xCD, kFrameVertical = 0xBA;
constexpr int kRecordGap = 3;  // this many spaces end a text
constexpr const char* kEmptyMarker = "\xC2\xA4";  // U+00A4, no PC character

// A marked cell keeps a space as its character, so code must look at the mark before it treats a
// cell as blank.
enum CellMark : uint8_t { kMarkNone = 0, kMarkField, kMarkEmpty };

struct Cell {
  uint8_t ch = ' ';
  uint8_t mark = kMarkNone;
};

// Cells are counted from 1 like screen columns, and cell 0 stays unused. Cells that the source
// line does not reach remain spaces.
struct PaintedRow {
  SourcePos pos;
  int row = 0;
  Cell cells[kScreenColumns + 1];  // [1..80]
  std::vector<std::string> styles;
};

// Gathers one page until finish_page can turn it into records and lines. Fields wait here because
// a field line may come before or after the row that paints it.
struct PageDraft {
  PageSource page;
  int box = 0;
  int default_class = 0;
  std::vector<PaintedRow> rows;
  std::vector<LineSource> fields;  // in source order, placed at the page's end
};

struct Style {
  const char* word;
  int colour_class;
  int item;
};

// "item" alone means the same as "item-menu": class 2 and a menu item.
constexpr Style kStyles[] = {
    {"plain", 0, 0},      {"emph", 1, 0},       {"menu", 2, 0},       {"key", 3, 0},
    {"item", 2, 1},       {"item-plain", 0, 1}, {"item-emph", 1, 1},  {"item-menu", 2, 1},
    {"item-key", 3, 1},
};

// A painted row starts with its row number before the bar.
int is_row_prefix(const std::string& prefix) {
  // Requiring a first word made of digits also guarantees that parse_painted_row finds a word at
  // prefix[0].
  std::vector<std::string> words = split_words(prefix);
  return !words.empty() && words[0].find_first_not_of("0123456789") == std::string::npos;
}

const Style* find_style(const std::string& word) {
  for (const Style& style : kStyles)
    if (word == style.word) return &style;
  return nullptr;
}

// Page numbers must rise but may leave gaps. The number is first read as 0 to 999, so that page
// 500 is reported as out of range and not as a malformed number.
int parse_page_line(const std::vector<std::string>& words, const SourcePos& pos, int last_page,
                    PageDraft* draft, Diagnostics* diag) {
  int number = 0;
  if (words.size() < 2 || !parse_int(words[1], 0, 999, &number)) {
    report(diag, pos, kErrNumber, "\"page N\"");
    return 0;
  }
  if (number < 1 || number > kLastPage) {
    report(diag, pos, kErrPageRange, words[1]);
    return 0;
  }
  if (number <= last_page) {
    report(diag, pos, kErrPageOrder, "page " + words[1] + " after page " + std::to_string(last_page));
    return 0;
  }
  draft->page.pos = pos;
  draft->page.number = number;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "box") {
      draft->box = 1;
    } else if (word.rfind("class=", 0) == 0) {
      const Style* style = find_style(word.substr(6));
      // A page default carries only a colour class, so a style that also makes a menu item is
      // refused here.
      if (!style || style->item) {
        report(diag, pos, kErrStyle, word);
        return 0;
      }
      draft->default_class = style->colour_class;
    } else {
      report(diag, pos, kErrSyntax, "page option " + word);
      return 0;
    }
  }
  return 1;
}

// Reads the row number and styles before the bar, then the painting after it, where the byte next
// to the bar is column 1.
int parse_painted_row(const std::string& line, size_t bar, const SourcePos& pos, PageDraft* draft,
                      Diagnostics* diag) {
  std::vector<std::string> prefix = split_words(line.substr(0, bar));
  PaintedRow painted;
  painted.pos = pos;
  if (!parse_int(prefix[0], 0, 999, &painted.row) || painted.row < 1 || painted.row > kScreenRows) {
    report(diag, pos, kErrRowRange, prefix[0]);
    return 0;
  }
  // Rows must strictly rise, which rules out duplicates and lets finish_page meet the fields in
  // screen order.
  if (!draft->rows.empty() && draft->rows.back().row >= painted.row) {
    report(diag, pos, kErrRowOrder, prefix[0]);
    return 0;
  }
  for (size_t i = 1; i < prefix.size(); ++i) {
    if (!find_style(prefix[i])) {
      report(diag, pos, kErrStyle, prefix[i]);
      return 0;
    }
    painted.styles.push_back(prefix[i]);
  }
  int column = 1;
  // One pass is one screen column, however many source bytes it takes. The increment in the loop
  // header also runs after the continue below.
  for (size_t i = bar + 1; i < line.size(); ++column) {
    Cell cell;
    size_t used = 1;
    // Must come before the conversion, since this character has no PC code and would be reported
    // as an error.
    if (line.compare(i, 2, kEmptyMarker) == 0) {
      cell.mark = kMarkEmpty;
      used = 2;
    } else if (line[i] == '_') {
      cell.mark = kMarkField;
    } else {
      int n = source_char_to_pc(line, i, &cell.ch);
      if (n == 0) {
        report(diag, pos, kErrCharacter, "column " + std::to_string(column));
        return 0;
      }
      used = static_cast<size_t>(n);
    }
    i += used;
    if (column > kScreenColumns) {
      // Spaces past the last column are ignored, so trailing blanks do no harm; a character, field
      // or marker there is an error.
      if (cell.mark != kMarkNone || cell.ch != ' ') {
        report(diag, pos, kErrTooWide, "text at column " + std::to_string(column));
        return 0;
      }
      continue;
    }
    painted.cells[column] = cell;
  }
  draft->rows.push_back(painted);
  return 1;
}

// A "-" leaves the label, support form or name unset. Row, column and width are not known yet;
// finish_page fills them from the painting.
int parse_field_line(const std::vector<std::string>& words, const SourcePos& pos, PageDraft* draft,
                     Diagnostics* diag) {
  if (words.size() < 5) {
    report(diag, pos, kErrSyntax, "\"field KIND LABEL SUPPORT NAME [flags]\"");
    return 0;
  }
  LineSource line;
  line.pos = pos;
  line.kind = kind_of_letter(words[1]);
  if (line.kind < 0) {
    report(diag, pos, kErrKind, words[1]);
    return 0;
  }
  if (words[2] != "-" && !source_text_to_pc(words[2], &line.label)) {
    report(diag, pos, kErrCharacter, "in the label");
    return 0;
  }
  // Both "-" and "0" mean no support form; any other value must be a form number from 4 up.
  if (words[3] != "-" && words[3] != "0" && !parse_int(words[3], 4, kFormCount - 1, &line.support_form)) {
    report(diag, pos, kErrSupport, words[3]);
    return 0;
  }
  if (line.support_form != 0 && (line.label.empty() || static_cast<int>(line.label.size()) > kParentLabelLength)) {
    report(diag, pos, kErrLabel, "a line with a support form needs a label of 1 to 3 characters");
    return 0;
  }
  if (words[4] != "-") {
    if (!is_line_name(words[4])) {
      report(diag, pos, kErrName, words[4]);
      return 0;
    }
    line.name = words[4];
  }
  for (size_t i = 5; i < words.size(); ++i) {
    const std::string& flag = words[i];
    if (flag == "out") {
      line.not_input = 1;
    } else if (flag == "hi") {
      line.highlighted = 1;
    } else if (flag[0] == '@' || flag[0] == '=') {
      // A line takes one slot at most, given as "@+" for the next, "@120" for offset 120 or
      // "=NAME" for a named one. "@+" is tested first, ahead of the form that expects a number.
      if (line.slot_given) {
        report(diag, pos, kErrSyntax, "a second slot " + flag);
        return 0;
      }
      line.slot_given = 1;
      if (flag == "@+") {
        line.slot_mode = kSlotNext;
      } else if (flag[0] == '@') {
        if (!parse_int(flag.substr(1), 0, 65535, &line.slot_offset)) {
          report(diag, pos, kErrNumber, flag);
          return 0;
        }
        line.slot_mode = kSlotAt;
      } else {
        line.slot_mode = kSlotNamed;
        line.slot_name = flag.substr(1);
      }
    } else {
      report(diag, pos, kErrSyntax, "field flag " + flag);
      return 0;
    }
  }
  draft->fields.push_back(line);
  return 1;
}

// Finds the first complete double-line frame of the painting, takes it out of
// the cells, and returns it as the page's box record.
int take_box(PageDraft* draft, RecordSource* box) {
  // Gives null for a row that was not painted, so a frame with a missing row never counts as
  // complete. The caller keeps the column within 1 to the screen width.
  auto cell_at = [draft](int row, int column) -> Cell* {
    for (PaintedRow& painted : draft->rows)
      if (painted.row == row) return &painted.cells[column];
    return nullptr;
  };
  auto is = [&](int row, int column, uint8_t ch) {
    Cell* cell = cell_at(row, column);
    return cell && cell->mark == kMarkNone && cell->ch == ch;
  };
  for (PaintedRow& top_row : draft->rows) {
    for (int left = 1; left <= kScreenColumns; ++left) {
      if (!is(top_row.row, left, kFrameTopLeft)) continue;
      int top = top_row.row;
      // From a top left corner the search runs right to the other corner, then down both sides
      // together, and last checks the bottom edge. A candidate that fails anywhere is left as
      // painted, and the search goes on with the next corner.
      int right = left + 1;
      while (right <= kScreenColumns && is(top, right, kFrameHorizontal)) ++right;
      if (right > kScreenColumns || !is(top, right, kFrameTopRight)) continue;
      int bottom = top + 1;
      while (bottom <= kScreenRows && is(bottom, left, kFrameVertical) && is(bottom, right, kFrameVertical))
        ++bottom;
      if (bottom > kScreenRows || !is(bottom, left, kFrameBottomLeft) || !is(bottom, right, kFrameBottomRight))
        continue;
      int complete = 1;
      for (int c = left + 1; c < right; ++c)
        if (!is(bottom, c, kFrameHorizontal)) complete = 0;
      if (!complete) continue;
      for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
          // Only the edge is blanked, so texts and fields inside the frame stay. Each edge cell
          // was found by the tests above, so cell_at cannot give null here.
          if (r != top && r != bottom && c != left && c != right) continue;
          cell_at(r, c)->ch = ' ';
        }
      }
      char escape[48];
      // Two digits for each number keep the escape at the 13 bytes that the reader steps over. A
      // frame from row 3, column 5 to row 10, column 40 gives "@,03,05,10,40".
      std::snprintf(escape, sizeof escape, "@,%02d,%02d,%02d,%02d", top, left, bottom, right);
      box->pos = draft->page.pos;
      box->row = top;
      box->column = left;
      box->box = 1;
      box->text = escape;
      return 1;
    }
  }
  return 0;
}

// Turns the painting into records and lines, row by row and left to right, and pairs the nth
// painted field with the nth field line.
int finish_page(PageDraft* draft, Diagnostics* diag) {
  PageSource& page = draft->page;
  // The frame is taken out before the rows are scanned, or its characters would become texts. Its
  // record goes in first because the reader looks for a frame only in the first text of a page.
  if (draft->box) {
    RecordSource box;
    if (!take_box(draft, &box)) {
      report(diag, page.pos, kErrBox, "page " + std::to_string(page.number));
      return 0;
    }
    page.records.push_back(box);
  }
  size_t next_field = 0;
  for (const PaintedRow& painted : draft->rows) {
    int styled = 0;  // texts of the row so far
    auto add_record = [&](int column, const std::string& text) {
      RecordSource record;
      record.pos = painted.pos;
      record.row = painted.row;
      record.column = column;
      record.text = text;
      record.colour_class = draft->default_class;
      if (!painted.styles.empty()) {
        // The nth text takes the nth style and the last style repeats: "key plain" before four
        // texts gives key, plain, plain, plain. Empty texts use up a style too, fields do not.
        size_t k = static_cast<size_t>(styled) < painted.styles.size() ? static_cast<size_t>(styled)
                                                                       : painted.styles.size() - 1;
        // Cannot be null, because parse_painted_row accepted only known style words.
        const Style* style = find_style(painted.styles[k]);
        record.colour_class = style->colour_class;
        record.menu_item = style->item;
      }
      ++styled;
      page.records.push_back(record);
    };
    int column = 1;
    while (column <= kScreenColumns) {
      const Cell& cell = painted.cells[column];
      if (cell.mark == kMarkField) {
        int start = column;
        while (column <= kScreenColumns && painted.cells[column].mark == kMarkField) ++column;
        if (next_field >= draft->fields.size()) {
          report(diag, painted.pos, kErrFieldCount, "no field line for the field at column " + std::to_string(start));
          return 0;
        }
        // Copies the field line and adds its place; a run of underscores in columns 10 to 14 ends
        // with column at 15 and gives width 5.
        LineSource line = draft->fields[next_field++];
        line.row = painted.row;
        line.column = start;
        line.width = column - start;
        page.lines.push_back(line);
      } else if (cell.mark == kMarkEmpty) {
        add_record(column, "");
        ++column;
      } else if (cell.ch == ' ') {
        ++column;
      } else {
        int start = column;
        std::string text;
        int spaces = 0;
        // A text ends at three spaces, a field, an empty marker or the screen edge. "AB  CD   EF"
        // from column 1 gives "AB  CD" at 1 and "EF" at 10, as the two inner spaces are too few to
        // split it.
        while (column <= kScreenColumns && painted.cells[column].mark == kMarkNone && spaces < kRecordGap) {
          uint8_t ch = painted.cells[column].ch;
          spaces = ch == ' ' ? spaces + 1 : 0;
          text += static_cast<char>(ch);
          ++column;
        }
        // Drops the spaces counted towards the gap. The text began with a character other than a
        // space, so it never becomes empty here.
        text.erase(text.find_last_not_of(' ') + 1);
        add_record(start, text);
      }
    }
  }
  // Too few field lines have already returned above, so a difference means that some are left
  // over, and next_field is the first of them.
  if (next_field != draft->fields.size()) {
    report(diag, draft->fields[next_field].pos, kErrFieldCount, "no painted field for this field line");
    return 0;
  }
  for (size_t r = 0; r < page.records.size(); ++r) {
    const RecordSource& record = page.records[r];
    // The reader may take an "@" in a page's first text for a frame. With a painted box that
    // record is the box itself, and later texts may hold the sign.
    if (r == 0 && !record.box && record.text.find('@') != std::string::npos) {
      report(diag, record.pos, kErrAtSign, "");
      return 0;
    }
    if (record.menu_item) {
      // A menu item is keyed by its first byte, so that byte must exist and must not be a space,
      // 127 to 175, or 242.
      uint8_t key = record.text.empty() ? 0 : static_cast<uint8_t>(record.text[0]);
      if (key == 0 || key == ' ' || (key >= 127 && key <= 175) || key == 242) {
        report(diag, record.pos, kErrItemKey, "");
        return 0;
      }
    }
  }
  return 1;
}

}  // namespace

// Reads the directive, then collects each page in a draft that is finished when the next page
// starts or the lines run out. The first error ends the parse with 0, and out may then already
// hold earlier pages.
int parse_definition_source(const std::string& file, const std::vector<std::string>& lines,
                            DefinitionSource* out, Diagnostics* diag) {
  std::vector<std::string> words;
  int directive_line = first_directive(lines, &words);
  out->pos = SourcePos{file, directive_line};
  int number = 0;
  if (words.size() != 2 || (words[0] != "form" && words[0] != "screens")) {
    report(diag, out->pos, kErrDirective, "a definition starts with \"form N\" or \"screens N\"");
    return 0;
  }
  if (words[0] == "form") {
    if (!parse_int(words[1], 1, kFormCount - 1, &number)) {
      report(diag, out->pos, kErrNumber, "form 1 to 18");
      return 0;
    }
    out->form = number;
  } else {
    if (!parse_int(words[1], 1, kScreensFileCount, &number)) {
      report(diag, out->pos, kErrNumber, "screens 1 to 3");
      return 0;
    }
    out->screens = number;
  }
  PageDraft draft;
  int in_page = 0;
  int last_page = 0;
  // The directive's line number counts from 1, so used as an index from 0 it already points to the
  // line after it.
  for (size_t i = static_cast<size_t>(directive_line); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SourcePos pos{file, static_cast<int>(i) + 1};
    if (is_blank_or_comment(line)) continue;
    std::vector<std::string> line_words = split_words(line);
    // The first bar separates the prefix from the painting; further bars belong to the painting.
    size_t bar = line.find('|');
    if (line_words[0] == "page") {
      if (in_page) {
        if (!finish_page(&draft, diag)) return 0;
        out->pages.push_back(draft.page);
      }
      // A fresh draft keeps the rows, fields, box option and default class of one page from
      // reaching the next.
      draft = PageDraft{};
      if (!parse_page_line(line_words, pos, last_page, &draft, diag)) return 0;
      last_page = draft.page.number;
      in_page = 1;
    } else if (line_words[0] == "field") {
      if (!in_page) {
        report(diag, pos, kErrDirective, "field before the first page");
        return 0;
      }
      if (!parse_field_line(line_words, pos, &draft, diag)) return 0;
    } else if (bar != std::string::npos && is_row_prefix(line.substr(0, bar))) {
      if (!in_page) {
        report(diag, pos, kErrDirective, "painted row before the first page");
        return 0;
      }
      if (!parse_painted_row(line, bar, pos, &draft, diag)) return 0;
    } else {
      report(diag, pos, line_words[0] == "form" || line_words[0] == "screens" ? kErrDirective : kErrSyntax,
             line_words[0]);
      return 0;
    }
  }
  // No page line follows the last page, so it has to be finished here.
  if (in_page) {
    if (!finish_page(&draft, diag)) return 0;
    out->pages.push_back(draft.page);
  }
  if (out->pages.empty()) {
    report(diag, out->pos, kErrNoPages, "");
    return 0;
  }
  return 1;
}
