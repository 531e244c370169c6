// The compiler's numbered messages, and the line splitting and first-directive
// test that every source reader shares.
#include <cstdio>

#include "datac/datac.h"
#include "datac/source_util.h"

namespace {

// Pairs a code with the fixed part of its message; what varies is passed to report() as the
// detail.
struct ErrorEntry {
  DatacError code;
  const char* text;
};

// Searched by code, so the order of the rows is free. The numbers in some texts repeat limits that
// are checked elsewhere and must change together with them.
constexpr ErrorEntry kErrors[] = {
    {kErrOpen, "cannot read the file"},
    {kErrWrite, "cannot write the output"},
    {kErrDirective, "unknown or misplaced directive"},
    {kErrDuplicateSource, "a second source for the same output"},
    {kErrPageRange, "page number outside 1..29"},
    {kErrPageOrder, "pages must come in rising order"},
    {kErrRowRange, "row outside 1..25"},
    {kErrRowOrder, "painted rows must come in rising order"},
    {kErrTooWide, "painted row wider than 80 columns"},
    {kErrCharacter, "character that the data files cannot hold"},
    {kErrStyle, "unknown style word"},
    {kErrFieldCount, "field lines and painted fields do not pair up"},
    {kErrKind, "unknown kind"},
    {kErrLabel, "label cannot be used"},
    {kErrSupport, "support form must be one of forms 4 to 18"},
    {kErrName, "name cannot be used"},
    {kErrTooManyLines, "more than 255 lines in one definition"},
    {kErrTooManyRecords, "more than 255 texts in one definition"},
    {kErrTextPool, "texts over their pool"},
    {kErrLabelPool, "labels over their pool"},
    {kErrDataSize, "layout larger than the form's data size"},
    {kErrSlotOverlap, "slot overlaps another slot"},
    {kErrSlotUnknown, "no such slot for this form"},
    {kErrSlotKind, "line and slot hold values of different sizes"},
    {kErrSlotFlag, "slot given for a form without a fixed layout"},
    {kErrBox, "box without a complete double-line frame painted on the page"},
    {kErrAtSign, "\"@\" in the first text of a page is read as a box"},
    {kErrItemKey, "menu item must start with a plain character, its key"},
    {kErrCatalog, "catalogue row breaks its format"},
    {kErrMissing, "a required source is missing"},
    {kErrArea, "slot area cannot be used"},
    {kErrNoPages, "definition without pages"},
    {kErrSyntax, "line fits no form of this source"},
    {kErrNumber, "number expected"},
    {kErrPrintLine, "no such line in the form"},
    {kErrFieldCode, "unknown field code"},
    {kErrPlaceholder, "placeholders and their names do not pair up"},
    {kErrUnprinted, "a line of the form is not printed"},
    {kErrPrintPage, "page does not fit the paper"},
    {kErrHelpText, "text that the help viewer would not show as written"},
    {kErrAnchor, "anchor cannot be used"},
    {kErrTopic, "topic must be one of forms 1 to 18, once"},
    {kErrHelpSize, "help text over the viewer's 8800 bytes"},
    {kErrMessage, "message cannot be used"},
    {kErrPrimeTarget, "no such line or import target"},
    {kErrPrimeAction, "action unknown or unfit for its target"},
};

}  // namespace

// A code without a row still gets the general text, so report() has something to print for it.
const char* describe_error(DatacError code) {
  for (const ErrorEntry& entry : kErrors)
    if (entry.code == code) return entry.text;
  return "error";
}

void report(Diagnostics* diag, const SourcePos& pos, DatacError code, const std::string& detail) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", pos.line);
  diag->text += pos.file;
  if (pos.line > 0) {
    diag->text += ':';
    diag->text += number;
  }
  std::snprintf(number, sizeof number, "%d", static_cast<int>(code));
  diag->text += ": error ";
  diag->text += number;
  diag->text += ": ";
  diag->text += describe_error(code);
  if (!detail.empty()) {
    diag->text += ": ";
    diag->text += detail;
  }
  diag->text += '\n';
  diag->errors += 1;
}

// Blank lines are kept, so index + 1 is the line number used in messages: "a\n\nb" gives three
// entries. Carriage returns are dropped wherever they stand, which lets sources with either line
// ending read the same.
std::vector<std::string> split_source_lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string current;
  for (char c : bytes) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else if (c != '\r') {
      current += c;
    }
  }
  // A source is the writer's own text: its last line counts even without a
  // line feed.
  if (!current.empty()) lines.push_back(current);
  return lines;
}

