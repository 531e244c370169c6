// Loads the form catalogue and keeps the active-form references. Sole writer
// of the catalogue's text fields (g_return.catalog) and of g_return.active;
// owner of the note of the data file a load could not use.
#include "store/catalog.h"

#include <cstring>

#include "money/money.h"
#include "platform/bytes.h"
#include "platform/dosfs.h"
#include "store/return_in_memory.h"

DataFileTrouble g_data_file_trouble;

const AttachmentRow kAttachments[] = {
    {18, 1, 22},  {16, 1, 75},  {15, 1, 89},  {5, 1, 96},   {12, 1, 106}, {13, 1, 110},
    {8, 1, 115},  {14, 1, 119}, {11, 1, 126}, {10, 1, 127}, {18, 2, 22},  {12, 2, 64},
    {13, 2, 67},  {8, 2, 71},   {10, 2, 78},  {18, 3, 23},  {7, 3, 38},   {16, 3, 102},
    {15, 3, 116}, {6, 3, 117},  {12, 3, 132}, {13, 3, 134}, {14, 3, 142}, {11, 3, 149},
    {10, 3, 150}, {4, 5, 0},    {9, 5, 10},   {4, 6, 0},    {9, 6, 10},
    {kEndOfFormList, 0, 0}};

const uint8_t kFormDisplayOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                     11, 12, 13, 14, 15, 16, 17, 18, kEndOfFormList};

char kind_letter(uint8_t kind_byte) {
  static const char kLetters[] = "ABYIN$%Z@X";
  int code = kind_byte & kKindCodeMask;
  return code < 10 ? kLetters[code] : 'A';
}

namespace {

constexpr int kLineBufferSize = 1024;
constexpr int kFieldsPerRow = 5;

// One of the three text pools; a text that does not fit is cut to the room
// left, so one overlong field cannot push the rest of the catalogue out.
struct TextPool {
  char* bytes;
  int size;
  int used;
};

// The catalogue's texts, kept for the whole run.
struct CatalogTexts {
  char codes[kCodePoolSize];
  char titles[kTitlePoolSize];
  char descriptions[kDescriptionPoolSize];
};
CatalogTexts g_catalog_texts;
const char kNoText[] = "";

const char* keep_text(TextPool* pool, const char* text, int length) {
  int room = pool->size - pool->used - 1;
  if (room < 0) return kNoText;
  if (length > room) length = room;
  char* place = pool->bytes + pool->used;
  std::memcpy(place, text, static_cast<size_t>(length));
  place[length] = '\0';
  pool->used += length + 1;
  return place;
}

uint8_t parse_max_copies(const char* text, int length) {
  int i = 0;
  while (i < length && text[i] == ' ') ++i;
  int value = 0;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 255) value = 255;
  }
  return static_cast<uint8_t>(value);
}

void clear_row(FormEntry* entry) {
  std::memset(entry, 0, sizeof *entry);
  entry->code = kNoText;
  entry->title = kNoText;
  entry->description = kNoText;
  entry->print_code = ' ';
}

// Splits a line into its five comma-ended fields; a field the line lacks is
// empty, and anything after the fifth comma is ignored.
void parse_row(const char* line, FormEntry* entry, TextPool* codes, TextPool* titles,
               TextPool* descriptions) {
  const char* start[kFieldsPerRow];
  int length[kFieldsPerRow];
  const char* p = line;
  for (int f = 0; f < kFieldsPerRow; ++f) {
    start[f] = p;
    const char* comma = std::strchr(p, ',');
    const char* end = comma ? comma : p + std::strlen(p);
    length[f] = static_cast<int>(end - p);
    p = comma ? comma + 1 : end;
  }
  entry->code = keep_text(codes, start[0], length[0]);
  entry->title = keep_text(titles, start[1], length[1]);
  entry->print_code = length[2] > 0 ? start[2][0] : ' ';
  entry->max_copies = parse_max_copies(start[3], length[3]);
  entry->description = keep_text(descriptions, start[4], length[4]);
}

}  // namespace

