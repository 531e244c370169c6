// The data compiler: reads the readable sources under data/ (the form
// catalogue, the menu screens, the form definitions and the named slot areas
// of the fixed layouts) and produces the module's binary data files and the
// generated header of line names and slot tables. Also decodes a compiled
// definition again, for inspection and for checking the encoder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "federal/prime_row.h"
#include "store/forms.h"

// ---- Diagnostics --------------------------------------------------------

enum DatacError : int {
  kErrOpen = 1,             // a file cannot be read
  kErrWrite = 2,            // an output cannot be written
  kErrDirective = 3,        // unknown or misplaced directive
  kErrDuplicateSource = 4,  // two sources for one output or area
  kErrPageRange = 5,        // page number outside 1..29
  kErrPageOrder = 6,        // pages not in rising order
  kErrRowRange = 7,         // row outside 1..25
  kErrRowOrder = 8,         // painted rows not in rising order
  kErrTooWide = 9,          // painted row wider than 80 columns
  kErrCharacter = 10,       // a character the files cannot hold
  kErrStyle = 11,           // unknown style word
  kErrFieldCount = 12,      // field lines and painted fields do not pair up
  kErrKind = 13,            // unknown kind letter
  kErrLabel = 15,           // label unusable
  kErrSupport = 16,         // support form outside 4..18
  kErrName = 17,            // line or slot name unusable or repeated
  kErrTooManyLines = 18,
  kErrTooManyRecords = 19,
  kErrTextPool = 20,        // texts over their pool
  kErrLabelPool = 21,       // labels over their pool
  kErrDataSize = 22,        // layout larger than the form's data size
  kErrSlotOverlap = 23,
  kErrSlotUnknown = 24,     // named slot missing or not for this form
  kErrSlotKind = 25,        // line and slot hold values of different sizes
  kErrSlotFlag = 26,        // slot given where the layout is not fixed
  kErrBox = 27,             // "box" without a complete painted frame
  kErrAtSign = 28,          // "@" in a page's first text would draw a box
  kErrItemKey = 29,         // menu item without a plain first character
  kErrCatalog = 30,         // catalogue row breaks its format
  kErrMissing = 31,         // a required source is missing
  kErrArea = 32,            // slot area declaration unusable
  kErrNoPages = 33,         // definition without pages
  kErrSyntax = 34,          // a line that fits no form of the source
  kErrNumber = 35,          // a number where none or a bad one stands
  kErrPrintLine = 36,       // a print source names a line its form does not have
  kErrFieldCode = 37,       // a print source names an unknown field code
  kErrPlaceholder = 38,     // placeholders and their names do not pair up, or one is too narrow
  kErrUnprinted = 39,       // a line of the form missing from a section
  kErrPrintPage = 40,       // a printed page longer than the paper
  kErrHelpText = 41,        // help or message text the viewer would misread
  kErrAnchor = 42,          // anchor outside 0..24, repeated, or with no line after it
  kErrTopic = 43,           // topic outside 1..18 or given twice
  kErrHelpSize = 44,        // help text over the viewer's buffer
  kErrMessage = 45,         // message code unusable or repeated, or without text
  kErrPrimeTarget = 46,     // mapping row names no such line or import target
  kErrPrimeAction = 47,     // mapping row's action unknown or unfit for its target
};

// Messages collected while compiling, each "FILE:LINE: error N: text".
struct Diagnostics {
  std::string text;
  int errors = 0;
};

struct SourcePos {
  std::string file;
  int line = 0;
};

void report(Diagnostics* diag, const SourcePos& pos, DatacError code, const std::string& detail);
const char* describe_error(DatacError code);

// ---- Fixed facts of the module -------------------------------------------

constexpr int kLastPage = kMaxPages;          // pages 1..29
// A page's end index is an 8-bit byte of the catalogue row, so a definition
// can place at most 255 lines and 255 records on its pages.
constexpr int kDefinitionItemLimit = kMaxLines - 1;
constexpr int kMaxFieldWidth = 127;
constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int kCatalogCodePool = 500;
constexpr int kCatalogTitlePool = 1000;
constexpr int kCatalogDescriptionPool = 2500;
constexpr int kCatalogCodeLength = 6;     // "GX" + code must stay an 8-character name
constexpr int kParentLabelLength = 3;     // a copy keeps its parent line's label in 4 bytes
constexpr int kScreensFileCount = 3;      // NYSCRN1.S93 .. NYSCRN3.S93
constexpr int kDefinitionHeaderBytes = 19 * 4;

