// The help menu: screen 10 of NYSCRN3.S93, which offers the help of the
// form on screen, the review, and the six general topics of the two general
// help files. One choice is run, then the main menu screens come back.
#include "screens/help_menu.h"

#include "help/help.h"
#include "money/money.h"
#include "platform/keys.h"
#include "screens/help_viewer.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

// Keys '3', '4', '5', '7' and '8' show the topics of NYSCRN1.H93 at
// anchors 1, 2, 3, 5 and 6; '6' shows printing, anchor 4 of NYSCRN2.H93.
constexpr int kPrintingTopicKey = '6';
constexpr int kPrintingTopicAnchor = 4;

void show_topic(int topic, const char* file_name, int anchor) {
  const MessageCode trouble = load_help_text(topic, file_name);
  if (trouble) show_message(trouble);
  else view_help_text(anchor);
}

}  // namespace

void help_menu(int page) {
  if (use_screens_file(kHelpScreensFile)) {
    reset_key_bar();
    set_key_label(kKeyF10, kLabelReturn);
    g_ui.page_keys_move = 0;
    draw_key_bar();
    select_form(kMenuForm);
    g_ui.current_attr = g_attrs.menu;
    draw_screen(kMenuForm, kHelpMenuPage, 1);
    g_menu_position = 0;
    KeyCode key = read_menu_key(kHelpMenuPage);
    switch (key) {
      case '1':
        // Topic 0 would read the file's header of offsets as text.
        if (g_return.store.resident_definition < 1) show_message(kMsgHelpNotAvailable);
        else show_topic(g_return.store.resident_definition, kFormHelpFile, page);
        break;
      case '2':
        review_return();
        break;
      case '3':
      case '4':
      case '5':
      case '7':
      case '8':
        show_topic(0, kGeneralHelpFile, key - '2');
        break;
      case kPrintingTopicKey:
        show_topic(0, kPrintingHelpFile, kPrintingTopicAnchor);
        break;
      case kKeyEsc:
      case kKeyF10:
      case 'Q':
      case 'q':
        break;
      default:
        show_message(kMsgInvalidValue);
        break;
    }
    g_menu_position = 0;
  } else {
    show_message(kMsgProgramDisk);
  }
  use_screens_file(kMainScreensFile);
}
