// Writes the return in memory to a ".NY3" file and reads one back, without a
// screen. The save never touches the last good file until a complete new
// one is on the disk: the records go to a ".$$$" file, which is flushed to
// the disk; only then does the old file (or, where the file system cannot
// swap two files, a flushed copy of it) become the ".BNY" backup and the new
// one the ".NY3", each in one step, so that the return's own name always
// names a whole file. A load that meets anything malformed stops with its
// message code, so that nothing half-read can be resumed or saved.
//
// While a return is in memory its file is locked against other stations,
// and what the file was when it was read is kept: a save over a file that
// another station holds is refused, and a save over a file that has changed
// since (a program that ignored the lock) is refused until the caller has
// asked whether to replace it. The new file is locked before it takes the
// return's name, so the lock follows the file with no moment unheld.
#include "files/return_file.h"

#include <cstring>

#include "calc/recalc.h"
#include "files/return_directory.h"
#include "files/return_identity.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/file_lock.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

// The records of the return in memory into file: 1, or 0 with *error.
int write_records(DosFile* file, MessageCode* error);

constexpr uint8_t kTypeHeader = 'H';
constexpr uint8_t kTypeCopy = 'F';
constexpr uint8_t kTypeResults = 'S';
constexpr uint8_t kTypeIgnoredI = 'I';
constexpr uint8_t kTypeIgnoredB = 'B';
constexpr uint8_t kTypeLine = 'D';

// Where the payload of an "H" record holds the description.
constexpr int kHeaderDescriptionAt = kHeaderDateBytes + kHeaderTimeBytes;

// Offsets of the CopyEntry fields in an "F" record's payload.
enum CopyField {
  kCopyForm = 0,
  kCopyNumber = 1,
  kCopyParentForm = 2,
  kCopyParentCopy = 3,
  kCopyParentLine = 4,
  kCopySecondParentLine = 5,
  kCopyLineLabel = 6,  // 4 bytes
  kCopyNext = 10,
  kCopyDepth = 11,
  kCopyLabel = 12,  // 20 characters and a NUL
  kCopyReserved = 33,
  kCopyPosition = 34,  // 4 bytes
};

int is_numeric_kind(int code) { return code >= kKindN && code <= kKindX; }

// The kind code a stored kind byte stands for, as the definitions read it
// (codes 12 to 15 count as text); -1 for the screen-text codes 10 and 11,
// which no line can have.
int stored_kind_code(uint8_t kind_byte) {
  int code = kind_byte & kKindCodeMask;
  if (code >= 12) return kKindA;
  if (code > kKindX) return -1;
  return code;
}

// Bytes of a line's value slot.
// A text up to its width or its NUL holds nothing but blanks.
int is_blank_text(const uint8_t* value, int width) {
  for (int i = 0; i < width && value[i] != 0; ++i)
    if (value[i] != ' ') return 0;
  return 1;
}

// --- writing --------------------------------------------------------------

int write_record(DosFile* file, const uint8_t* bytes, int count, MessageCode* error) {
  if (dos_write(file, bytes, count) == count) return 1;
  *error = kMsgDisketteError;
  return 0;
}

// The date and time of the machine's clock, MM/DD/YY and HH:MM, as the clock
// on row 1 shows them.
void clock_text(char* date, char* time) {
  DosDateTime now;
  get_dos_date_time(&now);
  put_two_digits(date, now.month);
  date[2] = '/';
  put_two_digits(date + 3, now.day);
  date[5] = '/';
  put_two_digits(date + 6, now.year % 100);
  put_two_digits(time, now.hour);
  time[2] = ':';
  put_two_digits(time + 3, now.minute);
}

int write_header(DosFile* file, MessageCode* error) {
  uint8_t record[kHeaderRecordLength];
  put_u16le(record, static_cast<uint16_t>(kHeaderRecordLength));
  record[2] = kTypeHeader;
  char date[kHeaderDateBytes];
  char time[kHeaderTimeBytes];
  clock_text(date, time);
  std::memcpy(record + kRecordFrameSize, date, kHeaderDateBytes);
  std::memcpy(record + kRecordFrameSize + kHeaderDateBytes, time, kHeaderTimeBytes);
  uint8_t* description = record + kRecordFrameSize + kHeaderDescriptionAt;
  int n = 0;
  for (; n < kDescriptionWidth && g_return_id.description[n] != 0; ++n)
    description[n] = static_cast<uint8_t>(g_return_id.description[n]);
  for (; n < kDescriptionWidth; ++n) description[n] = ' ';
  return write_record(file, record, kHeaderRecordLength, error);
}

