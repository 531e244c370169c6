// The saved return (".NY3"): its record format, the safe save through a
// ".$$$" file with the optional ".BNY" backup, the load into a freshly reset
// return, and the reading of a saved file's header for the return lists.
// Nothing here draws or asks: failures come back as message codes, so that
// printing and file maintenance can load and save returns without a screen.
// The dialogs around these are in screens/return_dialogs.h.
//
// A file is a sequence of records, all numbers little-endian:
//
//   offset  size   field
//   0       2      record length L, counting these 2 bytes and the type byte
//   2       1      type letter
//   3       L - 3  payload
//
//   "H"  L = 41  8 date "MM/DD/YY", 5 time "HH:MM", 25 description (no NULs);
//                a date beginning "TAX" asks for a recalculation on loading
//   "F"  L = 41  the copy's 38-byte CopyEntry: form, copy number, parent form,
//                parent copy, parent line, second parent line, 4 line label,
//                next copy, chain depth, 20 label + NUL, reserved, 4 work-file
//                position (written as -1: it means nothing outside a run)
//   "D"  L = 7+n 2 line index, kind byte, LineFlags byte, n value bytes (kind A
//                width + 1, or 0 for a blank flagged text; B, Y 1; I 2; else 4)
//   "S"  L = 3   followed by the 146 ResultCells bytes, which L does not count
//   "I", "B"     followed by 7920 bytes that are skipped; never written
//
// Written order: "H"; for each copy in CopyTable order its "F" and the "D"
// records of its stored lines; last "S".
#pragma once
#include <cstdint>

#include "calc/recalc.h"
#include "store/message_codes.h"

struct DosFile;

constexpr const char* kReturnExtension = ".NY3";
constexpr const char* kTemporaryExtension = ".$$$";
constexpr const char* kBackupExtension = ".BNY";
// The old file's copy on its way to becoming the backup, where the file
// system cannot swap two files in one step.
constexpr const char* kBackupTemporaryExtension = ".$$B";

constexpr int kRecordFrameSize = 3;  // length and type
constexpr int kHeaderRecordLength = 41;
constexpr int kCopyRecordLength = 41;
constexpr int kCopyEntryBytes = 38;
constexpr int kLineRecordHead = 7;  // frame, line index, kind, flags
constexpr int kRecordRestMin = 1;   // bytes after the length field
constexpr int kRecordRestMax = 256;
constexpr int kSkippedBlockBytes = 7920;  // after an "I" or "B" record
constexpr int kHeaderDateBytes = 8;
constexpr int kHeaderTimeBytes = 5;
constexpr int kDescriptionWidth = 25;

// One record as read: its length field, its type and the bytes after the
// type (L - 3 of them).
struct ReturnRecord {
  int length;
  uint8_t type;
  uint8_t payload[kRecordRestMax];
  int payload_size;
};

// Reads the next record's frame and payload; the bytes after the length
// (L - 2, the type among them) must number rest_min to rest_max, within 1 to
// 256, and be there in full. 1 for a record, 0 at the end of the file, -1
// for a short or malformed record.
int read_return_record(DosFile* file, int rest_min, int rest_max, ReturnRecord* record);

// Writes the return in memory into an open file as its records, making each
// copy resident in turn. 0, or kMsgDisketteError (a short write),
// kMsgCantWriteReturn (a form definition that cannot be loaded) or
// kMsgErrorLoading (a copy that cannot be made resident); the form and copy
// that were resident are not made resident again.
MessageCode write_return_records(DosFile* file);

// Whether name (trailing blanks of a blank-padded field aside) is a bare DOS
// base name: 1 to 8 characters that a DOS file name may hold, none of them
// "\", "/", ":", "." or a space. Every save and load checks it, so that a
// name can never lead out of its directory.
int is_return_name(const char* name);

// Whether a save of name into directory would replace a saved return:
// *exists is 1 when the ".NY3" file is there and may be replaced, 0 when
// there is none. 0, or kMsgInvalidValue (not a return name),
// kMsgDiskDriveError (a disk error) or kMsgCantWriteReturn (the file is
// there but read-only), with *exists 0.
MessageCode find_saved_return(const char* directory, const char* name, int* exists);

