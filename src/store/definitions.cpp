// Reads form definitions into the working tables and keeps the definitions
// of forms already visited in the cache pool, so that going back to a form
// does not read ZI93.S93 again. Also owns the form memory block (the data
// homes of forms 2..18), the two label pools and the value slots.
//
// Definition item format (read until the end of the file or a "~"):
//   "-" p                          page marker, p = 1..29
//   row col k text.. FF            screen text (k & 0x0F = 10, or 11 for a
//                                  menu item); k >> 4 = colour class
//   row col k w s [label.. FF]     a line: kind k & 0x0F, class 1 = highlight;
//                                  w bit 7 = not an input line, bits 0-6 the
//                                  width; s = FF: no support form, no label;
//                                  else s is the support form and a label
//                                  follows up to FF (an immediate FF: none)
#include "store/definitions.h"

#include <cstdio>
#include <cstring>

#include "form_lines.h"
#include "money/money.h"
#include "platform/byte_reader.h"
#include "platform/dosfs.h"
#include "platform/screen_words.h"
#include "store/catalog.h"
#include "store/line_typing.h"
#include "store/return_in_memory.h"

namespace {

constexpr FixedLayouts collect_fixed_layouts() {
  FixedLayouts layouts{};
  for (int form = 0; form < kFormCount; ++form) {
    layouts.slots[form] = kFixedSlotTable[form];
    layouts.counts[form] = kFixedSlotCount[form];
  }
  return layouts;
}

}  // namespace

FixedLayouts g_fixed_layouts = collect_fixed_layouts();
DefinitionNotice g_definition_notice = {nullptr, nullptr};