int write_copy_record(DosFile* file, const CopyEntry& entry, MessageCode* error) {
  uint8_t record[kCopyRecordLength];
  put_u16le(record, static_cast<uint16_t>(kCopyRecordLength));
  record[2] = kTypeCopy;
  uint8_t* p = record + kRecordFrameSize;
  p[kCopyForm] = entry.form;
  p[kCopyNumber] = entry.copy_number;
  p[kCopyParentForm] = entry.parent_form;
  p[kCopyParentCopy] = entry.parent_copy;
  p[kCopyParentLine] = entry.parent_line;
  p[kCopySecondParentLine] = entry.second_parent_line;
  for (int i = 0; i < 4; ++i) p[kCopyLineLabel + i] = static_cast<uint8_t>(entry.line_label[i]);
  p[kCopyNext] = entry.next_copy;
  p[kCopyDepth] = entry.chain_depth;
  for (int i = 0; i < 21; ++i) p[kCopyLabel + i] = static_cast<uint8_t>(entry.description[i]);
  p[kCopyReserved] = entry.reserved;
  // A work-file position means something only to the run that wrote it;
  // writing "not in the work file" keeps saves of the same return identical.
  put_u32le(p + kCopyPosition, static_cast<uint32_t>(-1));
  return write_record(file, record, kCopyRecordLength, error);
}

// Whether a line gets a "D" record, and how many value bytes it carries.
// A blank one-character line whose empty value is not a blank (the filing
// status) is written too, or it would load as that value.
int stored_value_bytes(int form, int m, const LineRecord& line, uint8_t flags, int* bytes) {
  const uint8_t* value = line.value;
  int code = line.kind & kKindCodeMask;
  if (!value) {
    *bytes = 0;
    return flags != 0;
  }
  *bytes = line_slot_size(line);
  if (code == kKindA && is_blank_text(value, line.width)) {
    *bytes = 0;
    return flags != 0;
  }
  if (flags != 0) return 1;
  switch (code) {
    case kKindA: return 1;
    case kKindB: return value[0] != ' ' || empty_line_character(form, m) != ' ';
    case kKindY: return value[0] != '_';
    case kKindI: return get_i16le(value) != 0;
    default: return get_i32le(value) != 0;
  }
}

int write_line_records(DosFile* file, int form, MessageCode* error) {
  int last = g_return.catalog[form].last_line;
  for (int m = 0; m <= last; ++m) {
    const LineRecord& line = g_return.form_tables.lines[m];
    uint8_t flags = g_return.active.line_flags ? g_return.active.line_flags[m] : 0;
    int bytes = 0;
    if (!stored_value_bytes(form, m, line, flags, &bytes)) continue;
    uint8_t record[kLineRecordHead + kMaxLines];
    int length = kLineRecordHead + bytes;
    put_u16le(record, static_cast<uint16_t>(length));
    record[2] = kTypeLine;
    put_u16le(record + 3, static_cast<uint16_t>(m));
    record[5] = line.kind;
    record[6] = flags;
    if (bytes > 0) std::memcpy(record + kLineRecordHead, line.value, static_cast<size_t>(bytes));
    if (!write_record(file, record, length, error)) return 0;
  }
  return 1;
}

int write_results_record(DosFile* file, MessageCode* error) {
  uint8_t record[kRecordFrameSize + kResultCellsSize];
  put_u16le(record, static_cast<uint16_t>(kRecordFrameSize));
  record[2] = kTypeResults;
  encode_result_cells(g_return.results, record + kRecordFrameSize);
  return write_record(file, record, static_cast<int>(sizeof record), error);
}

