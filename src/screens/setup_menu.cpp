// The setup menu of NYSCRN3.S93 and its four screens. Each screen's fields
// are the settings themselves (the colour numbers through two-character
// texts), so edit_screen and its checks work on them in place.
#include "screens/setup_menu.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "files/return_identity.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

const char kSetupScreens[] = "NYSCRN3.S93";

constexpr int kTitlePage = 1;
constexpr int kMenuPage = 2;
constexpr int kGeneralPage = 3;
constexpr int kColourPage = 4;
constexpr int kPreparerPage = 5;
constexpr int kTitleTagPage = 11;

// The part of the screen that the menu keeps under its screens.
constexpr int kKeptTop = 4;
constexpr int kKeptLeft = 7;
constexpr int kKeptBottom = 22;
constexpr int kKeptRight = 74;
// 19 rows by 68 columns at two bytes a cell, 2584 bytes in all.
constexpr int kKeptBytes = (kKeptBottom - kKeptTop + 1) * (kKeptRight - kKeptLeft + 1) * 2;

// The rows a setup screen clears before it is drawn.
constexpr int kScreenTop = 3;
constexpr int kScreenBottom = 22;

// Two digits and the NUL.
constexpr int kColourTextSize = 3;
constexpr int kHighestColour = 15;

// E-record place of each field of the colour screen.
const int kColourFieldOrder[kColourCount] = {
    kColourScreenBackground, kColourNormal,   kColourEmphasis,       kColourValue,
    kColourMessage,          kColourTitle,    kColourBox,            kColourMenuBackground,
    kColourMenuText,         kColourMenuKey,
};

// The colour screen's fields while it is shown.
char g_colour_texts[kColourCount][kColourTextSize];

// The value of a line that no setting stands behind; zeros read as an empty
// text or a zero number, whatever the line's kind.
uint8_t g_spare_value[kEditBufferSize + 1];

int slot_holds(const SettingSlot& slot, const LineRecord& line) {
  if (!slot.value) return 0;
  uint8_t kind = line.kind & kKindCodeMask;
  if (slot.shape == 'T') return kind == kKindA && line.width + 1 <= slot.size;
  return kind == kKindB || kind == kKindY;
}

// Writes blanks over the old NUL and puts a new one at width, so "AB" in a field of 5 becomes "AB"
// and three blanks. A text already as long as the field, or longer, is left as it is.
void pad_text(char* text, int width) {
  int length = static_cast<int>(std::strlen(text));
  for (int i = length; i < width; ++i) text[i] = ' ';
  if (length < width) text[width] = '\0';
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Takes off the blanks that pad_text added for editing, so that they do not end up inside a path.
void tidy_directory(char* directory) {
  trim_right(directory);
  for (char* p = directory; *p; ++p) *p = upper(*p);
}

// Runs on entry to the menu and again after each screen, since a screen may have set labels and
// command keys of its own.
void set_menu_keys() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  g_ui.command_keys[0] = kKeyEsc;
  g_ui.page_keys_move = 0;
}

int point_general_page() {
  Settings& s = g_settings;
  // The order must follow the lines of the page, as point_page_lines matches slots to lines by
  // position alone. The temporary directory and the rounding live outside g_settings but are
  // edited in place just the same.
  const SettingSlot slots[] = {
      text_slot(s.data_dir, sizeof s.data_dir),
      text_slot(s.federal_data_dir, sizeof s.federal_data_dir),
      text_slot(g_return.work_file.temp_dir, sizeof g_return.work_file.temp_dir),
      char_slot(&g_money_settings.rounding),
      char_slot(&s.auto_advance),
      char_slot(&s.show_descriptions),
      char_slot(&s.sort_order),
  };
  return point_page_lines(kGeneralPage, slots, sizeof slots / sizeof slots[0]);
}

// Takes the colours as a parameter so that F2 can show the defaults without touching g_settings.
void colours_to_fields(const uint8_t* colours) {
  for (int field = 0; field < kColourCount; ++field)
    colour_text(colours[kColourFieldOrder[field]], g_colour_texts[field]);
}

void colours_from_fields() {
  for (int field = 0; field < kColourCount; ++field) {
    int number = colour_number(g_colour_texts[field]);
    // A field that is not a number from 0 to 15 leaves its colour as it was; a blank field reads
    // as 0 and is stored.
    if (number >= 0) g_settings.colours[kColourFieldOrder[field]] = static_cast<uint8_t>(number);
  }
}