namespace {

constexpr uint8_t kItemEnd = '~';
constexpr uint8_t kPageMarker = '-';
constexpr uint8_t kFieldEnd = 0xFF;
constexpr uint8_t kTextCode = 10;
constexpr uint8_t kMenuTextCode = 11;
constexpr uint8_t kWidthNotInput = 0x80;
constexpr uint8_t kWidthMask = 0x7F;
constexpr int kParagraph = 16;
// An amount is typed and kept with its point and two decimals, so a field
// narrower than "0.00" can hold none: every value typed there would be
// refused, and a line that must be given one would never let go.
constexpr int kNarrowestAmount = 4;

// A page's end is kept in an 8-bit byte of the catalogue row, so a
// definition holds at most 255 lines and 255 records; a 256th could not be
// placed on any page.
constexpr int kItemLimit = kMaxLines - 1;

constexpr int count_home_paragraphs() {
  int total = 0;
  for (int form = 2; form < kFormCount; ++form) total += kFormDataSizes[form];
  return total / kParagraph + 1;
}

// The form memory block: the homes from offset 0, then the cache pool.
alignas(kParagraph) uint8_t g_form_memory[count_home_paragraphs() * kParagraph + kCachePoolSize];
// The cache pool, handed out from its start and never given back.
struct CachePool {
  uint8_t* next;                     // first free byte; null before allocation
  int paragraphs_left;
  int form_paragraphs[kFormCount];   // room each form was given
};
CachePool g_cache;

struct LabelPools {
  char menu[kMenuLabelPoolSize];     // reused by every menu screens file
  char forms[kFormLabelPoolSize];    // filled form by form
  int next;                          // first free byte of forms
  int span[kFormCount];              // bytes a form's labels took on first read
};
LabelPools g_labels;

char g_loaded_screens_file[sizeof g_return.store.screens_file_name];

int align_up(int value, int unit) { return (value + unit - 1) / unit * unit; }

bool is_amount_code(int code) {
  return code == kKindDollar || code == kKindPercent || code == kKindZ || code == kKindAt ||
         code == kKindX;
}

int needs_even_offset(const LineRecord& line) {
  int code = line.kind & kKindCodeMask;
  return code != kKindA && code != kKindB && code != kKindY;
}

uint8_t* choose_data_area(int form) { return form <= 3 ? g_return.store.main_data : g_return.store.shared_page; }

// Points the value of each of the first count lines into the form's data
// area. 0 when a slot would leave the data area or a fixed table is missing
// or too short: no slot is placed wrongly.
int place_slots(int form, int count) {
  LineRecord* lines = g_return.form_tables.lines;
  uint8_t* area = choose_data_area(form);
  int size = g_return.catalog[form].data_size;
  if (is_fixed_layout(form)) {
    const int16_t* slots = g_fixed_layouts.slots[form];
    if (!slots || g_fixed_layouts.counts[form] < count) return 0;
    for (int m = 0; m < count; ++m) {
      int slot = slots[m];
      if (slot == -1) {
        lines[m].value = nullptr;
        continue;
      }
      if (slot < 0 || slot + line_slot_size(lines[m]) > size) return 0;
      lines[m].value = area + slot;
    }
    return 1;
  }
  int offset = 0;
  for (int m = 0; m < count; ++m) {
    if (needs_even_offset(lines[m]) && (offset & 1)) ++offset;
    int bytes = line_slot_size(lines[m]);
    if (offset + bytes > size) return 0;
    lines[m].value = area + offset;
    offset += bytes;
  }
  return 1;
}

// Where the definition's labels go: the menu pool from its start every time;
// for a form, a new place at the pool's next free byte on its first read and
// the same place (no larger than then) on later reads.
struct LabelTarget {
  char* place;
  char* limit;
  int is_new;
};

LabelTarget find_label_target(int form) {
  FormEntry& entry = g_return.catalog[form];
  if (form == kMenuForm) return {g_labels.menu, g_labels.menu + kMenuLabelPoolSize, 0};
  if (entry.label_pool_place) {
    char* place = entry.label_pool_place;
    return {place, place + g_labels.span[form], 0};
  }
  return {g_labels.forms + g_labels.next, g_labels.forms + kFormLabelPoolSize, 1};
}

// Reads one definition's items into the set's tables; 1, or 0 for a
// definition that breaks the format or the limits.
int parse_items(int form, ByteReader* reader) {
  DefinitionTables& tables = form == kMenuForm ? g_return.menu_tables : g_return.form_tables;
  FormEntry& entry = g_return.catalog[form];
  LabelTarget labels = find_label_target(form);
  char* label_next = labels.place;
  std::memset(entry.page_first_line, 0, sizeof entry.page_first_line);
  std::memset(entry.page_first_record, 0, sizeof entry.page_first_record);
  tables.text_used = 0;
  int m = 0;
  int r = 0;
  int page = 0;
  for (;;) {
    uint8_t b;
    if (!read_byte(reader, &b) || b == kItemEnd) break;
    if (b == kPageMarker) {
      uint8_t p;
      if (!read_byte(reader, &p) || p < 1 || p > kMaxPages) return 0;
      entry.page_first_line[p] = entry.page_first_line[p + 1] = static_cast<uint8_t>(m);
      entry.page_first_record[p] = entry.page_first_record[p + 1] = static_cast<uint8_t>(r);
      page = p;
      continue;
    }
    uint8_t column, k;
    if (!read_byte(reader, &column) || !read_byte(reader, &k)) return 0;
    int code = k & kKindCodeMask;
    int colour_class = k >> 4;
    if (code == kTextCode || code == kMenuTextCode) {
      if (r >= kItemLimit) return 0;
      int place = b;
      if (code == kMenuTextCode) place += kPlaceMenuItem;
      if (colour_class >= 1 && colour_class <= 3) place += colour_class << kPlaceClassShift;
      char* text = tables.text_block + tables.text_used;
      int room = tables.text_block_size - tables.text_used;
      int n = 0;
      uint8_t c;
      while (read_byte(reader, &c) && c != kFieldEnd) {
        if (n + 2 > room) return 0;
        text[n++] = static_cast<char>(c);
      }
      if (n + 1 > room) return 0;
      text[n] = '\0';
      tables.text_used += n + 1;
      tables.records[r] = ScreenRecord{static_cast<uint8_t>(place), column, text};
      ++r;
      entry.page_first_record[page + 1] = static_cast<uint8_t>(r);
      continue;
    }
    if (m >= kItemLimit) return 0;
    uint8_t w, s;
    if (!read_byte(reader, &w) || !read_byte(reader, &s)) return 0;
    LineRecord& line = tables.lines[m];
    // A line read afresh has no value until its form's layout or the code
    // that shows the screen gives it one: a value pointed at for the line of
    // the same number in the file read before would not fit it.
    line.value = nullptr;
    if (is_amount_code(code) && (w & kWidthMask) < kNarrowestAmount) return 0;
    uint8_t kind = static_cast<uint8_t>(code >= 12 ? kKindA : code);
    if (colour_class == 1) kind |= kKindHighlighted;
    if (w & kWidthNotInput) kind |= kKindNotInput;
    line.row = b;
    line.column = column;
    line.kind = kind;
    line.width = w & kWidthMask;
    line.support_form = 0;
    line.reserved = 0;
    line.label = nullptr;
    if (s != kFieldEnd) {
      line.support_form = s;
      uint8_t c;
      if (!read_byte(reader, &c)) return 0;
      if (c != kFieldEnd) {
        char* label = label_next;
        int n = 0;
        do {
          if (label + n + 2 > labels.limit) return 0;
          label[n++] = static_cast<char>(c);
          if (!read_byte(reader, &c)) return 0;
        } while (c != kFieldEnd);
        label[n] = '\0';
        label_next += n + 1;
        line.label = label;
      }
    }
    ++m;
    entry.page_first_line[page + 1] = static_cast<uint8_t>(m);
  }
  if (m == 0 && r == 0) return 0;  // nothing there: an offset past the definitions

  // The catalogue counts lines and records as "last index", which cannot say
  // none: a definition without lines (or texts) gets one empty entry that no
  // page covers.
  if (m == 0) tables.lines[0] = LineRecord{};
  if (r == 0) {
    tables.text_block[0] = '\0';
    tables.text_used = 1;
    tables.records[0] = ScreenRecord{0, 0, tables.text_block};
  }
  if (form != kMenuForm) {
    if (!place_slots(form, m)) return 0;
    if (m == 0) tables.lines[0].value = nullptr;
  }

  entry.last_line = static_cast<uint8_t>(m > 0 ? m - 1 : 0);
  entry.last_record = static_cast<uint8_t>(r > 0 ? r - 1 : 0);
  entry.page_count = static_cast<uint8_t>(page);
  entry.text_size = static_cast<uint16_t>(tables.text_used);
  entry.label_pool_place = labels.place;
  if (labels.is_new) {
    int span = static_cast<int>(label_next - labels.place);
    g_labels.span[form] = span;
    g_labels.next += span;
  }
  return 1;
}

// Keeps the resident definition of form g in the cache pool, giving it room
// the first time when the pool has enough; a form without room is read from
// the file again next time.
void cache_definition(int g) {
  FormEntry& entry = g_return.catalog[g];
  int text_bytes = entry.text_size;
  int record_bytes = (entry.last_record + 1) * static_cast<int>(sizeof(ScreenRecord));
  int line_bytes = (entry.last_line + 1) * static_cast<int>(sizeof(LineRecord));
  int records_at = align_up(text_bytes, alignof(ScreenRecord));
  int lines_at = align_up(records_at + record_bytes, alignof(LineRecord));
  int paragraphs = align_up(lines_at + line_bytes, kParagraph) / kParagraph;
  if (!entry.text_cache) {
    if (!g_cache.next || g_cache.paragraphs_left < paragraphs) return;
    entry.text_cache = reinterpret_cast<char*>(g_cache.next);
    entry.record_cache = reinterpret_cast<ScreenRecord*>(g_cache.next + records_at);
    entry.line_cache = reinterpret_cast<LineRecord*>(g_cache.next + lines_at);
    g_cache.form_paragraphs[g] = paragraphs;
    g_cache.next += paragraphs * kParagraph;
    g_cache.paragraphs_left -= paragraphs;
  }
  if (paragraphs > g_cache.form_paragraphs[g]) return;
  std::memcpy(entry.text_cache, g_return.form_tables.text_block, static_cast<size_t>(text_bytes));
  std::memcpy(entry.record_cache, g_return.form_tables.records, static_cast<size_t>(record_bytes));
  std::memcpy(entry.line_cache, g_return.form_tables.lines, static_cast<size_t>(line_bytes));
}

void restore_definition(int form) {
  const FormEntry& entry = g_return.catalog[form];
  std::memcpy(g_return.form_tables.text_block, entry.text_cache, entry.text_size);
  g_return.form_tables.text_used = entry.text_size;
  std::memcpy(g_return.form_tables.records, entry.record_cache,
              static_cast<size_t>(entry.last_record + 1) * sizeof(ScreenRecord));
  std::memcpy(g_return.form_tables.lines, entry.line_cache,
              static_cast<size_t>(entry.last_line + 1) * sizeof(LineRecord));
}

// The program disk is taken to be on B: only once a read from another drive
// has worked, so that one unreadable definition does not cut the program off
// from the definitions in its own directory.
int read_from_program_disk(int form) {
  char path[kDosPathMax];
  if (g_return.store.program_disk_on_b) make_path(path, "B:", kDefinitionsFileName, "");
  else std::strcpy(path, kDefinitionsFileName);
  if (read_definition(form, path)) return 1;
  make_path(path, "A:", kDefinitionsFileName, "");
  if (!read_definition(form, path)) return 0;
  g_return.store.program_disk_on_b = 1;
  return 1;
}

// The menu form is resident only after a successful read of the file now
// named, so a failed read is retried by the next load_form (0).
int load_menu_form() {
  select_form(kMenuForm);
  FormEntry& menu = g_return.catalog[kMenuForm];
  if (menu.copy_count != 0 &&
      std::strcmp(g_loaded_screens_file, g_return.store.screens_file_name) == 0)
    return 1;
  menu.copy_count = 0;
  clear_data_file_trouble();
  int ok = read_definition(kMenuForm, g_return.store.screens_file_name);
  if (!ok) {
    char path[kDosPathMax];
    make_path(path, "B:", g_return.store.screens_file_name, "");
    ok = read_definition(kMenuForm, path);
    if (ok) g_return.store.program_disk_on_b = 1;
  }
  if (ok) {
    menu.copy_count = 1;
    std::memcpy(g_loaded_screens_file, g_return.store.screens_file_name, sizeof g_loaded_screens_file);
  }
  return ok;
}

#if defined(ZI93_FORM_LINES_HAVE_MAIN_FORMS)
void set_first_character(int line, char character) {
  if (line < 0 || line > g_return.catalog[g_return.active.form].last_line) return;
  uint8_t* value = g_return.form_tables.lines[line].value;
  if (value) value[0] = static_cast<uint8_t>(character);
}

struct MainFormDefaults {
  int filing_status;
  int federal_dependent;
};
constexpr MainFormDefaults kMainFormDefaults[4] = {
    {-1, -1},
    {line::f1::filing_status, line::f1::federal_dependent},
    {line::f2::filing_status, line::f2::federal_dependent},
    {line::f3::filing_status, line::f3::federal_dependent}};
#endif

void set_main_form_defaults(int form) {
#if defined(ZI93_FORM_LINES_HAVE_MAIN_FORMS)
  if (form < 1 || form > 3) return;
  set_first_character(kMainFormDefaults[form].filing_status, '1');
  set_first_character(kMainFormDefaults[form].federal_dependent, 'N');
#else
  (void)form;
#endif
}

}  // namespace