// Creates the temporary file and writes the return into it, through to the
// disk. 1, or 0 with *error.
int write_temporary_file(const char* path, MessageCode* error) {
  int device_errors = g_dos_device_errors;
  // Made afresh: a link planted at the name is removed, never written
  // through.
  DosFile* file = dos_create_fresh(path);
  if (!file) {
    *error = g_dos_device_errors != device_errors ? kMsgDiskDriveError : kMsgInvalidFilename;
    return 0;
  }
  int ok = write_records(file, error);
  // The renames that follow are safe only once the new bytes are on the disk.
  if (ok && !dos_flush(file)) {
    *error = kMsgDisketteError;
    ok = 0;
  }
  if (!dos_close(file) && ok) {
    *error = kMsgDisketteError;
    ok = 0;
  }
  return ok;
}

// Where the file system cannot swap two files, the old file is copied, so
// that it never leaves its name: the copy is put to the disk beside it,
// then replaces the older backup in one step, and only then does the new
// file replace the old one in one step. So the return's name names the old
// file or the new one throughout, and the older backup goes only when its
// successor is whole. 1, or 0 with *error, the temporary copy deleted; when
// the last step fails the old file stands and is the backup as well.
int replace_keeping_copied_backup(const char* temporary_path, const char* return_path,
                                  const char* backup_path, const char* backup_temporary_path,
                                  MessageCode* error) {
  int copied = dos_copy_file(return_path, backup_temporary_path);
  if (copied != 1 || !dos_rename(backup_temporary_path, backup_path)) {
    if (copied < 0) *error = kMsgDisketteError;
    dos_delete(backup_temporary_path);
    return 0;
  }
  return dos_rename(temporary_path, return_path) ? 1 : 0;
}

// Puts the new file in place of the old one, the old one becoming the
// backup: first the two swap in one step, so that the return's name never
// names nothing; then the old file, now under the temporary name, replaces
// the older backup in one step. 1, or 0 with *error and the files as they
// were; -1 when the old file could not be put back and is left under the
// temporary name, which the caller must then not delete.
int replace_keeping_backup(const char* temporary_path, const char* return_path,
                           const char* backup_path, const char* backup_temporary_path,
                           MessageCode* error) {
  *error = kMsgCantWriteReturn;
  int swapped = dos_exchange(temporary_path, return_path);
  if (swapped == kDosCannotExchange)
    return replace_keeping_copied_backup(temporary_path, return_path, backup_path,
                                         backup_temporary_path, error);
  if (!swapped) return 0;
  if (dos_rename(temporary_path, backup_path)) return 1;
  // The backup cannot be made: the old file goes back under its name.
  if (dos_exchange(temporary_path, return_path) == 1) return 0;
  return -1;
}

// --- the file of the return in memory ------------------------------------

// Whether return_path names the file the return in memory was read from or
// last saved as.
int is_return_file(const char* return_path) {
  return g_return_file.path[0] != 0 && dos_same_file(g_return_file.path, return_path);
}

// Whether the return in memory's own lock is on the file now under
// return_path (whose identity is given).
int holds_lock_on(const FileIdentity& now) {
  FileIdentity held;
  return station_lock_identity(g_return_file.lock, &held) && held.device == now.device &&
         held.inode == now.inode;
}

// Makes sure a save to return_path loses no other station's work: the file
// there, if any, is locked for the save (into *taken, when the return's own
// lock is not already on it), and, when it is the return's own file, it
// must be as it was read or last written unless replace_changed. 0 when the
// save may go on; kMsgReturnInUse (another station holds the file) or kMsgReturnChanged (it changed)
// with nothing held in *taken.
MessageCode claim_save_target(const char* return_path, int replace_changed, StationLock* taken) {
  *taken = kNoStationLock;
  FileIdentity now;
  if (dos_file_identity(return_path, &now) != 1) return 0;
  if (!holds_lock_on(now)) {
    int locked = lock_station_file(return_path, taken);
    if (locked == kLockInUse) return kMsgReturnInUse;
    // What was there before the lock may have been replaced meanwhile.
    if (locked == kLockTaken) station_lock_identity(*taken, &now);
    else if (locked == kLockNoFile) return 0;
  }
  if (!replace_changed && is_return_file(return_path) &&
      !same_file_identity(now, g_return_file.identity)) {
    unlock_station_file(taken);
    return kMsgReturnChanged;
  }
  return 0;
}

