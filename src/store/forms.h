// The form catalogue, the working definition tables, the copies of a return
// and the active-form references: the types of the records the return in
// memory is made of (store/return_in_memory.h holds the record itself);
// catalog.h and definitions.h hold the operations on them.
#pragma once
#include <cstdint>

constexpr int kDirectoryWidth = 64;   // a DOS drive and path, as DOS limits it
constexpr int kFormCount = 19;        // forms 0..18
constexpr int kMenuForm = 0;
// The menu screens file of the main menu, which is the menu form again
// whenever a menu of another screens file ends.
constexpr const char* kMainScreensFile = "NYSCRN1.S93";
constexpr int kStatementForm = 17;
constexpr int kMaxPages = 29;         // pages 1..29 of a definition
constexpr int kMaxLines = 256;
constexpr int kMaxRecords = 256;
constexpr int kMaxCopies = 100;       // CopyTable entries 0..99
constexpr int kMaxChainDepth = 9;
constexpr int kMainFormDataSize = 1248;
constexpr int kLargestDataSize = 2556;
constexpr int kFormTextBlockSize = 7000;
constexpr int kMenuTextPoolSize = 8800;
constexpr int kMenuLabelPoolSize = 100;
constexpr int kFormLabelPoolSize = 6000;
// The definition cache pool. A DOS machine could spare 48,000 bytes; the
// records here hold 8-byte pointers where DOS had 4-byte ones, and in them
// the shipped definitions of all 18 forms take about 78,000 bytes, so the
// pool is twice that size: going back to any form never reads ZI93.S93
// again (a test keeps the shipped forms within it).
constexpr int kCachePoolSize = 96000;

// Kind codes of a line (bits 0-3 of the kind byte).
enum LineKind : uint8_t {
  kKindA = 0,  // text: width characters + NUL
  kKindB = 1,  // one character
  kKindY = 2,  // one character, Y or N
  kKindI = 3,  // 16-bit signed integer
  kKindN = 4,  // 32-bit signed number
  kKindDollar = 5,   // $ Amount (cents)
  kKindPercent = 6,  // %
  kKindZ = 7,
  kKindAt = 8,       // @
  kKindX = 9,        // whole dollars
};
constexpr uint8_t kKindCodeMask = 0x0F;
constexpr uint8_t kKindHighlighted = 0x40;  // drawn in the menu-key colour
constexpr uint8_t kKindNotInput = 0x80;     // movement skips the line

// The kind letter of a kind byte: "A", "B", "Y", "I", "N", "$", "%", "Z", "@", "X".
char kind_letter(uint8_t kind_byte);

struct LineRecord {
  uint8_t row;           // 1..25
  uint8_t column;        // 1..80, the field's first character
  uint8_t kind;          // kind code | kKindHighlighted | kKindNotInput
  uint8_t width;         // 0..127
  uint8_t support_form;  // form attachable to the line; 0 = none
  uint8_t reserved;
  const char* label;     // line number or format tag; null = none
  uint8_t* value;        // the line's value slot; null = none yet
};

// Place byte of a screen record.
constexpr uint8_t kPlaceRowMask = 0x1F;
constexpr uint8_t kPlaceMenuItem = 0x20;
constexpr int kPlaceClassShift = 6;

struct ScreenRecord {
  uint8_t place;     // bits 0-4 row, bit 5 menu item, bits 6-7 colour class
  uint8_t column;
  char* text;        // NUL-terminated, encoded (dictionary codes, escapes)
};

// One working definition set: the menu set (form 0) or the form set.
struct DefinitionTables {
  LineRecord lines[kMaxLines];
  ScreenRecord records[kMaxRecords];
  char* text_block;        // the set's text block
  int text_block_size;     // kFormTextBlockSize or kMenuTextPoolSize
  int text_used;           // bytes of the block in use
};

struct FormEntry {
  const char* code;
  const char* title;
  const char* description;
  char print_code;
  uint8_t max_copies;
  uint8_t copy_count;
  uint8_t first_copy;       // CopyTable index of copy number 1
  uint8_t last_copy;        // CopyTable index of the copy numbered copy_count
  uint8_t resident_copy;    // CopyTable index whose data is in the data area
  uint8_t page_count;
  uint8_t page_first_line[31];    // [p] first line of page p, [p+1] after its last
  uint8_t page_first_record[31];  // the same for screen records
  uint8_t last_line;        // lines - 1
  uint8_t last_record;      // records - 1
  char* text_cache;         // cached text block; null = none
  ScreenRecord* record_cache;
  LineRecord* line_cache;
  uint8_t* data_home;       // home of the form's data page (forms 2..18)
  uint16_t data_size;       // bytes of one copy's data
  char* label_pool_place;   // where the form's labels begin in the label pool
  uint16_t text_size;       // bytes of the definition's text block
  uint32_t definition_offset;  // in ZI93.S93; 0 = no definition
};

// Active-form references, set by select_form.
struct ActiveForm {
  int form;                 // the active form
  uint16_t data_size;       // its data size
  LineRecord* lines;        // current line table
  ScreenRecord* records;    // current record table
  uint8_t* line_flags;      // current LineFlags array
  uint8_t* data;            // current data area
  int page_holder;          // which of forms 4..18 holds the shared page; 0 = none
};

// LineFlags bits.
constexpr uint8_t kLineOverride = 0x80;
constexpr uint8_t kLineCopyMask = 0x7F;

// Program-wide data areas.
struct FormStore {
  uint8_t main_data[kMainFormDataSize];     // forms 1..3
  uint8_t shared_page[kLargestDataSize];    // forms 4..18
  uint8_t menu_flags[kMaxLines];
  uint8_t main_flags[kMaxLines];
  uint8_t form_flags[kFormCount][kMaxLines];  // forms 4..18
  int resident_definition;   // form whose definition is in g_return.form_tables; -1 none
  int program_disk_on_b;     // the program disk was found on B:
  char screens_file_name[13];  // the menu screens file used as form 0
};

struct DosFile;

// The temporary work file that holds the copies not resident in memory.
// The directory and the mode come from the settings (the options file and
// the setup screen set them), but they say where this file lives and how it
// is used, so they are kept here, where the store reads them.
struct WorkFile {
  DosFile* file;             // open handle; null = closed
  char path[128];            // temporary-work directory + "TEMP!" + ".S93"
  uint16_t trouble;          // MessageCode of a failed transfer until it is shown; 0 = none
  int mode;                  // 2 = kept open between transfers, 1 = opened for each; computed
  char temp_dir[kDirectoryWidth + 1];  // the temporary-work directory (C record)
};

struct CopyEntry {
  uint8_t form;              // 1..18
  uint8_t copy_number;       // 1-based among the form's copies
  uint8_t parent_form;       // 0 for the main form
  uint8_t parent_copy;
  uint8_t parent_line;       // first parent line attached to
  uint8_t second_parent_line;
  char line_label[4];        // the parent line's label; "   " for the main form
  uint8_t next_copy;         // next copy of the same form; own index for the last
  uint8_t chain_depth;       // 0 for the main form
  char description[21];      // space-filled, NUL-terminated
  uint8_t reserved;
  int32_t work_file_position;  // -1 = never written to the work file
};

struct CopyTable {
  CopyEntry entries[kMaxCopies];
  uint16_t last_copy;        // entries 0..last_copy are in use
};
