// Helpers for the data compiler's tests: compiling a source given as text,
// byte strings written as lists of numbers and characters, and the paths of
// the shipped sources and files.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "datac/datac.h"

// Bytes from numbers and characters: bytes({'-', 1, 0xFF}).
inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(static_cast<uint8_t>(v));
  return out;
}

struct DefinitionResult {
  int ok = 0;
  CompiledDefinition compiled;
  Diagnostics diag;
};

// Parses and compiles one definition source named "t.src".
inline DefinitionResult compile_text(const std::string& source, const std::vector<SlotArea>& areas = {},
                                     int label_pool_used = 0) {
  DefinitionResult result;
  DefinitionSource def;
  result.ok = parse_definition_source("t.src", split_source_lines(source), &def, &result.diag) &&
              compile_definition(def, areas, &label_pool_used, &result.compiled, &result.diag);
  return result;
}

inline SlotArea area_from_text(const std::string& source, Diagnostics* diag, int* ok) {
  SlotArea area;
  *ok = parse_area_source("area.src", split_source_lines(source), &area, diag);
  return area;
}

inline std::string source_path(const std::string& name) { return std::string(ZI93_SOURCE_DIR) + "/data/" + name; }
inline std::string program_path(const std::string& name) { return std::string(ZI93_PROGRAM_DIR) + "/" + name; }