// Bytes of one copy's data, by form.
extern const uint16_t kDatacDataSizes[kFormCount];
// 1 for the forms whose lines sit at fixed places of the data area.
int has_fixed_layout(int form);

// ---- Screen text ---------------------------------------------------------

// Converts one UTF-8 character at text[i] to its PC byte; returns the bytes
// used, or 0 when it has no PC form. The empty-record marker is not a PC
// character and is handled by the caller.
int source_char_to_pc(const std::string& text, size_t i, uint8_t* out);

// Encodes PC text for a screen record: runs of one character become the
// run-length escape, dictionary words their codes (only with words = 1), and
// characters that the drawing would read as codes are escaped. Returns 0 when
// the text holds a byte no record can carry (0 or 255).
int encode_screen_text(const std::string& pc, int words, std::string* out);

// The characters an encoded text draws, as the screen drawing expands it
// (box escape not included).
std::string expand_screen_text(const std::string& encoded);

// Encodes PC text for a print file: dictionary words become their codes,
// runs of one character the repeat command (242, character, count - 1), and
// the bytes a print file reads as words or commands the repeat of one. Two
// slashes in a row are parted by the no-op command, so that they never read
// as a section marker. Returns 0 for a text holding byte 0 or 255.
int encode_print_text(const std::string& pc, std::string* out);

// ---- Sources --------------------------------------------------------------

struct CatalogRow {
  std::string code, title, print_code, max_copies, description;  // PC text
};

struct CatalogSource {
  SourcePos pos;
  CatalogRow rows[kFormCount];
};

enum SlotMode : int {
  kSlotNext = 0,   // right after the previous line's slot ("@+", the default)
  kSlotAt = 1,     // at an explicit offset ("@N")
  kSlotNamed = 2,  // a slot of an area ("=name")
};

struct RecordSource {
  SourcePos pos;
  int row = 0, column = 0;
  int colour_class = 0;  // 0..3
  int menu_item = 0;
  int box = 0;           // holds the page's box escape
  std::string text;      // PC characters; for the box record, the escape
};

struct LineSource {
  SourcePos pos;
  int row = 0, column = 0, width = 0;
  int kind = 0;          // kind code 0..9
  int highlighted = 0, not_input = 0;
  int support_form = 0;
  std::string label;     // PC characters; empty = none
  std::string name;      // empty = none
  int slot_mode = kSlotNext;
  int slot_given = 0;    // the source gave a slot flag
  int slot_offset = 0;   // kSlotAt
  std::string slot_name; // kSlotNamed
};

struct PageSource {
  SourcePos pos;
  int number = 0;
  std::vector<RecordSource> records;
  std::vector<LineSource> lines;
};

struct DefinitionSource {
  SourcePos pos;
  int screens = 0;   // 1..3 for a menu screens file, 0 for a form
  int form = 0;      // 1..18 for a form, 0 for a menu screens file
  std::vector<PageSource> pages;
};

struct AreaSlot {
  SourcePos pos;
  std::string name;
  int kind = 0, width = 0;
  int offset = 0, size = 0;
  uint32_t forms = 0;  // bit f: form f may use the slot
};

struct SlotArea {
  SourcePos pos;
  std::string name;
  uint32_t forms = 0;
  std::vector<AreaSlot> slots;
};

// Each parser returns 1, or 0 after reporting the first breach.
int parse_catalog_source(const std::string& file, const std::vector<std::string>& lines,
                         CatalogSource* out, Diagnostics* diag);
int parse_definition_source(const std::string& file, const std::vector<std::string>& lines,
                            DefinitionSource* out, Diagnostics* diag);
int parse_area_source(const std::string& file, const std::vector<std::string>& lines,
                      SlotArea* out, Diagnostics* diag);

// ---- Help texts and the review messages -------------------------------------

constexpr int kHelpTextBytes = 8800;      // the viewer's buffer: each line and its end mark
constexpr int kHelpLineColumns = 56;      // columns 24 to 79 of the viewer's box
constexpr int kHelpLastAnchor = 24;
constexpr int kHelpTopicCount = 18;       // topic k is the help of catalogue row k
constexpr int kGeneralHelpFileCount = 2;  // NYSCRN1.H93, NYSCRN2.H93

// A compiled help source: ZI93.H93 (general 0, topics[1..18]) or a general
// help file without a header (general 1 or 2, topics[0]). Each topic is its
// items ended by "~".
struct CompiledHelp {
  SourcePos pos;
  int general = 0;
  std::string topics[kFormCount];
  int have_topic[kFormCount] = {};
  int anchors[kFormCount] = {};  // bit n: the topic has anchor n
};

