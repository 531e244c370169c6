// The saved return (".NY3"): its record format, the save through a ".$$$"
// file with the optional ".BNY" backup, the load into a freshly reset return,
// and the reading of a saved file's header for the return lists.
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

struct DosFile;

constexpr const char* kReturnExtension = ".NY3";
constexpr const char* kTemporaryExtension = ".$$$";
constexpr const char* kBackupExtension = ".BNY";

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

// The status text written while the file is saved, and shown by the return
// menu while one is loaded.
constexpr const char* kSavingStatus = "Saving tax return...";
constexpr const char* kLoadingStatus = "Loading tax return...";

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
// copy resident in turn. 1, or 0 after its message (5, 11 or 28); the form
// and copy that were resident are not made resident again.
int write_return_records(DosFile* file);

// The save dialog and the save itself; 1 when the return was written, 0 when
// the user left the dialog.
int save_return();

// Steps of the save after the dialog: the paths from directory (a drive
// and directory, as typed) and the return's name, the question when the
// file exists, the temporary file and the renames. 1 when the return was
// written, 0 after its message or when the user chose not to save.
int store_return(const char* directory);

// Reads the data directory's ".NY3" file of the return's name into the
// return in memory, which the caller has reset. 1 when it was read whole;
// 0 after its message, with the return in memory reset again.
int load_return();

// The description of a saved file (the 25 characters of a complete first
// "H" record) into description (26 bytes, blank-padded). 1 when read; 0 with
// description blank when the file cannot be opened or its header is not
// whole.
int read_return_description(const char* path, char* description);
