// Reading PDF files back in tests, through the system's PDF tools: the
// text layer by character cells, the page count, the file check and the
// darkness of one point of a rendered page.
#pragma once
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "support/commands.h"

inline std::string pdf_test_run(const std::string& command, int* status = nullptr) {
  CommandRun run = run_command(command);
  if (status) *status = run.status;
  return run.out;
}

// Lines without trailing blanks, no blank lines at the end.
inline std::string pdf_test_trimmed(const std::string& text) {
  std::string out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) line.pop_back();
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    out += line + "\n";
  }
  while (out.size() >= 2 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  if (out == "\n") out.clear();
  return out;
}

// The text of one page laid out in 10-pitch cells from column 1, which
// sits a quarter inch in from the left edge.
inline std::string pdf_test_text(const std::string& pdf, int page) {
  std::string p = std::to_string(page);
  return pdf_test_trimmed(pdf_test_run("pdftotext -q -fixed 7.2 -x 18 -y 0 -W 594 -H 792 -f " + p +
                                       " -l " + p + " '" + pdf + "' -"));
}

inline int pdf_test_page_count(const std::string& pdf) {
  std::string info = pdf_test_run("pdfinfo '" + pdf + "'");
  size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// qpdf's exit status: 0 for a file without errors or warnings.
inline int pdf_test_check(const std::string& pdf) {
  int status = -1;
  pdf_test_run("qpdf --check '" + pdf + "' >/dev/null 2>&1", &status);
  return status;
}

inline std::string pdf_test_read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Whether the point (x, y), in points from the top left, is dark on the
// page rendered at 72 dots per inch.
inline bool pdf_test_dark_at(const std::string& pdf, int page, int x, int y) {
  std::string p = std::to_string(page);
  std::string pgm = pdf_test_run("pdftoppm -gray -r 72 -f " + p + " -l " + p + " -x " +
                                 std::to_string(x) + " -y " + std::to_string(y) +
                                 " -W 1 -H 1 '" + pdf + "'");
  // A binary PGM: "P5\n1 1\n255\n" and one byte.
  if (pgm.size() < 2 || pgm.compare(0, 2, "P5") != 0) return false;
  return static_cast<unsigned char>(pgm.back()) < 128;
}

// Code page 437 text as the UTF-8 a PDF reader gives back.
inline std::string pdf_test_utf8(const std::string& cp437) {
  std::string out;
  for (unsigned char ch : cp437) out += ch < 128 ? std::string(1, static_cast<char>(ch)) : cp437_to_utf8(ch);
  return out;
}
