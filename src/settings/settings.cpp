// The options file ZI93.OPT: reading its records over g_settings, the
// defaults (partly from the federal program's FI93.OPT), writing it back, and
// the work-file mode that follows from the settings. The screen's attributes
// follow the colours through g_settings_notice.
#include "settings/settings.h"

#include <cstring>

#include "money/money.h"
#include "platform/dosfs.h"
#include "store/return_in_memory.h"

Settings g_settings;
ProgramPlace g_program_place;
SettingsNotice g_settings_notice;

namespace {

constexpr int kLineSize = 512;  // longer than any record the file holds
constexpr int kPrintOptionCount = 17;
constexpr int kControlRows = 11;
constexpr int kControlCells = 5;
constexpr int kControlCellWidth = 3;
constexpr int kColourWidth = 2;
constexpr int kOffsetWidth = 3;
constexpr int32_t kLargeDiskBytes = 1999999;

// Print option places (0-based) that the code reads.
constexpr int kMainFormModePlace = 1;

const char kDefaultPrintOptions[] = "11NN1YNYYNN1YYN1Y";

// E-record order: screen background, normal, emphasis, value, message, title,
// menu background, menu text, menu key, box.
const uint8_t kMonochromeColours[kColourCount] = {0, 7, 15, 7, 7, 15, 0, 7, 15, 15};
const uint8_t kColourColours[kColourCount] = {1, 7, 15, 7, 11, 11, 3, 0, 15, 15};

// The order in which save_settings writes the records.
const char kRecordOrder[] = "ABbCcDEFGHIJKLMNOPQRSTUVx";

// A text setting: where it lives, how wide it is, and whether it is kept
// blank-padded to that width. Directories are kept as typed, because they
// are joined into paths and compared by their drive letter.
struct TextSetting {
  char* text;
  int width;
  bool padded;
};

TextSetting text_setting(char key) {
  Settings& s = g_settings;
  PrinterSettings& p = s.printer;
  switch (key) {
    case 'A': return {s.federal_data_dir, kDirectoryWidth, false};
    case 'B': return {s.data_dir, kDirectoryWidth, false};
    case 'b': return {s.print_dir, kDirectoryWidth, false};
    case 'C': return {g_return.work_file.temp_dir, kDirectoryWidth, false};
    case 'x': return {s.federal_program_dir, kDirectoryWidth, false};
    case 'c': return {s.title_tag, 5, true};
    case 'G': return {p.init_string, 40, true};
    case 'H': return {p.horizontal_offset, kOffsetWidth, true};
    case 'I': return {p.vertical_offset, kOffsetWidth, true};
    case 'J': return {s.self_employed, 1, true};
    case 'K': return {s.preparer_ssn, 11, true};
    case 'L': return {s.firm_name, 30, true};
    case 'M': return {s.address, 30, true};
    case 'N': return {s.city, 20, true};
    case 'O': return {s.zip, 10, true};
    case 'P': return {s.ein, 11, true};
    case 'Q': return {s.preparer_extra, 6, true};
    case 'R': return {s.phone, 12, true};
    case 'T': return {s.state, 2, true};
    case 'U': return {s.preparer_name, 30, true};
    default: return {nullptr, 0, false};
  }
}

void set_text(const TextSetting& setting, const char* payload) {
  int n = 0;
  while (n < setting.width && payload[n] != '\0') {
    setting.text[n] = payload[n];
    ++n;
  }
  if (setting.padded)
    while (n < setting.width) setting.text[n++] = ' ';
  setting.text[n] = '\0';
}

void set_blank(char* text, int width) {
  fill_text(text, ' ', width);
  text[width] = '\0';
}

// A plain decimal conversion of a fixed-width field: leading spaces skipped,
// an optional sign, then digits up to the first other character. Blanks
// give 0.
int32_t field_value(const char* text, int width) {
  int i = 0;
  while (i < width && text[i] == ' ') ++i;
  int sign = 1;
  if (i < width && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  int32_t value = 0;
  while (i < width && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    ++i;
  }
  return sign * value;
}

// A record shorter than its layout keeps the settings of its missing places.
int payload_has(int length, int first, int width) { return first + width <= length; }

void read_print_options(const char* payload, int length) {
  for (int i = 0; i < kPrintOptionCount && i < length; ++i)
    g_settings.printer.print_options[i] = payload[i];
  g_settings.printer.print_options[kPrintOptionCount] = '\0';
}

// A colour number outside 0..15 would spill into the other half of the
// attribute byte; such a place keeps the colour it had.
void read_colours(const char* payload, int length) {
  for (int i = 0; i < kColourCount; ++i) {
    if (!payload_has(length, i * kColourWidth, kColourWidth)) break;
    int32_t number = field_value(payload + i * kColourWidth, kColourWidth);
    if (number >= 0 && number <= 15) g_settings.colours[i] = static_cast<uint8_t>(number);
  }
  if (g_settings_notice.colours_set) g_settings_notice.colours_set(0);
}

void read_flags(const char* payload, int length) {
  char* const places[4] = {&g_money_settings.rounding, &g_settings.sort_order,
                           &g_settings.show_descriptions, &g_settings.auto_advance};
  for (int i = 0; i < 4 && i < length; ++i) *places[i] = payload[i];
}

void read_printer_port(const char* payload, int length) {
  if (length > 0) g_settings.printer.printer_kind = payload[0];
  if (length > 1) g_settings.printer.printer_port = payload[1];
}

void read_control_codes(const char* payload, int length) {
  PrinterSettings& p = g_settings.printer;
  if (length > 0) p.code_mode = payload[0];
  for (int row = 0; row < kControlRows; ++row) {
    for (int cell = 0; cell < kControlCells; ++cell) {
      int first = 1 + (row * kControlCells + cell) * kControlCellWidth;
      if (!payload_has(length, first, kControlCellWidth)) return;
      p.control_codes[row][cell] =
          static_cast<int16_t>(field_value(payload + first, kControlCellWidth));
    }
  }
}

void read_record(const char* line) {
  const char key = line[0];
  const char* payload = line + 1;
  const int length = static_cast<int>(std::strlen(payload));
  PrinterSettings& p = g_settings.printer;
  switch (key) {
    case 'D': read_print_options(payload, length); return;
    case 'E': read_colours(payload, length); return;
    case 'F': read_flags(payload, length); return;
    case 'S': read_printer_port(payload, length); return;
    case 'V': read_control_codes(payload, length); return;
    default: break;
  }
  TextSetting setting = text_setting(key);
  if (!setting.text) return;
  set_text(setting, payload);
  if (key == 'H') p.horizontal_offset_value = static_cast<int16_t>(field_value(p.horizontal_offset, kOffsetWidth));
  if (key == 'I') p.vertical_offset_value = static_cast<int16_t>(field_value(p.vertical_offset, kOffsetWidth));
}

// Appends a number right-justified in width. A control-code cell only ever
// sends its low 8 bits, so a cell too wide for its three places is written
// as that byte, keeping every later cell in its place.
void append_number(char* line, int* used, int32_t value, int width) {
  if (width == kControlCellWidth && (value < -99 || value > 999)) value &= 0xFF;
  char text[8];
  format_integer(value, text, width);
  for (int i = 0; i < width; ++i) line[(*used)++] = text[i] != '\0' ? text[i] : ' ';
}

void append_char(char* line, int* used, char c) { line[(*used)++] = c; }

// The line of one record, without its line feed.
int build_record(char key, char* line) {
  int used = 0;
  append_char(line, &used, key);
  const PrinterSettings& p = g_settings.printer;
  switch (key) {
    case 'D':
      for (int i = 0; i < kPrintOptionCount; ++i) append_char(line, &used, p.print_options[i]);
      break;
    case 'E':
      for (int i = 0; i < kColourCount; ++i)
        append_number(line, &used, g_settings.colours[i], kColourWidth);
      break;
    case 'F':
      append_char(line, &used, g_money_settings.rounding);
      append_char(line, &used, g_settings.sort_order);
      append_char(line, &used, g_settings.show_descriptions);
      append_char(line, &used, g_settings.auto_advance);
      break;
    case 'S':
      append_char(line, &used, p.printer_kind);
      append_char(line, &used, p.printer_port);
      break;
    case 'V':
      append_char(line, &used, p.code_mode);
      for (int row = 0; row < kControlRows; ++row)
        for (int cell = 0; cell < kControlCells; ++cell)
          append_number(line, &used, p.control_codes[row][cell], kControlCellWidth);
      break;
    default: {
      TextSetting setting = text_setting(key);
      for (int i = 0; i < setting.width && setting.text[i] != '\0'; ++i)
        append_char(line, &used, setting.text[i]);
      break;
    }
  }
  // A NUL would cut the record short when it is read back, and a line feed
  // would start a stray record; neither belongs in a setting.
  for (int i = 1; i < used; ++i)
    if (line[i] == '\0' || line[i] == '\n') line[i] = ' ';
  return used;
}

void copy_directory(char* directory, const char* source) {
  copy_text(directory, source, kDirectoryWidth);
  directory[kDirectoryWidth] = '\0';
}

char program_drive_letter() { return static_cast<char>('A' + g_program_place.program_drive); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

void default_colours(char display_kind, uint8_t* colours) {
  std::memcpy(colours, display_kind == 'M' ? kMonochromeColours : kColourColours, kColourCount);
}

void compute_work_file_mode() {
  const char data_drive = upper(g_settings.data_dir[0]);
  const char temp_drive = upper(g_return.work_file.temp_dir[0]);
  if (data_drive != temp_drive || disk_total_space(temp_drive) > kLargeDiskBytes)
    g_return.work_file.mode = 2;
  else
    g_return.work_file.mode = 1;
}

int load_settings(DosFile* file) {
  if (!file) return 0;
  char line[kLineSize];
  while (dos_read_line(file, line, kLineSize))
    if (line[0] != '\0') read_record(line);
  compute_work_file_mode();
  dos_close(file);
  return 1;
}

void default_settings() {
  Settings& s = g_settings;
  g_money_settings.rounding = 'N';
  s.sort_order = '2';
  s.show_descriptions = 'Y';
  s.auto_advance = 'Y';
  copy_text(s.title_tag, "00000", 5);
  s.title_tag[5] = '\0';

  const char display_kind = g_settings_notice.display_kind ? g_settings_notice.display_kind() : 'C';
  const uint8_t* colours = display_kind == 'M' ? kMonochromeColours : kColourColours;
  std::memcpy(s.colours, colours, kColourCount);
  // The monochrome clear attribute is black on black, which the colour
  // numbers cannot express; the display kind's own defaults hold it.
  if (g_settings_notice.colours_set) g_settings_notice.colours_set(1);

  PrinterSettings& p = s.printer;
  std::memcpy(p.print_options, kDefaultPrintOptions, kPrintOptionCount + 1);
  set_blank(p.horizontal_offset, kOffsetWidth);
  set_blank(p.vertical_offset, kOffsetWidth);
  p.horizontal_offset_value = 0;
  p.vertical_offset_value = 0;
  set_blank(s.self_employed, 1);
  set_blank(s.preparer_name, 30);
  set_blank(s.firm_name, 30);
  set_blank(s.address, 30);
  set_blank(s.city, 20);
  set_blank(s.state, 2);
  set_blank(s.zip, 10);
  set_blank(s.ein, 11);
  set_blank(s.preparer_ssn, 11);
  set_blank(s.phone, 12);
  set_blank(s.preparer_extra, 6);
  set_blank(p.init_string, 40);
  p.code_mode = 'D';
  p.printer_kind = '1';
  p.printer_port = '1';

  federal_defaults();
}

void federal_defaults() {
  Settings& s = g_settings;
  const char drive = program_drive_letter();
  char federal_dir[] = "?:\\QUILX93";
  federal_dir[0] = drive;
  copy_directory(s.federal_program_dir, federal_dir);

  char path[kDosPathMax];
  make_path(path, s.federal_program_dir, "FI93", ".OPT");
  DosFile* federal_options = dos_open(path, "r");
  if (federal_options) {
    load_settings(federal_options);
    if (s.printer.print_options[kMainFormModePlace] > '3') s.printer.print_options[kMainFormModePlace] = '1';
    copy_directory(s.federal_data_dir, s.data_dir);
  } else {
    copy_directory(s.federal_data_dir, g_program_place.program_directory);
    copy_directory(s.federal_program_dir, g_program_place.program_directory);
  }

  if (g_program_place.program_drive != 0) {
    copy_directory(s.data_dir, g_program_place.program_directory);
    copy_directory(g_return.work_file.temp_dir, g_program_place.program_directory);
    copy_directory(s.print_dir, g_program_place.program_directory);
  } else {
    copy_directory(s.data_dir, "B:\\");
    copy_directory(g_return.work_file.temp_dir, "A:\\");
    copy_directory(s.print_dir, "B:\\");
  }
  g_return.work_file.mode = disk_total_space(drive) > kLargeDiskBytes ? 2 : 1;
}

int save_settings() {
  char final_path[kDosPathMax];
  make_path(final_path, g_program_place.program_directory, "ZI93", ".OPT");

  // The new file is whole on the disk before it replaces the old one in one
  // step, and the rename itself is put to the disk after it.
  DosFile* file = dos_create_whole(final_path);
  if (!file) return 0;
  int written = 1;
  char line[kLineSize];
  for (const char* key = kRecordOrder; *key && written; ++key) {
    int length = build_record(*key, line);
    line[length++] = '\n';
    written = dos_write(file, line, length) == length;
  }
  if (!written) {
    dos_abort_whole(file);
    return 0;
  }
  return dos_commit_whole(file);
}