// The saved file at return_path becomes the return's own, with the lock
// taken on it before it got the name; the lock on the old one goes.
void hold_saved_file(const char* return_path, StationLock* new_lock) {
  unlock_station_file(&g_return_file.lock);
  g_return_file.lock = *new_lock;
  *new_lock = kNoStationLock;
  copy_text(g_return_file.path, return_path, kDosPathMax - 1);
  if (!station_lock_identity(g_return_file.lock, &g_return_file.identity) &&
      dos_file_identity(return_path, &g_return_file.identity) != 1)
    g_return_file.identity = {};
  g_return_file.in_use_elsewhere = 0;
}

// The file about to be read becomes the return's own: locked when no other
// station holds it, and its identity kept as read before the file is
// opened, so that any change made after that point is seen at the next
// save.
void hold_loaded_file(const char* path) {
  release_return_file();
  copy_text(g_return_file.path, path, kDosPathMax - 1);
  int locked = lock_station_file(path, &g_return_file.lock);
  g_return_file.in_use_elsewhere = locked == kLockInUse;
  if (dos_file_identity(path, &g_return_file.identity) != 1) g_return_file.identity = {};
}

void pad_name(const char* name, char* padded) {
  int n = 0;
  for (; n < 8 && name[n] != 0 && name[n] != ' '; ++n) padded[n] = name[n];
  for (; n < 8; ++n) padded[n] = ' ';
  padded[8] = 0;
}


// --- reading --------------------------------------------------------------

struct LoadProgress {
  int count;             // copies read so far
  int recalculate;       // the header asked for a recalculation
  int highest_attached;  // largest copy index named by a LineFlags byte
};

// The copy's fields from an "F" record's payload.
void decode_copy_entry(const uint8_t* p, CopyEntry* entry) {
  entry->form = p[kCopyForm];
  entry->copy_number = p[kCopyNumber];
  entry->parent_form = p[kCopyParentForm];
  entry->parent_copy = p[kCopyParentCopy];
  entry->parent_line = p[kCopyParentLine];
  entry->second_parent_line = p[kCopySecondParentLine];
  for (int i = 0; i < 4; ++i) entry->line_label[i] = static_cast<char>(p[kCopyLineLabel + i]);
  entry->line_label[3] = 0;
  entry->next_copy = p[kCopyNext];
  entry->chain_depth = p[kCopyDepth];
  for (int i = 0; i < 21; ++i) entry->description[i] = static_cast<char>(p[kCopyLabel + i]);
  entry->description[20] = 0;
  entry->reserved = p[kCopyReserved];
  entry->work_file_position = -1;
}

void take_header(const ReturnRecord& record, LoadProgress* progress) {
  const uint8_t* p = record.payload;
  if (record.payload_size >= 3 && p[0] == 'T' && p[1] == 'A' && p[2] == 'X')
    progress->recalculate = 1;
  int n = 0;
  for (int i = kHeaderDescriptionAt; n < kDescriptionWidth && i < record.payload_size && p[i] != 0;
       ++i)
    g_return_id.description[n++] = static_cast<char>(p[i]);
  for (; n < kDescriptionWidth; ++n) g_return_id.description[n] = ' ';
  g_return_id.description[kDescriptionWidth] = 0;
}

// A copy record: the next CopyTable entry, with its form's data area made
// empty for the lines that follow. The message that failed, or 0.
MessageCode take_copy(const ReturnRecord& record, LoadProgress* progress) {
  if (record.payload_size != kCopyEntryBytes) return kMsgErrorLoading;
  int form = record.payload[kCopyForm];
  if (form < 1 || form >= kFormCount || progress->count >= kMaxCopies) return kMsgErrorLoading;
  // Copy 0 is the return's main form and no other copy may be one.
  int main_form = form <= 3;
  if (main_form != (progress->count == 0)) return kMsgErrorLoading;
  int k = progress->count;
  CopyEntry& entry = g_return.copies.entries[k];
  decode_copy_entry(record.payload, &entry);
  if (entry.chain_depth > kMaxChainDepth) return kMsgErrorLoading;
  if (!load_form(form)) return kMsgErrorLoading;
  FormEntry& row = g_return.catalog[form];
  g_return.copies.last_copy = static_cast<uint16_t>(k);
  if (main_form) {
    if (entry.copy_number != 1) return kMsgErrorLoading;
    row.first_copy = row.last_copy = row.resident_copy = 0;
  } else {
    int had_copies = row.copy_count > 0;
    // Copies of a form are numbered 1, 2, ... in table order; more than the
    // form may hold would share one data area.
    if (row.copy_count >= row.max_copies || entry.copy_number != row.copy_count + 1)
      return kMsgErrorLoading;
    ++row.copy_count;
    if (had_copies) {
      if (!write_copy(row.resident_copy)) return kMsgTempStorage;
    } else {
      row.first_copy = static_cast<uint8_t>(k);
    }
  }
  init_form_data(form);
  row.last_copy = static_cast<uint8_t>(k);
  row.resident_copy = static_cast<uint8_t>(k);
  progress->count = k + 1;
  return 0;
}

