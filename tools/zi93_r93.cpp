// zi93-r93: writes a federal return file (".R93") from a readable text.
//
//   zi93-r93 [TEXT_FILE] OUT.R93
//
// The text (from TEXT_FILE or standard input) is described in r93_text.h
// and in the README. Exit status 0, 1 for a text that breaks the format, 2
// for a bad command line or a file that cannot be read or written.
//
// A statement whose owner line does not say taxpayer or spouse is written
// as given, but named in a warning on stderr: the transfer would take its
// wages, tax withheld or pension into neither column, and nothing else
// tells the preparer so.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "federal/prime_file.h"
#include "federal/prime_map.h"
#include "federal/transfer.h"
#include "platform/dosfs.h"
#include "r93_text.h"

namespace {

// A federal form and the line of it that the transfer reads as the owner.
struct OwnerLine {
  int form;
  int line;
};

std::vector<OwnerLine> owner_lines() {
  std::vector<OwnerLine> found;
  for (int table = kPrimeCommon; table <= kPrimeMain3; ++table) {
    const PrimeMapRow* rows = prime_table(table);
    for (int i = 0; rows && rows[i].federal_form < kPrimeEndForm; ++i) {
      if (rows[i].action != kActOwner) continue;
      bool known = false;
      for (const OwnerLine& o : found) known = known || (o.form == rows[i].federal_form && o.line == rows[i].federal_line);
      if (!known) found.push_back({rows[i].federal_form, rows[i].federal_line});
    }
  }
  return found;
}

const char* left_out(int form) {
  switch (form) {
    case 43: return "its New York wages and tax withheld";
    case 44: return "its pension and tax withheld";
    case 45: return "its tax withheld";
    default: return "its amounts";
  }
}

// The statement copy just ended, when its owner is neither the taxpayer
// nor the spouse. owner is -1 when no owner line was read.
void warn_of_owner(int form, int copy, int line, int owner) {
  std::string code;
  if (owner < 0) code = "no owner line (line " + std::to_string(line) + ")";
  else if (owner >= 32 && owner < 127) code = std::string("owner code \"") + static_cast<char>(owner) + "\"";
  else {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(owner & 0xFF));
    code = std::string("owner code byte ") + hex;
  }
  std::fprintf(stderr,
               "zi93-r93: warning: form %d copy %d has %s; the transfer takes %s only for owner \"%c\" "
               "(taxpayer) or \"%c\" (spouse)\n",
               form, copy, code.c_str(), left_out(form), kOwnerTaxpayer, kOwnerSpouse);
}

// Walks the records as the transfer reads them, up to the end record, and
// warns of each statement copy whose owner the transfer does not split by.
void check_owners(const std::string& bytes) {
  const std::vector<OwnerLine> lines = owner_lines();
  PrimeCursor cursor{reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()), 0, 0};
  PrimeRecord record;
  const OwnerLine* current = nullptr;
  int copy = 0, owner = -1;
  auto finish = [&] {
    if (current && !is_split_owner(owner >= 0 ? static_cast<char>(owner) : ' '))
      warn_of_owner(current->form, copy, current->line, owner);
    current = nullptr;
  };
  while (next_prime_record(&cursor, &record) == 1) {
    if (record.type == 'H') continue;
    if (record.type == 'F') {
      finish();
      if (record.payload_size < 2) continue;
      for (const OwnerLine& o : lines)
        if (o.form == record.payload[0]) current = &o;
      copy = record.payload[1];
      owner = -1;
    } else if (current && record.payload_size >= 4 && prime_line_index(record) == current->line &&
               prime_value_size(record) >= 1) {
      owner = prime_value(record)[0];
    }
  }
  finish();
}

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
  check_owners(bytes);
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
