// The list screen of saved files that every file command starts from, with
// its "File Search" and marking keys, and the picker that runs it until the
// user has chosen.
#pragma once
#include <cstdint>

#include "files/return_directory.h"
#include "platform/keys.h"
#include "store/message_codes.h"

// What a list is for; the mode decides the screens shown and the keys that
// mark entries.
enum FileListMode : uint8_t {
  kListLoad,      // ".NY3", one return
  kListRestore,   // ".BNY", several
  kListDelete,    // ".NY3", several, no F9
  kListCopyMove,  // ".NY3" in a FROM directory, several
  kListFederal,   // ".R93" of the federal program, one
  kListPrint,     // ".NY3", several
};

constexpr int kListRowsPerPage = 16;
constexpr char kMarkBlank = ' ';
constexpr int kSearchWidth = 8;

constexpr const char* kReadingStatus = "Reading directory...";
constexpr const char* kSortingStatus = "Sorting directory...";

// What one row of the list shows besides the entry's mark and name.
struct FileListRow {
  char description[26];  // 25 characters, trailing blanks cut to NULs
  char date[9];          // MM-DD-YY
  char time[6];          // HH:MM
};

// The list screen's state while it is shown.
struct FileListState {
  FileListRow rows[kListRowsPerPage];
  char search[kSearchWidth + 1];  // blank-filled
  int search_position;            // 0..7
  int current;                    // entry index
  int page_top;                   // entry index of the first row
};
extern FileListState g_file_list;

// Fills g_return_directory with the files "*" + extension of the directory,
// or reuses it while it is fresh, with the status texts and the messages of
// an empty, full or unreadable directory. The count of entries.
int read_return_directory(const char* directory, const char* extension);

// Shows the list and runs its keys. marks holds kDirectoryEntryMax
// characters; directory is a kDirectoryWidth + 1 buffer that F3 edits in
// place. 0 after Enter (marks filled), else Esc, F10 or F3.
int show_file_list(int count, char* directory, FileListMode mode, char* marks);

// Reads and shows the list until the user decides: 0 with the marks of the
// chosen entries (none marked when F3 led to an empty directory, which is
// then put back); kMsgNoReturnsFound, already shown, when the directory
// holds no matching file (or could not be read, kMsgDiskDriveError shown);
// kMsgLeftByUser when the user left the list. The federal import's list is
// shown even empty, so that its F3 can reach another directory; leaving it
// empty gives kMsgLeftByUser and puts the directory back.
MessageCode choose_files(char* directory, const char* extension, FileListMode mode, char* marks);

// The return menu's choice of a return to load from the data directory: 0
// with name set to the file name without extension (at most 8 characters
// and a NUL); kMsgLeftByUser when the list was left or nothing chosen;
// kMsgNoReturnsFound when the data directory holds no return.
MessageCode choose_return_file(char* name);