int is_fixed_layout(int form) {
  switch (form) {
    case 1: case 2: case 3: case 6: case 8: case 11: case 17: return 1;
    default: return 0;
  }
}

int allocate_form_memory() {
  int total = 0;
  for (int form = 2; form < kFormCount; ++form) total += g_return.catalog[form].data_size;
  int homes = total / kParagraph + 1;
  if (homes > count_home_paragraphs()) return 0;
  uint8_t* home = g_form_memory;
  for (int form = 2; form < kFormCount; ++form) {
    g_return.catalog[form].data_home = home;
    home += g_return.catalog[form].data_size;
  }
  g_cache.next = g_form_memory + homes * kParagraph;
  g_cache.paragraphs_left = kCachePoolSize / kParagraph;
  for (int form = 0; form < kFormCount; ++form) {
    FormEntry& entry = g_return.catalog[form];
    entry.text_cache = nullptr;
    entry.record_cache = nullptr;
    entry.line_cache = nullptr;
    entry.label_pool_place = nullptr;
    g_cache.form_paragraphs[form] = 0;
    g_labels.span[form] = 0;
  }
  g_labels.next = 0;
  g_return.store.resident_definition = -1;
  return 1;
}

int read_definition(int form, const char* path) {
  if (form < 0 || form >= kFormCount) return 0;
  // Offset 0 of ZI93.S93 is its header: a form whose offset is 0 has no
  // definition, and reading there would take the header for items.
  uint32_t offset = form == kMenuForm ? 0 : g_return.catalog[form].definition_offset;
  if (form != kMenuForm && offset == 0) return 0;
  if (offset > 0x7FFFFFFFu) return 0;
  DosFile* file = dos_open(path, "rb");
  if (!file) {
    note_data_file_trouble(path, 0);
    return 0;
  }
  if (!dos_seek(file, static_cast<int32_t>(offset), SEEK_SET)) {
    dos_close(file);
    note_data_file_trouble(path, 1);
    return 0;
  }
  if (g_definition_notice.show) g_definition_notice.show(kWorkingStatus);
  ByteReader reader{file, {}, 0, 0};
  int ok = parse_items(form, &reader);
  dos_close(file);
  if (g_definition_notice.clear) g_definition_notice.clear();
  if (!ok) note_data_file_trouble(path, 1);
  return ok;
}