// A '#' starts a comment only as the first character after spaces and tabs; later in a line it is
// ordinary text.
bool is_blank_or_comment(const std::string& line) {
  size_t i = line.find_first_not_of(" \t");
  return i == std::string::npos || line[i] == '#';
}

// Runs of spaces and tabs count as one separator, so no word is empty and callers may look at the
// first character of a word. There is no quoting.
std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  std::string current;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!current.empty()) words.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) words.push_back(current);
  return words;
}

// Takes digits only, so a sign or a space fails, while leading zeros pass: "007" is 7. Both bounds
// are inclusive. On failure *out keeps its old value.
int parse_int(const std::string& text, int low, int high, int* out) {
  // Six digits reach 999999 at most, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 6) return 0;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return 0;
  *out = value;
  return 1;
}

// Returns the line number counted from 1, which is also the index of the line after the directive;
// parsers start their loops there. When there is no directive it returns 0 and leaves words as it
// was.
int first_directive(const std::vector<std::string>& lines, std::vector<std::string>* words) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (is_blank_or_comment(lines[i])) continue;
    *words = split_words(lines[i]);
    return static_cast<int>(i) + 1;
  }
  return 0;
}

// Looks at the first word alone. The rest of the directive is left to the parser of that source,
// so "prime" with a wrong second word is still classified as a prime source.
SourceKind classify_source(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  if (!first_directive(lines, &words) || words.empty()) return kSourceUnknown;
  if (words[0] == "catalog") return kSourceCatalog;
  if (words[0] == "screens") return kSourceScreens;
  if (words[0] == "form") return kSourceForm;
  if (words[0] == "area") return kSourceArea;
  if (words[0] == "print") return kSourcePrint;
  if (words[0] == "help") return kSourceHelp;
  if (words[0] == "messages") return kSourceMessages;
  if (words[0] == "prime") return kSourcePrime;
  return kSourceUnknown;
}

// Each step advances by the number of source bytes that made up the character, so the result can
// be shorter than the source. On failure pc holds what was converted before the bad character.
int source_text_to_pc(const std::string& text, std::string* pc) {
  pc->clear();
  for (size_t i = 0; i < text.size();) {
    uint8_t c = 0;
    int used = source_char_to_pc(text, i, &c);
    if (used == 0) return 0;
    *pc += static_cast<char>(c);
    i += static_cast<size_t>(used);
  }
  return 1;
}

namespace {

// C++ keywords, which is_line_name() refuses, so that an accepted name can stand as an identifier
// in C++ code.
constexpr const char* kKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

}  // namespace

// Accepts 1 to 60 characters, starting with a small letter: "line_1b" passes, while "1b", "Line"
// and "int" do not. A dot is refused too, which lets the prime sources write "f12.name" without
// confusion.
int is_line_name(const std::string& name) {
  if (name.empty() || name.size() > 60) return 0;
  if (name[0] < 'a' || name[0] > 'z') return 0;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return 0;
  for (const char* keyword : kKeywords)
    if (name == keyword) return 0;
  return 1;
}

// The position of a letter in the string is its kind code, A being 0 and X being 9. The order must
// therefore agree with the kind constants and with the same string in prime_source.cpp. Small
// letters give -1.
int kind_of_letter(const std::string& letter) {
  static const char kLetters[] = "ABYIN$%Z@X";
  if (letter.size() != 1) return -1;
  for (int k = 0; kLetters[k] != 0; ++k)
    if (kLetters[k] == letter[0]) return k;
  return -1;
}

// The width matters for text alone, which takes one byte more than its width; text of width 10
// takes 11 bytes. Both layouts and the slot comparison rely on these sizes.
int measure_value(int kind, int width) {
  switch (kind) {
    case kKindA: return width + 1;
    case kKindB: case kKindY: return 1;
    case kKindI: return 2;
    default: return 4;
  }
}

// Text and one-character values may start anywhere, and numbers go to the next even offset: 7
// becomes 8 and 8 stays. A four-byte number needs no more than that, so 10 stays 10.
int align_slot(int offset, int kind) {
  int even = !(kind == kKindA || kind == kKindB || kind == kKindY);
  return even ? (offset + 1) & ~1 : offset;
}
