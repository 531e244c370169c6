// A small JSON reader and the writing of JSON strings, for the return's
// JSON of zi93-ret. The reader keeps every number as the token it was
// written as, so that amounts are read as exact decimals, never through a
// double; every value remembers the byte where it starts, so that an error
// can name its place; and a failure comes back as a result, not as an
// exception (the program is built without them).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class JsonType : uint8_t { kNull, kFalse, kTrue, kNumber, kString, kArray, kObject };

struct JsonValue {
  JsonType type;
  size_t offset;               // byte of its first character in the text
  std::string text;            // a string decoded, or a number's token as written
  std::vector<int> items;      // an array's elements, an object's values: indices into the document
  std::vector<std::string> keys;  // an object's member names, one per item
};

struct JsonDocument {
  std::vector<JsonValue> values;  // [0] is the whole text's value once read
};

struct JsonError {
  size_t offset;        // the byte where the text stops making sense
  std::string message;
};

// Nesting deeper than this is refused rather than followed.
constexpr int kJsonMaxDepth = 64;

// Reads the whole text as one JSON value (white space around it only).
// 1, or 0 with error filled and the document left incomplete.
int parse_json(const char* text, size_t size, JsonDocument* document, JsonError* error);

// "byte N (line L, column C)" of the offset in the text, counting lines and
// columns from 1 and columns in bytes.
std::string json_place(const char* text, size_t size, size_t offset);

// The value of the object's member called key; null when it has none.
const JsonValue* json_member(const JsonDocument& document, const JsonValue& object, const char* key);

// The array's element or the object's value at position i.
const JsonValue& json_item(const JsonDocument& document, const JsonValue& container, size_t i);

// Appends the bytes as a quoted JSON string: quote, backslash and the
// control characters escaped, and every byte above 126 written as \u00XX,
// so that the output is plain ASCII whatever the field held.
void append_json_string(std::string* out, const char* bytes, size_t size);
