// Fuzz target for the reader of the batch's comma-separated input: it must
// never read outside the bytes given, must always move on, and every record
// it reads, written back by the batch's writer, must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so that any read past it is caught.
  std::vector<char> bytes(data, data + size);
  CsvCursor cursor{bytes.data(), bytes.size(), 0};
  std::vector<std::string> fields;
  std::vector<std::string> again;
  std::string error;
  for (;;) {
    const size_t before = cursor.at;
    const int got = read_csv_record(&cursor, &fields, &error);
    if (got == 0) break;
    if (cursor.at <= before || cursor.at > bytes.size()) std::abort();
    if (got < 0) {
      if (error.empty()) std::abort();
      continue;
    }
    if (fields.empty() || fields.size() > kCsvFieldsMax) std::abort();
    std::string written;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].size() > kCsvFieldMax) std::abort();
      std::vector<char> room(csv_field_room(fields[i].size()) + 1);
      const char* end = put_csv_field(room.data(), fields[i].data(), fields[i].size());
      if (i) written += ',';
      written.append(room.data(), static_cast<size_t>(end - room.data()));
    }
    written += '\n';
    CsvCursor reread{written.data(), written.size(), 0};
    if (read_csv_record(&reread, &again, &error) != 1 || again != fields || reread.at != written.size())
      std::abort();
  }
  return 0;
}
