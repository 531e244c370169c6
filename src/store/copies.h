// The copies of a multi-copy form: which one has its data in memory, and the
// transfers of a copy's record to and from the work file.
#pragma once

constexpr const char* kWorkFileName = "TEMP!";
constexpr const char* kWorkFileExtension = ".S93";
constexpr int kWorkFileSpaceNeeded = 20000;  // bytes free before a transfer, mode 1

// The drive letter of the work file's directory: the settings' temporary
// directory when it names a drive, else the current drive.
char temp_drive_letter();

// Forgets every form's copies: the catalogue's counts and the table's end.
void clear_copy_bookkeeping();

// 1 when copy 0 is a main form, that is, a return is in memory.
int return_in_memory();

// Makes CopyTable entry copy the resident copy of the form, swapping the
// previous one out to the work file. 1, or 0 when a transfer failed (the
// previous copy then stays resident). A failed transfer also leaves
// MessageCode 19 in g_return.work_file.trouble for the screen to show.
int select_copy(int form, int copy);

// The copy's data area and LineFlags to or from its work-file record.
// 1, or 0 with MessageCode 19 left in g_return.work_file.trouble.
int write_copy(int copy);
int read_copy(int copy);