struct CompiledMessages {
  SourcePos pos;
  std::vector<std::string> codes;
  std::vector<std::vector<std::string>> texts;
};

int parse_help_source(const std::string& file, const std::vector<std::string>& lines,
                      CompiledHelp* out, Diagnostics* diag);
int parse_message_source(const std::string& file, const std::vector<std::string>& lines,
                         CompiledMessages* out, Diagnostics* diag);
// The bytes of ZI93.H93 (the 19 offsets, then the topics) or of a general
// help file; the text of ZI93.MSG.
std::string build_help_file(const CompiledHelp& help);
std::string build_message_file(const CompiledMessages& messages);

// What a source's first directive says it is.
enum SourceKind : int {
  kSourceUnknown = 0, kSourceCatalog, kSourceScreens, kSourceForm, kSourceArea, kSourcePrint,
  kSourceHelp, kSourceMessages, kSourcePrime
};
SourceKind classify_source(const std::vector<std::string>& lines);

// Splits a file's bytes into lines (line feeds end them, carriage returns go).
std::vector<std::string> split_source_lines(const std::string& bytes);

// ---- Layouts and output -----------------------------------------------------

// The byte size of a value of the kind (width for text).
int measure_value(int kind, int width);

struct CompiledDefinition {
  std::string bytes;             // the items, ended by "~"
  std::vector<int16_t> slots;    // fixed layouts: each line's slot offset
  std::vector<std::string> names;  // each line's name ("" = none)
  std::vector<int16_t> offsets;  // forms: each line's slot offset, packed or fixed
  std::vector<uint8_t> kinds;    // each line's kind code
  std::vector<uint8_t> widths;   // each line's width
  int text_bytes = 0;            // text block use
  int label_bytes = 0;           // label pool use
};

// Checks the definition against the format's limits and lays out its slots
// (areas give the named slots); returns 1 with the compiled items, or 0.
// label_pool_used carries the form label pool's use from form to form.
int compile_definition(const DefinitionSource& def, const std::vector<SlotArea>& areas,
                       int* label_pool_used, CompiledDefinition* out, Diagnostics* diag);

// The text of NYFORMS.S93.
std::string build_catalog_file(const CatalogSource& catalog);

// ---- Print files -------------------------------------------------------------

constexpr int kPaperRows = 66;     // lines of one printed page
constexpr int kPaperColumns = 80;  // columns of one printed line

enum PrintItemKind : int {
  kItemValue = 0,  // the line's formatted value
  kItemCheck,      // an X when the line's value starts with a character
  kItemCode,       // a named field code
};

struct PrintItem {
  SourcePos pos;
  int kind = kItemValue;
  int line = -1;         // kItemValue, kItemCheck
  char check = 0;        // kItemCheck
  std::string code;      // kItemCode
  int column = 0;        // 1-based first cell
  int cells = 0;         // cells painted for it
};

struct PrintRow {
  SourcePos pos;
  int row = 0;
  int bold = 0;
  std::string text;      // 80 PC characters, placeholders as spaces
  std::vector<PrintItem> items;
};

struct PrintPage {
  SourcePos pos;
  char character = '1';
  int laser = 1;         // has a laser form file (when the form has section '2')
  std::vector<PrintRow> rows;
};

struct PrintSource {
  SourcePos pos;
  int form = 0;
  std::string file_base;     // print file name without ".P93"
  std::string laser_base;    // laser form files: laser_base + "L" + page + ".HP"
  int sections[3] = {};      // '1', '2', '4' wanted
  std::vector<int> unprinted;
  std::vector<PrintPage> pages;
};

struct CompiledPrint {
  std::string file_name;      // e.g. "NY201.P93" (sections '1' and '2'), "" when none
  std::string bytes;
  std::string graphic_name;   // "GX" + base + ".P93" (section '4'), "" when none
  std::string graphic_bytes;
  std::vector<std::string> laser_names;  // each laser page's ".HP" file
  std::vector<std::string> laser_bytes;
};

// Reads a print source against the compiled definition of its form (line
// names, kinds and widths), checks it, and compiles its files; 1 or 0.
int compile_print_source(const std::string& file, const std::vector<std::string>& lines,
                         const CompiledDefinition* forms, const int* have_form, CompiledPrint* out,
                         Diagnostics* diag);

// The printed width of a line's value by kind code and width (the amount
// kinds gain their separator place).
int printed_value_width(int kind, int width);
// The field codes a print file may name, and the widest text each gives;
// 0 for an unknown code.
int field_code_width(const std::string& code);