int point_colour_page() {
  // The texts must be filled before the lines are pointed at them, because pointing pads what it
  // finds there.
  colours_to_fields(g_settings.colours);
  SettingSlot slots[kColourCount];
  for (int field = 0; field < kColourCount; ++field)
    slots[field] = text_slot(g_colour_texts[field], kColourTextSize);
  return point_page_lines(kColourPage, slots, kColourCount);
}

int point_preparer_page() {
  Settings& s = g_settings;
  const SettingSlot slots[] = {
      char_slot(&s.self_employed[0]),
      text_slot(s.firm_name, sizeof s.firm_name),
      text_slot(s.preparer_name, sizeof s.preparer_name),
      text_slot(s.address, sizeof s.address),
      text_slot(s.city, sizeof s.city),
      text_slot(s.state, sizeof s.state),
      text_slot(s.zip, sizeof s.zip),
      text_slot(s.ein, sizeof s.ein),
      text_slot(s.preparer_ssn, sizeof s.preparer_ssn),
      text_slot(s.phone, sizeof s.phone),
      text_slot(s.preparer_extra, sizeof s.preparer_extra),
  };
  return point_page_lines(kPreparerPage, slots, sizeof slots / sizeof slots[0]);
}

int point_title_page() {
  const SettingSlot slot = text_slot(g_settings.title_tag, sizeof g_settings.title_tag);
  return point_page_lines(kTitleTagPage, &slot, 1);
}

// Clears rows 1 to 23; the clock on row 1 is drawn again at the next key.
void clear_above_messages() {
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, 1, 1, kScreenBottom + 1, 80);
  g_ui.last_clock[0] = '\0';
}

void draw_title_page() {
  select_form(kMenuForm);
  g_ui.current_attr = g_attrs.normal;
  draw_screen(kMenuForm, kTitlePage, 1);
}

// Runs one screen until it is left; 1 when the colours may have changed.
int run_setup_screen(KeyCode choice) {
  int page = kGeneralPage;
  char previous_temp_dir[kDirectoryWidth + 1] = "";
  switch (choice) {
    case '1':
      // The copy has to be taken before the screen runs: the field edits temp_dir itself, and
      // apply_general_settings needs the old directory to tell whether the work file must move.
      copy_text(previous_temp_dir, g_return.work_file.temp_dir, kDirectoryWidth);
      point_general_page();
      break;
    case '2':
      page = kColourPage;
      set_key_label(kKeyF2, kLabelDeflts);
      point_colour_page();
      break;
    case '3':
      page = kPreparerPage;
      point_preparer_page();
      break;
    // Choice 4, since setup_menu lets only '1' to '4' through.
    default:
      page = kTitleTagPage;
      g_ui.command_keys[1] = kKeyEnter;
      g_ui.command_keys[2] = kKeyF10;
      point_title_page();
      break;
  }

  draw_key_bar();
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kScreenTop, 1, kScreenBottom, 80);
  draw_title_page();
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, page, 1);

  // Any key that does not leave the screen starts the editing again on the same page. Esc and F10
  // are treated alike: what was typed is already in the settings, so neither takes it back.
  for (;;) {
    KeyCode key = edit_screen(kMenuForm, page);
    if (key == kKeyEsc || key == kKeyF10) break;
    if (page == kTitleTagPage && key == kKeyEnter) break;
    if (page == kColourPage && key == kKeyF2) {
      uint8_t defaults[kColourCount];
      default_colours(g_ui.display_kind, defaults);
      // Only the texts change here; the settings and the attributes in use follow once the screen
      // is left.
      colours_to_fields(defaults);
      select_form(kMenuForm);
      draw_screen(kMenuForm, page, 0);
    }
  }

  // The preparer and title screens need no work here, because their fields are the settings
  // themselves.
  switch (page) {
    case kGeneralPage:
      apply_general_settings(previous_temp_dir);
      break;
    case kColourPage:
      colours_from_fields();
      g_attrs = attributes_from_colours(g_settings.colours);
      break;
    default:
      break;
  }
  set_menu_keys();
  return page == kColourPage;
}

}  // namespace

