// The JSON reader of zi93-ret: a recursive descent over the bytes that
// checks every index against the size before it reads, limits the nesting,
// and builds a flat table of values.
#include "json_text.h"

#include <cstdio>

namespace {

// Parses JSON with one cursor, `at`, that the read functions share and advance. parse_json sets up
// the Reader and calls read_value, which chooses by the first byte and calls itself for the items
// of a container. Values go into one flat vector and containers refer to their items by index, so
// growth of the vector does not break the links. A failure fills the error once and returns as 0
// through each caller. append_json_string writes strings in a form that read_string turns back
// into the same bytes.
struct Reader {
  const char* text;
  size_t size;
  size_t at;
  JsonDocument* document;
  JsonError* error;
};

// Returns 0 so that a reader can record the error and give up in one statement. Callers stop at
// the first 0, so the first error is the one kept.
int fail(Reader* r, size_t offset, const char* message) {
  r->error->offset = offset;
  r->error->message = message;
  return 0;
}

bool at_end(const Reader& r) { return r.at >= r.size; }
// Past the end this gives 0, which matches no character the grammar asks for, so callers can test
// the next byte without a check of their own.
char peek(const Reader& r) { return r.at < r.size ? r.text[r.at] : 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void skip_space(Reader* r) {
  while (!at_end(*r)) {
    char c = r->text[r->at];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++r->at;
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits after "\u" at r->at; -1 when they are not there.
int read_hex4(Reader* r) {
  if (r->size - r->at < 4) return -1;
  int code = 0;
  for (int i = 0; i < 4; ++i) {
    int h = hex_value(r->text[r->at + static_cast<size_t>(i)]);
    if (h < 0) return -1;
    code = code * 16 + h;
  }
  // The cursor moves only after all four digits have proved valid.
  r->at += 4;
  return code;
}

// A code point up to 0xFF is the byte itself, as the writer writes a byte
// of a field; any other in UTF-8.
void append_code_point(std::string* out, uint32_t code) {
  if (code <= 0xFF) {
    out->push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (code >> 6)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    // For example 0x20AC becomes the three bytes E2 82 AC, while 0xE9 took the first branch and is
    // the single byte E9.
    out->push_back(static_cast<char>(0xE0 | (code >> 12)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (code >> 18)));
    out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// A string from its opening quote at r->at into out.
int read_string(Reader* r, std::string* out) {
  // Kept so that an unclosed string is reported at its opening quote, not at the end of the text.
  size_t start = r->at;
  ++r->at;
  for (;;) {
    if (at_end(*r)) return fail(r, start, "string without its closing quote");
    // Read as unsigned: with a signed char, bytes from 0x80 up would be negative and fail the
    // control character test below.
    unsigned char c = static_cast<unsigned char>(r->text[r->at]);
    if (c == '"') {
      ++r->at;
      return 1;
    }
    if (c < 0x20) return fail(r, r->at, "control character inside a string");
    if (c != '\\') {
      out->push_back(static_cast<char>(c));
      ++r->at;
      continue;
    }
    size_t escape = r->at;
    ++r->at;
    if (at_end(*r)) return fail(r, escape, "string without its closing quote");
    char e = r->text[r->at++];
    switch (e) {
      case '"': out->push_back('"'); break;
      case '\\': out->push_back('\\'); break;
      case '/': out->push_back('/'); break;
      case 'b': out->push_back('\b'); break;
      case 'f': out->push_back('\f'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'u': {
        int code = read_hex4(r);
        if (code < 0) return fail(r, escape, "\\u without four hex digits");
        uint32_t point = static_cast<uint32_t>(code);
        if (code >= 0xD800 && code <= 0xDBFF) {
          // A high surrogate must be followed by its low half.
          if (r->size - r->at < 2 || r->text[r->at] != '\\' || r->text[r->at + 1] != 'u')
            return fail(r, escape, "lone surrogate in \\u escape");
          r->at += 2;
          int low = read_hex4(r);
          // read_hex4 gives -1 for missing digits, which is also below 0xDC00, so this one test
          // covers both bad digits and a wrong half.
          if (low < 0xDC00 || low > 0xDFFF) return fail(r, escape, "lone surrogate in \\u escape");
          point = 0x10000 + ((static_cast<uint32_t>(code) - 0xD800) << 10) + (static_cast<uint32_t>(low) - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
          return fail(r, escape, "lone surrogate in \\u escape");
        }
        append_code_point(out, point);
        break;
      }
      default:
        return fail(r, escape, "unknown escape in a string");
    }
  }
}

// A number as JSON writes one; its token is kept as written.
int read_number(Reader* r, std::string* token) {
  size_t start = r->at;
  if (peek(*r) == '-') ++r->at;
  if (!is_digit(peek(*r))) return fail(r, start, "malformed number");
  // A leading zero stands alone. For "012" the token is "0" and the cursor stays at the 1, which
  // the caller then refuses as it expects a comma, a closing bracket or the end.
  if (peek(*r) == '0') {
    ++r->at;
  } else {
    while (is_digit(peek(*r))) ++r->at;
  }
  if (peek(*r) == '.') {
    ++r->at;
    if (!is_digit(peek(*r))) return fail(r, start, "malformed number");
    while (is_digit(peek(*r))) ++r->at;
  }
  if (peek(*r) == 'e' || peek(*r) == 'E') {
    ++r->at;
    if (peek(*r) == '+' || peek(*r) == '-') ++r->at;
    if (!is_digit(peek(*r))) return fail(r, start, "malformed number");
    while (is_digit(peek(*r))) ++r->at;
  }
  token->assign(r->text + start, r->at - start);
  return 1;
}

int read_word(Reader* r, const char* word) {
  size_t start = r->at;
  for (const char* w = word; *w; ++w) {
    // The error names the start of the word. What follows a complete word is left to the caller,
    // so the x of "truex" is refused there.
    if (at_end(*r) || r->text[r->at] != *w) return fail(r, start, "unexpected character");
    ++r->at;
  }
  return 1;
}

// A value at r->at (white space skipped); its index in *index.
int read_value(Reader* r, int depth, int* index) {
  skip_space(r);
  if (at_end(*r)) return fail(r, r->at, "a value is missing");
  // The root has depth 0, so a value at depth 64 is still read and one at 65 is refused; this
  // bounds the recursion.
  if (depth > kJsonMaxDepth) return fail(r, r->at, "nested too deeply");
  std::vector<JsonValue>& values = r->document->values;
  *index = static_cast<int>(values.size());
  // The slot is taken before any item is read, so the root gets index 0 and a container comes
  // before its items. The type is provisional until the value is known.
  values.push_back(JsonValue{JsonType::kNull, r->at, {}, {}, {}});
  char c = r->text[r->at];
  if (c == '"') {
    std::string s;
    if (!read_string(r, &s)) return 0;
    values[static_cast<size_t>(*index)].type = JsonType::kString;
    values[static_cast<size_t>(*index)].text = std::move(s);
    return 1;
  }
  if (c == '-' || is_digit(c)) {
    std::string token;
    if (!read_number(r, &token)) return 0;
    values[static_cast<size_t>(*index)].type = JsonType::kNumber;
    values[static_cast<size_t>(*index)].text = std::move(token);
    return 1;
  }
  if (c == 't' || c == 'f' || c == 'n') {
    const char* word = c == 't' ? "true" : c == 'f' ? "false" : "null";
    if (!read_word(r, word)) return 0;
    values[static_cast<size_t>(*index)].type = c == 't' ? JsonType::kTrue : c == 'f' ? JsonType::kFalse : JsonType::kNull;
    return 1;
  }
  if (c != '[' && c != '{') return fail(r, r->at, "unexpected character");
  bool object = c == '{';
  char close = object ? '}' : ']';
  values[static_cast<size_t>(*index)].type = object ? JsonType::kObject : JsonType::kArray;
  ++r->at;
  skip_space(r);
  // The empty container is settled here, so the loop below may insist on an item each time. That
  // is why "[1,]" fails: after the comma read_value meets the bracket.
  if (peek(*r) == close) {
    ++r->at;
    return 1;
  }
  for (;;) {
    std::string key;
    if (object) {
      skip_space(r);
      if (peek(*r) != '"') return fail(r, r->at, "a member name in quotes is missing");
      size_t key_at = r->at;
      if (!read_string(r, &key)) return 0;
      for (const std::string& other : values[static_cast<size_t>(*index)].keys)
        if (other == key) return fail(r, key_at, "member named twice");
      skip_space(r);
      if (peek(*r) != ':') return fail(r, r->at, "\":\" is missing after a member name");
      ++r->at;
    }
    int item = 0;
    if (!read_value(r, depth + 1, &item)) return 0;
    // The table may have grown: the container is reached by index again.
    JsonValue& container = values[static_cast<size_t>(*index)];
    // Item and key are added together once the value is read, which keeps keys[i] the name of
    // items[i]. An array leaves keys empty.
    container.items.push_back(item);
    if (object) container.keys.push_back(std::move(key));
    skip_space(r);
    if (peek(*r) == ',') {
      ++r->at;
      continue;
    }
    if (peek(*r) == close) {
      ++r->at;
      return 1;
    }
    return fail(r, r->at, object ? "\",\" or \"}\" is missing" : "\",\" or \"]\" is missing");
  }
}

}  // namespace

int parse_json(const char* text, size_t size, JsonDocument* document, JsonError* error) {
  document->values.clear();
  Reader r{text, size, 0, document, error};
  int root = 0;
  if (!read_value(&r, 0, &root)) return 0;
  skip_space(&r);
  // read_value stops right after its value, so anything but white space left here, such as a
  // second value, is an error.
  if (!at_end(r)) return fail(&r, r.at, "text after the value");
  return 1;
}

std::string json_place(const char* text, size_t size, size_t offset) {
  size_t line = 1;
  size_t column = 1;
  for (size_t i = 0; i < offset && i < size; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  // Three 20-digit numbers and the fixed words take 82 characters, so the result fits with its
  // NUL.
  char place[96];
  std::snprintf(place, sizeof place, "byte %zu (line %zu, column %zu)", offset, line, column);
  return place;
}

const JsonValue* json_member(const JsonDocument& document, const JsonValue& object, const char* key) {
  // A value that is no object simply has no members. The pointer returned refers into
  // document.values and holds only as long as that vector is unchanged.
  if (object.type != JsonType::kObject) return nullptr;
  for (size_t i = 0; i < object.keys.size() && i < object.items.size(); ++i)
    if (object.keys[i] == key) return &document.values[static_cast<size_t>(object.items[i])];
  return nullptr;
}

const JsonValue& json_item(const JsonDocument& document, const JsonValue& container, size_t i) {
  // No check is made here: i must be below container.items.size().
  return document.values[static_cast<size_t>(container.items[i])];
}

void append_json_string(std::string* out, const char* bytes, size_t size) {
  out->push_back('"');
  for (size_t i = 0; i < size; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '"' || c == '\\') {
      out->push_back('\\');
      out->push_back(static_cast<char>(c));
    } else if (c < 0x20 || c > 126) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out->append(escape);
    } else {
      out->push_back(static_cast<char>(c));
    }
  }
  out->push_back('"');
}
