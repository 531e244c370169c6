// The return as JSON for zi93-ret: `show --json` writes the return in
// memory whole, and `new --json` builds a new return from such a text,
// creating its supporting copies and statements through the store and
// typing its lines through the field editor as `set` does.
#pragma once
#include <string>

#include "json_text.h"

// The JSON text of a return and what it was read into.
struct ReturnJson {
  std::string text;
  JsonDocument document;
};

// Reads the file and checks that it is JSON naming a main form (1, 2 or 3),
// which goes to *main_form. 1, or 0 with error naming the place.
int read_return_json(const char* path, ReturnJson* json, int* main_form, std::string* error);

// Fills the new, empty return in memory (on the main form the JSON names)
// from the JSON: the description, every supporting copy and statement on
// its parent's line, and every line the preparer types, as `set` types it.
// 1, or 0 with error naming the copy, the line and the place in the text;
// the return in memory is then not to be saved.
int fill_return_from_json(const ReturnJson& json, std::string* error);

// Appends the return in memory as JSON. 1, or 0 when a copy could not be
// brought into memory (the text is then incomplete).
int write_return_json(std::string* out);
