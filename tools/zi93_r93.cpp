// zi93-r93: writes a federal return file (".R93") from a readable text.
//
//   zi93-r93 [TEXT_FILE] OUT.R93
//
// The text (from TEXT_FILE or standard input) is described in r93_text.h
// and in the README. Exit status 0, 1 for a text that breaks the format, 2
// for a bad command line or a file that cannot be read or written.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/dosfs.h"
#include "r93_text.h"

namespace {

int read_all(std::FILE* in, std::string* text) {
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text->append(buffer, got);
  return !std::ferror(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: zi93-r93 [TEXT_FILE] OUT.R93\n", stderr);
    return 2;
  }
  std::FILE* in = argc == 3 ? std::fopen(argv[1], "rb") : stdin;
  std::string text;
  if (!in || !read_all(in, &text)) {
    std::fprintf(stderr, "zi93-r93: cannot read %s\n", argc == 3 ? argv[1] : "the standard input");
    return 2;
  }
  if (argc == 3) std::fclose(in);
  std::string bytes, error;
  if (!r93_from_text(text, &bytes, &error)) {
    std::fprintf(stderr, "zi93-r93: %s\n", error.c_str());
    return 1;
  }
  // Written whole: OUT.R93 holds its older file or the whole new one, and
  // a link at the name is replaced, never written through.
  const char* out_path = argv[argc - 1];
  if (bytes.size() > static_cast<size_t>(INT32_MAX) ||
      !host_write_whole_file(out_path, bytes.data(), static_cast<int>(bytes.size()))) {
    std::fprintf(stderr, "zi93-r93: cannot write %s\n", out_path);
    return 2;
  }
  return 0;
}
