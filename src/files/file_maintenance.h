// The file operations of file maintenance on saved returns: copying or
// moving a ".NY3" file to another directory, deleting one, and putting a
// backup (".BNY") back in place of its return. Nothing here draws: each
// returns 0 when done, or the MessageCode for the screen to show.
#pragma once

// 1 when two paths are the same text apart from letter case.
int same_path_text(const char* a, const char* b);

// 1 when two paths name one file: the same text apart from letter case, or
// two spellings that resolve to one file (another drive letter mapped to
// the same folder, "." and "..", a trailing backslash).
int same_file_path(const char* a, const char* b);

// copy_return_file's answer when the two paths name one file.
constexpr int kCopySameFile = -1;

constexpr int kCopyBlockSize = 4096;

// Copies the file at from_path to to_path (a ".NY3" path): first into a
// temporary ".$$$" file beside to_path, which takes the name only after
// every byte is written, flushed and closed, so an older file of that name
// survives any failure. With move, the FROM file is deleted after the copy
// has been read back and found equal. Returns 0, kCopySameFile (nothing
// done) when both paths name one file, or kMsgCantOpenTaxFile,
// kMsgCantCreateTaxFile, kMsgDisketteError (a write, flush, close or the
// final rename failed; nothing is left at to_path's temporary name) or
// kMsgDiskDriveError (the FROM file could not be read to its end, or a
// move could not delete it: the copy is then in place).
int copy_return_file(const char* from_path, const char* to_path, int move);

// Deletes a saved file; 0, or kMsgDiskDriveError.
int delete_saved_file(const char* path);

// Renames the backup of the name in directory over its return in one step;
// 0, or kMsgDiskDriveError (both files stay as they were).
int restore_backup_file(const char* directory, const char* name);
