// The catalogue source: one row per form, "NN: code,title,print,copies,
// description," in form order, checked against the catalogue file's format
// and pools and written out as NYFORMS.S93.
#include "datac/datac.h"
#include "datac/source_util.h"

namespace {

constexpr int kFieldCount = 5;
constexpr int kMaxCopiesLimit = kMaxCopies - 1;  // copy 0 is always the main form

int is_code_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Expects fields already converted to PC text, so the code's length counts the bytes that go into
// the file. Title and description are not looked at here and may be empty.
int check_row(const CatalogRow& row, const SourcePos& pos, Diagnostics* diag) {
  if (row.code.empty() || static_cast<int>(row.code.size()) > kCatalogCodeLength) {
    report(diag, pos, kErrCatalog, "the code must have 1 to 6 characters");
    return 0;
  }
  for (char c : row.code) {
    if (!is_code_character(c)) {
      report(diag, pos, kErrCatalog, "the code names the print file: only A-Z and 0-9");
      return 0;
    }
  }
  if (row.print_code != "Y" && row.print_code != "N") {
    report(diag, pos, kErrCatalog, "the print code must be Y or N");
    return 0;
  }
  // The number is parsed only to check its range; the row keeps the text, and build_catalog_file
  // writes that text as it stands.
  int copies = 0;
  if (!parse_int(row.max_copies, 1, kMaxCopiesLimit, &copies)) {
    report(diag, pos, kErrCatalog, "max copies must be a number from 1 to 99");
    return 0;
  }
  return 1;
}

}  // namespace

int parse_catalog_source(const std::string& file, const std::vector<std::string>& lines,
                         CatalogSource* out, Diagnostics* diag) {
  std::vector<std::string> words;
  int directive_line = first_directive(lines, &words);
  out->pos = SourcePos{file, directive_line};
  if (words.size() != 1 || words[0] != "catalog") {
    report(diag, out->pos, kErrDirective, "a catalogue source starts with \"catalog\"");
    return 0;
  }
  int next_row = 0;
  // Running totals over all rows so far, in the same order as pool_sizes and pool_names.
  int pools[3] = {0, 0, 0};
  const int pool_sizes[3] = {kCatalogCodePool, kCatalogTitlePool, kCatalogDescriptionPool};
  const char* const pool_names[3] = {"codes", "titles", "descriptions"};
  for (size_t i = static_cast<size_t>(directive_line); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SourcePos pos{file, static_cast<int>(i) + 1};
    if (is_blank_or_comment(line)) continue;
    size_t colon = line.find(':');
    int number = -1;
    if (colon == std::string::npos || !parse_int(line.substr(0, colon), 0, 99, &number)) {
      report(diag, pos, kErrSyntax, "a row is \"NN: code,title,print,copies,description,\"");
      return 0;
    }
    // The first test refuses gaps, repeats and swapped rows. The second is still needed: after 19
    // good rows next_row is 19, so a row "19:" would pass the first test and index past the end of
    // out->rows.
    if (number != next_row || number >= kFormCount) {
      report(diag, pos, kErrCatalog, "rows must be numbered 0 to 18 in order");
      return 0;
    }
    // Spaces between the colon and the code are dropped; spaces inside the fields are kept.
    size_t start = line.find_first_not_of(' ', colon + 1);
    std::string text = start == std::string::npos ? "" : line.substr(start);
    std::string fields[kFieldCount];
    // Start of the field being cut. Each pass moves it one past the comma found, so after the loop
    // it stands behind the fifth comma, where the check for trailing text begins.
    size_t from = 0;
    for (int f = 0; f < kFieldCount; ++f) {
      size_t comma = text.find(',', from);
      if (comma == std::string::npos) {
        report(diag, pos, kErrCatalog, "each of the five fields ends with a comma");
        return 0;
      }
      fields[f] = text.substr(from, comma - from);
      from = comma + 1;
    }
    // The program ignores what follows the fifth comma, so anything there is
    // a description cut short by a comma of its own.
    if (text.find_first_not_of(' ', from) != std::string::npos) {
      report(diag, pos, kErrCatalog, "text after the fifth comma (a field cannot hold a comma)");
      return 0;
    }
    // The fields go straight into the caller's catalogue before they are checked, so after a
    // return of 0 its contents are unusable.
    CatalogRow& row = out->rows[number];
    std::string* targets[kFieldCount] = {&row.code, &row.title, &row.print_code, &row.max_copies,
                                         &row.description};
    for (int f = 0; f < kFieldCount; ++f) {
      // Conversion comes before check_row and the pool count because both measure PC bytes, not
      // the UTF-8 bytes of the source.
      if (!source_text_to_pc(fields[f], targets[f])) {
        report(diag, pos, kErrCharacter, "in field " + std::to_string(f + 1));
        return 0;
      }
    }
    if (!check_row(row, pos, diag)) return 0;
    const std::string* pooled[3] = {&row.code, &row.title, &row.description};
    for (int p = 0; p < 3; ++p) {
      // Each text costs one byte beyond its length, so a code of 5 characters takes 6 from the
      // codes pool. An empty title still takes 1.
      pools[p] += static_cast<int>(pooled[p]->size()) + 1;
      if (pools[p] > pool_sizes[p]) {
        report(diag, pos, kErrTextPool,
               std::string(pool_names[p]) + " exceed " + std::to_string(pool_sizes[p]) + " bytes");
        return 0;
      }
    }
    ++next_row;
  }
  // Too many rows were refused in the loop, so only a short catalogue gets here. One that stops
  // after row 4 reports 5 rows, at the last line of the source.
  if (next_row != kFormCount) {
    report(diag, SourcePos{file, static_cast<int>(lines.size())}, kErrCatalog,
           "the catalogue needs 19 rows, forms 0 to 18; it has " + std::to_string(next_row));
    return 0;
  }
  return 1;
}

// Row numbers are not written: a form is known by its row's position, which is why the parser
// insists on strict order. The comma before the line end closes the fifth field.
std::string build_catalog_file(const CatalogSource& catalog) {
  std::string bytes;
  for (const CatalogRow& row : catalog.rows) {
    bytes += row.code + "," + row.title + "," + row.print_code + "," + row.max_copies + "," +
             row.description + ",\r\n";
  }
  return bytes;
}