int load_form(int form) {
  if (form < 0 || form >= kFormCount) return 0;
  if (form == kMenuForm) return load_menu_form();
  select_form(form);
  FormEntry& entry = g_return.catalog[form];
  if (form <= 3) entry.copy_count = 1;
  int resident = g_return.store.resident_definition;
  if (resident == form) return 1;
  if (resident >= 1 && resident < kFormCount) cache_definition(resident);
  // Until this read has worked the working tables hold no definition a
  // later load_form may trust.
  g_return.store.resident_definition = -1;
  if (entry.text_cache) {
    restore_definition(form);
    g_return.store.resident_definition = form;
    return 1;
  }
  if (!read_from_program_disk(form)) return 0;
  g_return.store.resident_definition = form;
  return 1;
}

void point_line_value(LineRecord* line, void* value, int size) {
  if (!line) return;
  line->value = static_cast<uint8_t*>(value);
  if (!value || line_slot_size(*line) <= size) return;
  if (size < 1) {
    line->value = nullptr;
    return;
  }
  line->kind = static_cast<uint8_t>((line->kind & ~kKindCodeMask) | kKindA);
  line->width = static_cast<uint8_t>(size - 1);
}

void point_line_text(LineRecord* line, char* text, int size) {
  if (line && text) {
    int code = line->kind & kKindCodeMask;
    if (code != kKindA && code != kKindB && code != kKindY)
      line->kind = static_cast<uint8_t>((line->kind & ~kKindCodeMask) | kKindA);
  }
  point_line_value(line, text, size);
}