void note_data_file_trouble(const char* path, int damaged) {
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == ':') name = p + 1;
  DataFileTrouble& trouble = g_data_file_trouble;
  if (std::strcmp(trouble.name, name) == 0) {
    trouble.damaged |= damaged;
    return;
  }
  copy_text(trouble.name, name, sizeof trouble.name - 1);
  trouble.damaged = damaged;
}

void clear_data_file_trouble() { g_data_file_trouble = DataFileTrouble{}; }

DosFile* open_program_file(const char* name, const char* mode) {
  char path[kDosPathMax];
  return open_program_file_at(name, mode, path);
}

DosFile* open_program_file_at(const char* name, const char* mode, char* path) {
  copy_text(path, name, kDosPathMax - 1);
  DosFile* file = dos_open(path, mode);
  if (file) return file;
  make_path(path, "B:", name, "");
  return dos_open(path, mode);
}

int load_form_catalog() {
  clear_data_file_trouble();
  DosFile* file = open_program_file(kCatalogFileName, "r");
  if (!file) {
    note_data_file_trouble(kCatalogFileName, 0);
    return 0;
  }
  TextPool codes{g_catalog_texts.codes, kCodePoolSize, 0};
  TextPool titles{g_catalog_texts.titles, kTitlePoolSize, 0};
  TextPool descriptions{g_catalog_texts.descriptions, kDescriptionPoolSize, 0};
  for (FormEntry& entry : g_return.catalog) clear_row(&entry);
  char line[kLineBufferSize];
  for (int form = 0; form < kFormCount && dos_read_line(file, line, kLineBufferSize); ++form)
    parse_row(line, &g_return.catalog[form], &codes, &titles, &descriptions);
  dos_close(file);

  // A short header leaves the offsets it lacks at 0: those forms simply
  // have no definition.
  file = open_program_file(kDefinitionsFileName, "rb");
  if (!file) {
    note_data_file_trouble(kDefinitionsFileName, 0);
    return 0;
  }
  uint8_t header[kDefinitionHeaderOffsets * 4] = {};
  int got = dos_read(file, header, static_cast<int>(sizeof header));
  dos_close(file);
  for (int form = 1; form < kFormCount; ++form) {
    int at = (form - 1) * 4;
    if (at + 4 <= got) g_return.catalog[form].definition_offset = get_u32le(header + at);
  }

  for (int form = 0; form < kFormCount; ++form) g_return.catalog[form].data_size = kFormDataSizes[form];
  return 1;
}

int select_form(int form) {
  if (form < 0 || form >= kFormCount) return -1;
  g_return.active.form = form;
  g_return.active.lines = g_return.form_tables.lines;
  g_return.active.records = g_return.form_tables.records;
  g_return.active.data_size = g_return.catalog[form].data_size;
  if (form == kMenuForm) {
    g_return.active.lines = g_return.menu_tables.lines;
    g_return.active.records = g_return.menu_tables.records;
    g_return.active.line_flags = g_return.store.menu_flags;
  } else if (form <= 3) {
    g_return.active.line_flags = g_return.store.main_flags;
    g_return.active.data = g_return.store.main_data;
  } else {
    g_return.active.line_flags = g_return.store.form_flags[form];
    g_return.active.data = g_return.store.shared_page;
    switch_data_page(form);
  }
  return form;
}

void switch_data_page(int form) {
  if (form < 4 || form >= kFormCount) return;
  int holder = g_return.active.page_holder;
  if (holder == form) return;
  // With no holder the page's bytes belong to nobody: the caller is about to
  // put this form's data there itself.
  if (holder >= 4 && holder < kFormCount) {
    const FormEntry& out = g_return.catalog[holder];
    if (out.data_home) std::memcpy(out.data_home, g_return.store.shared_page, out.data_size);
    const FormEntry& in = g_return.catalog[form];
    if (in.data_home) std::memcpy(g_return.store.shared_page, in.data_home, in.data_size);
  }
  g_return.active.page_holder = form;
}