// Saves the return in memory as name (".NY3") in directory (a drive and
// directory as the save dialog completes it), recomputed whole first
// through recalculate_whole, so that the file holds the figures of the
// return's entries; a trouble it returns (a copy that could not be swapped
// in, 19) fails the save before anything is written. The records go to the
// ".$$$" file, which is flushed to the disk before anything else changes; then, in
// one step each, the old ".NY3" (when there is one and keep_backup is set)
// becomes the ".BNY" backup, replacing the older backup only then, and the
// new file becomes the ".NY3"; last the directory is flushed. Where the file
// system cannot swap two files in one step (FAT), the old ".NY3" stays in
// place while a copy of it (".$$B", flushed) becomes the backup. So a save
// cut short at any point leaves a whole return under its own name, old or
// new, and a backup is never lost before its successor exists. A failed
// step is undone. The name becomes the return's name, and the form and copy
// that were resident are resident again. 0, or kMsgInvalidValue (not a
// return name), kMsgDisketteError, kMsgInvalidFilename (the temporary file
// cannot be created), kMsgDiskDriveError, kMsgCantWriteReturn,
// kMsgErrorLoading, or the trouble of recalculate_whole.
// The save loses no other station's work: a ".NY3" that another station
// holds is not replaced (kMsgReturnInUse), nor, unless replace_changed, the return's own
// file when it is no longer as it was read or last written (kMsgReturnChanged; see
// check_save_target). The new file is locked before it takes the name and
// its lock becomes the return's, the old file's lock going, so that no
// other station can take the return between the two.
// After a failure the files are as they were, with three exceptions that
// keep both returns: when the folder could not be flushed (kMsgDisketteError)
// the new files stand but may not be on the disk yet; when a swap and its
// undoing both failed (kMsgCantWriteReturn) the ".$$$" file is left holding
// the return that is not in the ".NY3"; where the file system cannot swap
// and the last rename failed (kMsgCantWriteReturn) the old return is
// already the ".BNY" as well as the ".NY3".
MessageCode save_return_to(const char* directory, const char* name, int keep_backup,
                           int replace_changed = 0,
                           MessageCode (*recalculate_whole)() = recalculate_all);

// Whether saving the return in memory as name in directory would replace
// another station's work, asked before the save so that a caller with a
// screen can ask the user: 0 when not; kMsgReturnInUse when another station holds the
// ".NY3"; kMsgReturnChanged when the ".NY3" is the return's own file but is no longer the
// file that was read or last written (another program replaced or rewrote
// it: its device and inode, size or modification time differ), so that the
// save must first be told to replace it.
MessageCode check_save_target(const char* directory, const char* name);

// Reads name (".NY3") from directory into the return in memory, which the
// caller has reset; the name becomes the return's name. 0 when it was read
// whole (and recalculated when its header asks for that); otherwise
// kMsgInvalidValue (not a return name), kMsgDiskDriveError (the file cannot
// be opened), kMsgTempStorage (the work file refused a copy) or
// kMsgErrorLoading (anything malformed), after which the return in memory
// is incomplete and the caller resets it. The whole return is
// recomputed through recalculate_whole, so that a caller with a screen can
// show its notice meanwhile; a trouble it returns (a copy that could not be
// swapped in) fails the load with that message, since the figures would not
// be the return's. The file becomes the return's own (g_return_file): it is
// locked while the return is in memory, or, when another station holds it
// already, read all the same and marked in use elsewhere, so that the
// return may be viewed and printed but not saved over the other's.
MessageCode load_return_from(const char* directory, const char* name,
                             MessageCode (*recalculate_whole)() = recalculate_all);

// The description of a saved file (the 25 characters of a complete first
// "H" record) into description (26 bytes, blank-padded). 1 when read; 0 with
// description blank when the file cannot be opened or its header is not
// whole. *device_error (may be null) is set to 1 when a disk error was met.
int read_return_description(const char* path, char* description, int* device_error = nullptr);