void init_form_data(int form) {
  if (form < 1 || form >= kFormCount) return;
  if (!load_form(form)) return;
  const FormEntry& entry = g_return.catalog[form];
  // Bytes that no line owns start at 0 too, rather than keeping what the
  // previous occupant of the area left there.
  std::memset(choose_data_area(form), 0, entry.data_size);
  int count = entry.last_line + 1;
  std::memset(g_return.active.line_flags, 0, static_cast<size_t>(count));
  for (int m = 0; m < count; ++m) {
    const LineRecord& line = g_return.form_tables.lines[m];
    if (!line.value) continue;
    switch (line.kind & kKindCodeMask) {
      case kKindA:
        std::memset(line.value, ' ', line.width);
        line.value[line.width] = 0;
        break;
      case kKindB:
      case kKindY:
        line.value[0] = ' ';
        break;
      default:
        std::memset(line.value, 0, static_cast<size_t>(line_slot_size(line)));
        break;
    }
  }
  set_main_form_defaults(form);
}

char empty_line_character(int form, int line) {
#if defined(ZI93_FORM_LINES_HAVE_MAIN_FORMS)
  if (form >= 1 && form <= 3) {
    if (line == kMainFormDefaults[form].filing_status) return '1';
    if (line == kMainFormDefaults[form].federal_dependent) return 'N';
  }
#else
  (void)form;
  (void)line;
#endif
  return ' ';
}

int line_slot_size(const LineRecord& line) {
  switch (line.kind & kKindCodeMask) {
    case kKindA: return line.width + 1;
    case kKindB:
    case kKindY: return 1;
    case kKindI: return 2;
    default: return 4;
  }
}