int point_page_lines(int page, const SettingSlot* slots, int count) {
  const FormEntry& menu = g_return.catalog[kMenuForm];
  if (page < 1 || page > menu.page_count || page > kMaxPages) return 0;
  // last_line is an index, hence the 1 added; the end of the page is held to this count.
  const int lines = menu.last_line + 1;
  int begin = menu.page_first_line[page];
  int end = menu.page_first_line[page + 1];
  if (end > lines) end = lines;
  // Lines without a slot share this one buffer, so anything left in it from an earlier screen is
  // cleared first.
  std::memset(g_spare_value, 0, sizeof g_spare_value);
  int pointed = 0;
  for (int line = begin; line < end; ++line) {
    LineRecord& record = g_return.menu_tables.lines[line];
    const int n = line - begin;
    // Slot n belongs to the nth line of the page. A slot that does not fit is skipped with its
    // line, so the later ones keep their places.
    if (n < count && slot_holds(slots[n], record)) {
      record.value = slots[n].value;
      if (slots[n].shape == 'T') pad_text(reinterpret_cast<char*>(record.value), record.width);
      ++pointed;
    } else {
      record.value = g_spare_value;
    }
  }
  return pointed;
}

void colour_text(int number, char* text) {
  // Keeps the text to two digits, which is all it has room for.
  if (number < 0 || number > 99) number = 0;
  std::snprintf(text, kColourTextSize, "%02d", number);
}

// Reads at most two characters: "7_" and " 7" give 7, "15" gives 15, while "16" and "1A" give -1.
int colour_number(const char* text) {
  int number = 0;
  int digits = 0;
  for (int i = 0; i < kColourTextSize - 1 && text[i] != '\0'; ++i) {
    char c = text[i];
    if (c == ' ' || c == '_') continue;
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
    ++digits;
  }
  if (digits == 0) return 0;
  return number <= kHighestColour ? number : -1;
}

int colour_of_field(int field) {
  if (field < 0 || field >= kColourCount) return -1;
  return kColourFieldOrder[field];
}

void apply_general_settings(const char* previous_temp_dir) {
  Settings& s = g_settings;
  tidy_directory(s.data_dir);
  tidy_directory(s.federal_data_dir);
  tidy_directory(g_return.work_file.temp_dir);
  // The data directory may be another one now, so the list read from the old one must not be
  // reused.
  g_return_directory.stale = 1;

  char previous[kDirectoryWidth + 1];
  copy_text(previous, previous_temp_dir ? previous_temp_dir : "", kDirectoryWidth);
  trim_right(previous);
  // The old name was not upper-cased, so case is ignored: going from "c:\tmp" to "C:\TMP" moves
  // nothing.
  if (strcasecmp(previous, g_return.work_file.temp_dir) != 0) {
    MessageCode moved = move_work_file();
    if (moved != 0) show_message(moved);
  }

  // Must follow the tidying and the move, as the mode depends on the drive letters of both
  // directories. Data on C: with temporary work on D: gives mode 2; on the same drive the disk's
  // size decides.
  compute_work_file_mode();
  // In mode 1 the file stays closed and its pointer null.
  if (g_return.work_file.file) {
    dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
    if (g_return.work_file.mode == 2) g_return.work_file.file = dos_open(g_return.work_file.path, "r+b");
  }
}

void setup_menu() {
  set_menu_keys();
  if (use_screens_file(kSetupScreens)) {
    clear_above_messages();
    draw_title_page();

    static uint8_t kept[kKeptBytes];
    int16_t position = 0;
    for (;;) {
      select_form(kMenuForm);
      draw_key_bar();
      g_ui.current_attr = g_attrs.menu;
      draw_screen(kMenuForm, kMenuPage, 1);
      // Saved afresh on each round, after the menu is drawn, so that the menu itself is part of
      // what comes back.
      save_window(kKeptTop, kKeptLeft, kKeptBottom, kKeptRight, kept);
      KeyCode key = read_menu_key_at(kMenuPage, &position);
      if (is_menu_leave_key(key)) break;
      if (key < '1' || key > '4') {
        show_message(kMsgInvalidValue);
        continue;
      }
      // Moved on before the screen runs, so the next round opens at the new position and not at
      // the item just used.
      position = static_cast<int16_t>(next_item(kMenuPage, position));
      int recoloured = run_setup_screen(key);
      restore_window(kKeptTop, kKeptLeft, kKeptBottom, kKeptRight, kept);
      if (recoloured) {
        // What was kept under the screen holds the old colours.
        clear_above_messages();
      }
      // Row 1 shows the title tag, which the title screen may have changed.
      draw_title_page();
    }
  } else {
    show_message(kMsgProgramDisk);
  }
  g_menu_position = 0;
  // Reached also when the setup screens could not be opened, so the caller gets the main screens
  // file selected again either way.
  use_screens_file(kMainScreensFile);
}