// One step of a print file as the engine reads it, for inspection.
struct PrintStep {
  char section = 0;    // the section in force, 0 before the first marker
  int command = -1;    // -1 for text, else the command byte
  std::string text;    // text: the characters printed (words expanded)
  int args[3] = {};    // the argument bytes of a command
  std::string name;    // name argument
};

// Splits a print file into its steps; 0 with a reason when it ends inside a
// command or a name runs past its limit.
int decode_print_file(const std::string& bytes, std::vector<PrintStep>* steps, std::string* why);
// The steps written out readably: one printed line per output line, each
// command named in braces.
std::string describe_print_file(const std::vector<PrintStep>& steps);
// A laser form file written out readably: each escape sequence on a line.
std::string describe_laser_file(const std::string& bytes);

// ---- Federal mapping tables -------------------------------------------------

// One row of a "prime main" or "prime common" source, before its names are
// resolved against the compiled forms.
struct PrimeSourceRow {
  SourcePos pos;
  int federal_form = 0, federal_line = 0, action = 0;
  std::string line;    // main rows: NAME (a line of the table's form) or fN.NAME
  std::string target;  // an import target; empty = the line itself
  uint32_t tables = 0; // main rows: bit t for the main table of form t
};

struct PrimeSource {
  SourcePos pos;
  int main = 0;  // 1 for "prime main", 0 for "prime common"
  std::vector<PrimeSourceRow> rows;
};

int parse_prime_source(const std::string& file, const std::vector<std::string>& lines,
                       PrimeSource* out, Diagnostics* diag);

struct CompiledSet {
  CatalogSource catalog;
  int have_catalog = 0;
  CompiledDefinition forms[kFormCount];      // [1..18]
  int have_form[kFormCount] = {};
  CompiledDefinition screens[kScreensFileCount + 1];  // [1..3]
  int have_screens[kScreensFileCount + 1] = {};
  std::vector<SlotArea> areas;
  std::vector<CompiledPrint> prints;
  CompiledHelp help[kGeneralHelpFileCount + 1];  // [0] ZI93.H93, [1..2] NYSCRN1/2.H93
  int have_help[kGeneralHelpFileCount + 1] = {};
  CompiledMessages messages;
  int have_messages = 0;
  PrimeSource prime_main, prime_common;
  int have_prime_main = 0, have_prime_common = 0;
  // The compiled tables, each ended by its end row: [0] common, [1..3] main.
  std::vector<PrimeMapRow> prime_tables[4];
};

// Resolves the mapping rows' line and target names against the compiled
// forms and checks each action against its target; 1, or 0 after reports.
int compile_prime_tables(CompiledSet* set, Diagnostics* diag);
// The text of prime_tables.h.
std::string build_prime_header(const CompiledSet& set);

// The bytes of ZI93.S93: the 19 offsets, then the definitions of forms 1..18.
std::string build_definitions_file(const CompiledSet& set);
// The text of form_lines.h.
std::string build_line_header(const CompiledSet& set);

// Reads, checks and compiles every source; 1 when all went through.
int compile_sources(const std::vector<std::string>& paths, CompiledSet* set, Diagnostics* diag);

// The command line of zi93-datac (and of zi93-data --compile):
//   --program-dir DIR --generated-dir DIR SOURCE...
// Returns the exit status: 0, 1 after source errors, 2 after a usage error.
int run_datac(int argc, const char* const* argv, std::string* err);

// ---- Reading back ----------------------------------------------------------

struct DecodedRecord {
  uint8_t place = 0, column = 0;
  std::string text;  // encoded, as stored
};

struct DecodedLine {
  uint8_t row = 0, column = 0, kind = 0, width = 0, support_form = 0;
  int has_label = 0;
  std::string label;
};

struct DecodedDefinition {
  std::vector<DecodedRecord> records;
  std::vector<DecodedLine> lines;
  uint8_t page_first_line[kMaxPages + 2] = {};
  uint8_t page_first_record[kMaxPages + 2] = {};
  int page_count = 0;
};

// Reads one definition from offset the way the program does; 0 with a reason
// when the bytes break the format or the tables' limits.
int decode_definition(const std::string& bytes, size_t offset, DecodedDefinition* out,
                      std::string* why);

// The 25 rows of 80 PC characters that a page draws: boxes, texts, and each
// line's field as a row of "_".
std::vector<std::string> render_page(const DecodedDefinition& def, int page);

// The command line of zi93-data: --compile ARGS, or --show FILE [FORM] PAGE.
int run_data_tool(int argc, const char* const* argv, std::string* out, std::string* err);