namespace {

// The character that drawing a page text leaves at (row, column), or `found`
// when it leaves none there: the same walk over boxes, runs of one
// character, dictionary words and plain characters that the screen makes
// when it draws the record.
uint8_t text_character_at(const ScreenRecord& record, int first_of_page, int row, int column,
                          uint8_t found) {
  constexpr int kBoxEscapeLength = 13;
  constexpr int kScreenRows = 25;
  constexpr int kScreenColumns = 80;
  const char* text = record.text;
  int at_row = record.place & kPlaceRowMask;
  int at = record.column;
  auto byte = [text](int i) { return static_cast<uint8_t>(text[i]); };
  auto two_digits = [&](int i, int* value) {
    uint8_t high = byte(i), low = byte(i + 1);
    if (high < '0' || high > '9' || low < '0' || low > '9') return false;
    *value = (high - '0') * 10 + (low - '0');
    return true;
  };
  int i = 0;
  while (text[i] != 0) {
    uint8_t b = byte(i);
    if (b == '@' && first_of_page) {
      // A box escape: "@" and four separator-and-two-digit numbers.
      bool whole = true;
      for (int k = 1; whole && k < kBoxEscapeLength; ++k)
        if (text[i + k] == 0) whole = false;
      int v[4] = {0, 0, 0, 0};
      for (int k = 0; whole && k < 4; ++k)
        if (!two_digits(i + 2 + k * 3, &v[k])) whole = false;
      int top = v[0], left = v[1], bottom = v[2], right = v[3];
      if (whole && top >= 1 && top <= bottom && bottom <= kScreenRows && left >= 1 &&
          left <= right && right <= kScreenColumns) {
        if (row >= top && row <= bottom && column >= left && column <= right) {
          bool edge_row = row == top || row == bottom;
          bool edge_column = column == left || column == right;
          if (edge_row && edge_column)
            found = row == top ? (column == left ? 201 : 187) : (column == left ? 200 : 188);
          else if (edge_row)
            found = 205;
          else if (edge_column)
            found = 186;
          else
            found = ' ';
        }
        i += kBoxEscapeLength;
        continue;
      }
    }
    if (b == kTextRunEscape) {
      if (text[i + 1] == 0 || text[i + 2] == 0) break;
      int count = byte(i + 1);
      if (row == at_row && column >= at && column < at + count) found = byte(i + 2);
      at += count;
      i += 3;
    } else if (b >= kFirstHighWord && b <= kTextWordPrefix) {
      const char* word;
      if (b == kTextWordPrefix) {
        if (text[i + 1] == 0) break;
        word = expand_word(byte(i + 1));
        i += 2;
      } else {
        word = expand_word(b);
        i += 1;
      }
      int length = static_cast<int>(std::strlen(word));
      if (row == at_row && column >= at && column < at + length)
        found = static_cast<uint8_t>(word[column - at]);
      at += length;
    } else {
      if (row == at_row && column == at) found = b;
      at += 1;
      i += 1;
    }
  }
  return found;
}

}  // namespace

uint8_t line_mark(int form, int line) {
  constexpr int kMarkOffset = 3;
  if (form < 0 || form >= kFormCount || !g_return.active.lines || line < 0 ||
      line > g_return.catalog[form].last_line || line >= kMaxLines)
    return ' ';
  const LineRecord& record = g_return.active.lines[line];
  if (record.column <= kMarkOffset) return ' ';
  uint8_t flags = g_return.active.line_flags ? g_return.active.line_flags[line] : 0;
  if (flags != 0) return (flags & kLineOverride) ? 'O' : '*';
  int page = page_of_line(form, line);
  int count = g_return.catalog[form].last_record + 1;
  if (count > kMaxRecords) count = kMaxRecords;
  int begin = g_return.catalog[form].page_first_record[page];
  int end = g_return.catalog[form].page_first_record[page + 1];
  if (begin > count) begin = count;
  if (begin < 0) begin = 0;
  if (end > count) end = count;
  if (end < begin) end = begin;
  uint8_t found = ' ';
  int column = record.column - kMarkOffset;
  for (int r = begin; r < end; ++r) {
    const ScreenRecord& text = g_return.active.records[r];
    if (text.text) found = text_character_at(text, r == begin, record.row, column, found);
  }
  return found;
}
