// The editor's "Prime" command on the screen: the federal program's saved
// returns offered in the file list, and the transfer's failure shown on the
// message row.
#include <cstring>

#include "screens/federal_import.h"
#include "editor/result_line.h"
#include "federal/prime_file.h"
#include "federal/transfer.h"
#include "screens/return_list.h"
#include "files/return_identity.h"
#include "money/money.h"
#include "settings/settings.h"
#include "ui/kept_keys.h"
#include "ui/messages.h"

MessageCode import_prime_data() {
  g_return_directory.stale = 1;
  KeptKeys editor_keys = keep_keys_of_screen();
  char marks[kDirectoryEntryMax];
  // The list's F3 changes the federal data directory itself, as the load
  // list changes the data directory: the federal program keeps its files
  // in one place, so the next import starts where this one found them, and
  // the list's descriptions are read from that setting's directory. A
  // directory left without a file in it is put back.
  char* directory = g_settings.federal_data_dir;
  MessageCode chosen = choose_files(directory, kFederalExtension, kListFederal, marks);
  const char* name = nullptr;
  for (int e = 0; chosen == 0 && e < g_return_directory.count && !name; ++e)
    if (marks[e] != kMarkBlank) name = g_return_directory.entries[e].name;
  restore_keys_of_screen(editor_keys);
  if (!name) {
    g_return_directory.stale = 1;
    return kMsgLeftByUser;
  }
  char chosen_name[9];
  copy_text(chosen_name, name, 8);
  char path[kDosPathMax];
  make_path(path, directory, chosen_name, kFederalExtension);
  // The notice's recalculation shows its own trouble; what comes back is
  // the file's.
  int result = transfer_prime_file(path, chosen_name, recalculate_with_notice);
  g_return_directory.stale = 1;
  if (result != 0) {
    show_message(static_cast<MessageCode>(result));
    return kMsgLeftByUser;
  }
  return 0;
}
