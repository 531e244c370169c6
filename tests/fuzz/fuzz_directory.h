// A scratch directory made the current DOS directory once per fuzzing
// process, for the fuzz targets whose readers open their files by name.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/dosfs.h"
#include "ui/screen.h"

// The host path of the directory; "" when it could not be made current.
inline const std::string& fuzz_directory() {
  static const std::string host = [] {
    char pattern[] = "/tmp/zi93-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) return std::string();
    init_drive_map();
    char dos[kDosPathMax];
    if (!host_to_dos_path(pattern, dos, sizeof dos) || !dos_change_directory(dos)) return std::string();
    reset_console_screen();
    set_default_attributes('C');
    return std::string(pattern);
  }();
  return host;
}

inline bool write_fuzz_file(const char* name, const uint8_t* data, size_t size) {
  const std::string& dir = fuzz_directory();
  if (dir.empty()) return false;
  FILE* file = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}