// Whether a value saved from a line of one kind fits the line's kind now:
// the numeric kinds take one another's values, every other kind only its own.
int kinds_agree(int stored, int current) {
  if (is_numeric_kind(stored) && is_numeric_kind(current)) return 1;
  return stored == current;
}

MessageCode take_line(const ReturnRecord& record, LoadProgress* progress) {
  if (progress->count == 0 || record.payload_size < kLineRecordHead - kRecordFrameSize)
    return kMsgErrorLoading;
  int form = g_return.copies.entries[progress->count - 1].form;
  int m = get_u16le(record.payload);
  if (m > g_return.catalog[form].last_line || g_return.store.resident_definition != form) return kMsgErrorLoading;
  const LineRecord& line = g_return.form_tables.lines[m];
  int stored = stored_kind_code(record.payload[2]);
  if (stored < 0 || !kinds_agree(stored, line.kind & kKindCodeMask)) return kMsgErrorLoading;
  uint8_t flags = record.payload[3];
  g_return.active.line_flags[m] = flags;
  int attached = flags & kLineCopyMask;
  if (attached > progress->highest_attached) progress->highest_attached = attached;
  if (!line.value) return 0;
  int given = record.payload_size - (kLineRecordHead - kRecordFrameSize);
  int room = line_slot_size(line);
  int n = given < room ? given : room;
  std::memcpy(line.value, record.payload + (kLineRecordHead - kRecordFrameSize),
              static_cast<size_t>(n));
  if ((line.kind & kKindCodeMask) == kKindA) line.value[line.width] = 0;
  return 0;
}

// Reads and drops count bytes; 1 when they were all there.
int skip_bytes(DosFile* file, int count) {
  uint8_t buffer[512];
  while (count > 0) {
    int want = count < static_cast<int>(sizeof buffer) ? count : static_cast<int>(sizeof buffer);
    if (dos_read(file, buffer, want) != want) return 0;
    count -= want;
  }
  return 1;
}

MessageCode take_results(DosFile* file) {
  uint8_t cells[kResultCellsSize];
  if (dos_read(file, cells, kResultCellsSize) != kResultCellsSize) return kMsgErrorLoading;
  decode_result_cells(cells, &g_return.results);
  return 0;
}

// The links between the copies read: every copy's next-copy link names a
// copy of its own form, and every attached copy a LineFlags byte names is
// there.
int links_hold(const LoadProgress& progress) {
  if (progress.highest_attached >= progress.count) return 0;
  for (int k = 0; k < progress.count; ++k) {
    const CopyEntry& entry = g_return.copies.entries[k];
    if (entry.next_copy >= progress.count) return 0;
    if (g_return.copies.entries[entry.next_copy].form != entry.form) return 0;
  }
  return 1;
}

MessageCode read_return_file(DosFile* file, LoadProgress* progress) {
  for (;;) {
    ReturnRecord record;
    int got = read_return_record(file, kRecordRestMin, kRecordRestMax, &record);
    if (got == 0) break;
    if (got < 0) return kMsgErrorLoading;
    MessageCode failure = 0;
    switch (record.type) {
      case kTypeHeader: take_header(record, progress); break;
      case kTypeResults: failure = take_results(file); break;
      case kTypeCopy: failure = take_copy(record, progress); break;
      case kTypeIgnoredI:
      case kTypeIgnoredB:
        if (!skip_bytes(file, kSkippedBlockBytes)) failure = kMsgErrorLoading;
        break;
      default: failure = take_line(record, progress); break;
    }
    if (failure != 0) return failure;
  }
  if (progress->count == 0 || !links_hold(*progress)) return kMsgErrorLoading;
  return 0;
}

}  // namespace

