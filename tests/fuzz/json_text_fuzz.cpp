// Fuzz target for the JSON reader of zi93-ret: any bytes are read without
// a read outside them, and a text it accepts has a value table whose every
// reference stays inside it, with each value's place inside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so that any read past it is caught.
  std::vector<char> bytes(data, data + size);
  JsonDocument document;
  JsonError error;
  if (!parse_json(bytes.data(), bytes.size(), &document, &error)) {
    if (error.offset > size || error.message.empty()) std::abort();
    json_place(bytes.data(), bytes.size(), error.offset);
    return 0;
  }
  if (document.values.empty()) std::abort();
  for (const JsonValue& value : document.values) {
    if (value.offset >= size) std::abort();
    if (value.type == JsonType::kObject && value.keys.size() != value.items.size()) std::abort();
    for (int item : value.items)
      if (item <= 0 || static_cast<size_t>(item) >= document.values.size()) std::abort();
  }
  // What the writer makes of a decoded string reads back as the same bytes.
  for (const JsonValue& value : document.values) {
    if (value.type != JsonType::kString) continue;
    std::string written;
    append_json_string(&written, value.text.data(), value.text.size());
    JsonDocument again;
    if (!parse_json(written.data(), written.size(), &again, &error) || again.values[0].text != value.text)
      std::abort();
  }
  return 0;
}
