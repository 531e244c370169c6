// Reading and writing the batch's comma-separated text: every byte looked at
// is checked against the text's size first.
#include "csv_text.h"

#include <cstring>

namespace {

// Skips to just past the next line feed (or to the end), after a fault.
int fail_at(CsvCursor* cursor, const char* reason, std::string* error) {
  *error = reason;
  while (cursor->at < cursor->size && cursor->bytes[cursor->at] != '\n') ++cursor->at;
  if (cursor->at < cursor->size) ++cursor->at;
  return -1;
}

// The byte at the cursor, or -1 at the end.
int peek(const CsvCursor& cursor) {
  return cursor.at < cursor.size ? static_cast<unsigned char>(cursor.bytes[cursor.at]) : -1;
}

// At a CR LF, LF or the end: the record ends (the line break is taken).
bool take_record_end(CsvCursor* cursor) {
  const int c = peek(*cursor);
  if (c == -1) return true;
  if (c == '\n') {
    ++cursor->at;
    return true;
  }
  if (c == '\r' && cursor->at + 1 < cursor->size && cursor->bytes[cursor->at + 1] == '\n') {
    cursor->at += 2;
    return true;
  }
  return false;
}

}  // namespace

int read_csv_record(CsvCursor* cursor, std::vector<std::string>* fields, std::string* error) {
  fields->clear();
  if (cursor->at >= cursor->size) return 0;
  for (;;) {
    if (fields->size() == kCsvFieldsMax) return fail_at(cursor, "more fields than a record may hold", error);
    fields->emplace_back();
    std::string& field = fields->back();
    if (peek(*cursor) == '"') {
      ++cursor->at;
      for (;;) {
        const int c = peek(*cursor);
        if (c == -1) return fail_at(cursor, "a quoted field is never closed", error);
        ++cursor->at;
        if (c == '"') {
          if (peek(*cursor) != '"') break;
          ++cursor->at;
        }
        if (field.size() == kCsvFieldMax) return fail_at(cursor, "a field longer than a field may be", error);
        field += static_cast<char>(c);
      }
      if (take_record_end(cursor)) return 1;
      if (peek(*cursor) != ',') return fail_at(cursor, "something follows a closing quote", error);
      ++cursor->at;
      continue;
    }
    for (;;) {
      if (take_record_end(cursor)) return 1;
      const int c = peek(*cursor);
      ++cursor->at;
      if (c == ',') break;
      if (c == '"') return fail_at(cursor, "a quote inside a field that is not quoted", error);
      if (c == '\r') return fail_at(cursor, "a carriage return without its line feed", error);
      if (field.size() == kCsvFieldMax) return fail_at(cursor, "a field longer than a field may be", error);
      field += static_cast<char>(c);
    }
  }
}

char* put_csv_field(char* out, const char* field, size_t length) {
  bool quoted = false;
  for (size_t i = 0; i < length && !quoted; ++i)
    quoted = field[i] == ',' || field[i] == '"' || field[i] == '\r' || field[i] == '\n';
  if (!quoted) {
    std::memcpy(out, field, length);
    return out + length;
  }
  *out++ = '"';
  for (size_t i = 0; i < length; ++i) {
    if (field[i] == '"') *out++ = '"';
    *out++ = field[i];
  }
  *out++ = '"';
  return out;
}
