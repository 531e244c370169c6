// The return in memory's name, description and file, and the cached list
// of saved files.
#include "files/return_identity.h"

#include "money/money.h"

ReturnIdentity g_return_id = {{}, {}, 1};
ReturnFileHold g_return_file = {"", {}, kNoStationLock, 0};
ReturnDirectory g_return_directory;

void release_return_file() {
  unlock_station_file(&g_return_file.lock);
  g_return_file.path[0] = 0;
  g_return_file.identity = {};
  g_return_file.in_use_elsewhere = 0;
}

void blank_return_identity() {
  release_return_file();
  fill_text(g_return_id.name, ' ', 8);
  fill_text(g_return_id.description, ' ', 25);
}
