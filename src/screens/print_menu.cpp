// The print menu. It runs on the printer screens file and keeps the part of
// the screen under its sub-screens, so that each of them ends by putting the
// menu back before it is drawn again with the new values.
#include "screens/print_menu.h"

#include "money/money.h"
#include "print/print_options.h"
#include "print/printer_driver.h"
#include "screens/printer_setup.h"
#include "settings/settings.h"
#include "screens/setup_menu.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

const char kPrinterScreens[] = "NYSCRN2.S93";

constexpr int kTitlePage = 1;
constexpr int kMenuPage = 2;

// The kept block starts at row 3, so the title line on row 2 stays outside what save_window and
// restore_window handle.
constexpr int kKeptTop = 3;
constexpr int kKeptLeft = 3;
constexpr int kKeptBottom = 22;
constexpr int kKeptRight = 78;
// Two bytes are kept for each screen cell: 20 rows by 76 columns by 2 gives 3040 bytes. The size
// follows the four edges above, so change those and not the number.
constexpr int kKeptBytes = (kKeptBottom - kKeptTop + 1) * (kKeptRight - kKeptLeft + 1) * 2;

constexpr int kShownSize = 41;

// These texts are static because the menu's lines go on pointing at them after draw_print_menu has
// returned.
char g_shown_kind[kShownSize];
char g_shown_modes[kShownSize];

uint8_t g_kept[kKeptBytes];

// Both texts are made anew from the settings on each call, which is how a change made in a
// sub-screen reaches the menu.
void draw_print_menu() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  draw_key_bar();
  copy_text(g_shown_kind, printer_kind_name(g_settings.printer.printer_kind), kShownSize - 1);
  print_mode_line(g_shown_modes);
  const SettingSlot slots[] = {
      text_slot(g_shown_kind, kShownSize),
      text_slot(g_shown_modes, kShownSize),
  };
  point_page_lines(kMenuPage, slots, 2);
  select_form(kMenuForm);
  // Row 2 holds the title line of the printer screens.
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kKeptTop - 1, 1, kKeptBottom, 80);
  g_ui.current_attr = g_attrs.normal;
  draw_screen(kMenuForm, kTitlePage, 1);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, kMenuPage, 1);
  // Saved last, so that the block holds the finished menu and not what was under it.
  save_window(kKeptTop, kKeptLeft, kKeptBottom, kKeptRight, g_kept);
}

void put_menu_back() { restore_window(kKeptTop, kKeptLeft, kKeptBottom, kKeptRight, g_kept); }

}  // namespace

KeyCode print_menu() {
  // F10 stands as the answer unless a job is chosen, so a screens file that can't be opened also
  // counts as leaving without one.
  KeyCode result = kKeyF10;
  if (!use_screens_file(kPrinterScreens)) {
    show_message(kMsgProgramDisk);
  } else {
    int16_t position = 0;
    draw_print_menu();
    for (;;) {
      KeyCode key = read_menu_key_at(kMenuPage, &position);
      if (is_menu_leave_key(key)) break;
      if (key == '1') {
        // The position moves on before the sub-screen opens, so the redrawn menu comes back with
        // the next item highlighted.
        position = static_cast<int16_t>(next_item(kMenuPage, position));
        // printer_setup_menu returns 1 after a single choice. The print menu is then redrawn with
        // the new values and the setup menu opened over it again, until it returns 0.
        while (printer_setup_menu()) {
          put_menu_back();
          draw_print_menu();
        }
        put_menu_back();
        draw_print_menu();
        continue;
      }
      if (key == '2') {
        position = static_cast<int16_t>(next_item(kMenuPage, position));
        print_options_screen();
        put_menu_back();
        draw_print_menu();
        continue;
      }
      if (key == '3' || key == '4' || key == '5') {
        // The menu key is not the stored choice: '3' stores '1', '4' stores '2' and '5' stores
        // '4'.
        set_print_option(kOptPrintChoice, key == '3' ? '1' : key == '4' ? '2' : '4');
        result = kKeyF2;
        break;
      }
      show_message(kMsgInvalidValue);
    }
  }
  // Reached on every way out, a failed open included: the callers' menus need position 0 and the
  // main screens file back.
  g_menu_position = 0;
  use_screens_file(kMainScreensFile);
  return result;
}
