// The comma-separated text of the batch: records read from a text held in
// memory, quoted fields with doubled quotes and embedded commas and line
// breaks, lines ended by CR LF or LF; and fields written so that the reader
// gives them back as they were.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Bounds of one record, so that a damaged file cannot make one field or
// one record take all the memory there is.
constexpr size_t kCsvFieldMax = 65536;  // bytes in a field
constexpr size_t kCsvFieldsMax = 4096;  // fields in a record

// Where reading has got to in a text of size bytes.
struct CsvCursor {
  const char* bytes;
  size_t size;
  size_t at;  // the next byte to read
};

// The next record's fields. 1 for a record; 0 at the end of the text; -1
// for a record that breaks the format (a quote inside an unquoted field,
// something after a closing quote, a quote never closed, a carriage return
// without its line feed, a field or a record over the bounds), with the
// reason in error and the cursor past the line break that follows the
// fault, so that reading can go on with the next line. A line feed ending
// the text ends its last record; it starts no empty one.
int read_csv_record(CsvCursor* cursor, std::vector<std::string>* fields, std::string* error);

// The most bytes put_csv_field writes for a field of length bytes.
constexpr size_t csv_field_room(size_t length) { return 2 * length + 2; }

// Writes the field of length bytes at out, which has csv_field_room for
// it, quoted when it holds a comma, a quote, a carriage return or a line
// feed; the end of what it wrote.
char* put_csv_field(char* out, const char* field, size_t length);