int read_return_record(DosFile* file, int rest_min, int rest_max, ReturnRecord* record) {
  uint8_t length[2];
  int got = dos_read(file, length, 2);
  if (got == 0) return 0;
  if (got != 2) return -1;
  record->length = get_u16le(length);
  int rest = record->length - 2;
  if (rest < rest_min || rest > rest_max || rest < 1 || rest > kRecordRestMax) return -1;
  uint8_t bytes[kRecordRestMax];
  if (dos_read(file, bytes, rest) != rest) return -1;
  record->type = bytes[0];
  record->payload_size = rest - 1;
  std::memcpy(record->payload, bytes + 1, static_cast<size_t>(record->payload_size));
  return 1;
}

namespace {

int write_records(DosFile* file, MessageCode* error) {
  if (!write_header(file, error)) return 0;
  for (int k = 0; k <= g_return.copies.last_copy && k < kMaxCopies; ++k) {
    const CopyEntry& entry = g_return.copies.entries[k];
    if (!write_copy_record(file, entry, error)) return 0;
    if (!load_form(entry.form)) {
      *error = kMsgCantWriteReturn;
      return 0;
    }
    if (!select_copy(entry.form, k)) {
      *error = kMsgErrorLoading;
      return 0;
    }
    if (!write_line_records(file, entry.form, error)) return 0;
  }
  return write_results_record(file, error);
}

}  // namespace

MessageCode write_return_records(DosFile* file) {
  MessageCode error = 0;
  return write_records(file, &error) ? 0 : error;
}

int is_return_name(const char* name) {
  // A blank-padded field: the name ends at its first blank, and only blanks
  // may follow.
  char bare[kDosPathMax];
  int n = 0;
  for (; name[n] != 0 && name[n] != ' '; ++n) {
    if (n >= kDosPathMax - 1) return 0;
    bare[n] = name[n];
  }
  bare[n] = 0;
  for (int i = n; name[i] != 0; ++i)
    if (name[i] != ' ') return 0;
  return dos_is_base_name(bare);
}

MessageCode find_saved_return(const char* directory, const char* name, int* exists) {
  *exists = 0;
  if (!is_return_name(name)) return kMsgInvalidValue;
  char return_path[kDosPathMax];
  make_path(return_path, directory, name, kReturnExtension);
  int device_errors = g_dos_device_errors;
  DosFile* old_file = dos_open(return_path, "r+b");
  if (old_file) {
    dos_close(old_file);
    *exists = 1;
    return 0;
  }
  if (g_dos_device_errors != device_errors) return kMsgDiskDriveError;
  // There but not writable (read-only): a rename would replace it without
  // the question and without a backup.
  if (dos_exists(return_path)) return kMsgCantWriteReturn;
  return 0;
}

MessageCode check_save_target(const char* directory, const char* name) {
  if (!is_return_name(name)) return 0;
  char return_path[kDosPathMax];
  make_path(return_path, directory, name, kReturnExtension);
  StationLock taken;
  MessageCode refused = claim_save_target(return_path, 0, &taken);
  unlock_station_file(&taken);
  return refused;
}

