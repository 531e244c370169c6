// The lowest layer of the user interface: characters in colour on the 80x25
// screen, rectangles, the cursor, keys, and the three pieces of status kept on
// screen (function-key bar on row 25, lock indicators on row 24, clock on row
// 1). Rows are 1..25 and columns 1..80 in every call.
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "settings/settings.h"

struct AttributeSet {
  uint8_t normal;
  uint8_t clear;
  uint8_t emphasis;
  uint8_t value;
  uint8_t message;
  uint8_t title;
  uint8_t box;
  uint8_t menu;
  uint8_t menu_key;
  uint8_t key_label;
  uint8_t highlight;
};
extern AttributeSet g_attrs;

constexpr int kKeyBarSlots = 10;
constexpr int kCommandKeyMax = 25;

struct ScreenState {
  uint8_t current_attr;          // used by every write and clear
  char display_kind;             // 'M' monochrome, 'C' colour
  uint8_t saved_cursor_start;    // read once at start-up
  uint8_t saved_cursor_end;
  uint16_t key_bar[kKeyBarSlots];   // F1..F10: index into the key-label table
  KeyCode command_keys[kCommandKeyMax];  // 0 = empty place
  uint8_t page_keys_move;        // PgUp/PgDn end entry as movement keys
  int16_t last_field_exit;       // edit_screen's result on wrapping; 0 = none
  uint8_t insert_mode;
  uint16_t last_lock_state;      // shift state last shown; 0xFFFF = never
  char last_clock[6];            // "HH:MM" last shown; empty forces a redraw
  uint8_t message_pending;       // a message is shown on row 24
};
extern ScreenState g_ui;

// Key-label table indices.
enum KeyLabel : uint16_t {
  kLabelNone = 0, kLabelHelp = 1, kLabelGo = 2, kLabelChgDir = 3, kLabelReturn = 4,
  kLabelSave = 5, kLabelForms = 6, kLabelSupp = 7, kLabelRecalc = 8, kLabelMenu = 9,
  kLabelOvride = 10, kLabelYes = 11, kLabelNo = 12, kLabelAll = 13, kLabelCMem = 14,
  kLabelDeflts = 15, kLabelBlank = 16, kLabelMemMinus = 17, kLabelRMem = 18,
  kLabelSaveR = 19, kLabelNoSave = 20, kLabelPrint = 21, kLabelPrime = 22, kLabelView = 23,
  kLabelCount = 24
};
extern const char* const kKeyLabels[kLabelCount];  // six characters each

// Sets g_attrs to the defaults of the display kind ('M' or 'C').
void set_default_attributes(char display_kind);

// The attributes that the colour numbers of the options file (E-record
// order) give.
AttributeSet attributes_from_colours(const uint8_t* colours);

// The screen's answers to the settings (g_settings_notice): the display kind
// of g_ui, and g_attrs following the colours. Start-up installs it.
extern const SettingsNotice kScreenSettingsNotice;

void put_char(int row, int column, uint8_t character);
void put_char_repeat(int row, int column, uint8_t character, int count);
void put_text(int row, int column, const char* text);
uint8_t read_char_at(int row, int column);
void clear_window(int lines, int top, int left, int bottom, int right);
void draw_box(int top, int left, int bottom, int right);
// The buffer holds (bottom - top + 1) x (right - left + 1) x 2 bytes.
void save_window(int top, int left, int bottom, int right, uint8_t* buffer);
void restore_window(int top, int left, int bottom, int right, const uint8_t* buffer);

void set_cursor(int row, int column);
void get_cursor(int* row, int* column, uint8_t* start_line);
void save_cursor_shape();
void hide_cursor();
void show_cursor();

KeyCode read_key();
void wait_key();
void beep();

void reset_key_bar();
void set_key_label(KeyCode f_key, uint16_t label);  // F1..F10
void draw_key_bar();
void update_lock_indicators(int forced);
void update_clock();
