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

// The directory that the TO text of a copy or move names, completed as DOS
// completes a path, into out (size bytes, at least kDirectoryWidth + 1):
// blanks are dropped (the paths built from it drop them too), a drive
// letter alone stands for that drive with its colon, and a path is taken
// from its drive's current directory unless a backslash follows the colon,
// so "B:X" is X in B:'s directory (B:\X, as B:'s directory is its root
// until a directory is chosen there) and "C:" is C:'s current directory,
// not the root of the host. Returns 0 when out names an existing folder of
// at most kDirectoryWidth characters (as DOS limits a path); otherwise
// kMsgDiskDriveError for a drive that is not ready, or kMsgPathInvalid for
// an empty text, a letter that is no drive, a DOS device name anywhere in
// the path (CON, NUL, LPT1, ..., which DOS would take for the device), or a
// folder that does not exist; out is then unchanged.
int complete_copy_destination(const char* text, char* out, int size);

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