namespace {

int save_return(const char* directory, const char* name, int keep_backup, MessageCode* error,
                int replace_changed, MessageCode (*recalculate_whole)()) {
  int existing = 0;
  if (MessageCode refused = find_saved_return(directory, name, &existing)) {
    *error = refused;
    return 0;
  }
  char return_path[kDosPathMax];
  char temporary_path[kDosPathMax];
  char backup_path[kDosPathMax];
  make_path(return_path, directory, name, kReturnExtension);
  make_path(temporary_path, directory, name, kTemporaryExtension);
  make_path(backup_path, directory, name, kBackupExtension);
  // Held until the new file stands, so that no other station takes the old
  // one in between.
  StationLock target_lock;
  if (MessageCode refused = claim_save_target(return_path, replace_changed, &target_lock)) {
    *error = refused;
    return 0;
  }
  int resident_form = g_return.store.resident_definition;
  const bool form_resident = resident_form >= 1 && resident_form < kFormCount;
  int resident_copy = form_resident ? g_return.catalog[resident_form].resident_copy : 0;
  // Computing one copy and its parents leaves a sibling that reads their
  // results with its earlier figure; what is saved must be what the whole
  // return's rules give. The main form may remove its worksheet meanwhile,
  // so the resident copy is found again by its key.
  const uint16_t resident_key = copy_key(resident_copy);
  const MessageCode trouble = recalculate_whole();
  if (form_resident && (resident_copy = find_copy_by_key(resident_form, resident_key)) < 0) {
    resident_form = return_main_form();
    resident_copy = 0;
  }
  if (trouble != 0) {
    // A copy left out of the recalculation: the figures are not the
    // return's, and nothing has been written.
    if (form_resident && load_form(resident_form)) select_copy(resident_form, resident_copy);
    unlock_station_file(&target_lock);
    *error = trouble;
    return 0;
  }

  int placed = write_temporary_file(temporary_path, error);
  // Locked before it takes the return's name: whoever opens the name after
  // the rename finds the new file held already. A file system without locks
  // leaves it unlocked; the identity check still guards it.
  StationLock new_lock = kNoStationLock;
  if (placed) lock_station_file(temporary_path, &new_lock);
  if (placed && existing && keep_backup) {
    char backup_temporary_path[kDosPathMax];
    make_path(backup_temporary_path, directory, name, kBackupTemporaryExtension);
    placed = replace_keeping_backup(temporary_path, return_path, backup_path, backup_temporary_path,
                                    error);
  } else if (placed && !dos_rename(temporary_path, return_path)) {
    // The rename replaces the old file in one step, so that there is never
    // a moment with neither the old file nor the new one in place.
    *error = kMsgCantWriteReturn;
    placed = 0;
  }
  // The new file is the return's name from here on, even if the folder
  // cannot be flushed below.
  if (placed == 1) hold_saved_file(return_path, &new_lock);
  unlock_station_file(&new_lock);
  unlock_station_file(&target_lock);
  // What the renames did must survive a machine that stops now.
  if (placed == 1 && !dos_flush_directory(return_path)) {
    *error = kMsgDisketteError;
    placed = 0;
  }
  // Left alone when it holds the only other copy of the old return.
  if (placed >= 0) dos_delete(temporary_path);
  if (resident_form >= 1 && resident_form < kFormCount && load_form(resident_form))
    select_copy(resident_form, resident_copy);
  if (placed != 1) return 0;
  pad_name(name, g_return_id.name);
  return 1;
}

}  // namespace

MessageCode save_return_to(const char* directory, const char* name, int keep_backup,
                           int replace_changed, MessageCode (*recalculate_whole)()) {
  MessageCode error = 0;
  if (save_return(directory, name, keep_backup, &error, replace_changed, recalculate_whole)) return 0;
  return error;
}

MessageCode load_return_from(const char* directory, const char* name,
                             MessageCode (*recalculate_whole)()) {
  if (!is_return_name(name)) return kMsgInvalidValue;
  pad_name(name, g_return_id.name);
  char path[kDosPathMax];
  make_path(path, directory, name, kReturnExtension);
  clear_copy_bookkeeping();
  hold_loaded_file(path);
  DosFile* file = dos_open(path, "rb");
  MessageCode failure = kMsgDiskDriveError;
  LoadProgress progress = {0, 0, 0};
  if (file) {
    failure = read_return_file(file, &progress);
    dos_close(file);
  }
  if (failure != 0) return failure;
  g_return.copies.last_copy = static_cast<uint16_t>(progress.count - 1);
  if (progress.recalculate) return recalculate_whole();
  return 0;
}

int read_return_description(const char* path, char* description, int* device_error) {
  fill_text(description, ' ', kDescriptionWidth);
  int device_errors = g_dos_device_errors;
  DosFile* file = dos_open(path, "rb");
  uint8_t header[kHeaderRecordLength];
  int got = 0;
  if (file) {
    got = dos_read(file, header, kHeaderRecordLength);
    dos_close(file);
  }
  if (device_error) *device_error = g_dos_device_errors != device_errors;
  if (got != kHeaderRecordLength || get_u16le(header) != kHeaderRecordLength ||
      header[2] != kTypeHeader)
    return 0;
  for (int i = 0; i < kDescriptionWidth; ++i)
    description[i] = static_cast<char>(header[kRecordFrameSize + kHeaderDescriptionAt + i]);
  return 1;
}
