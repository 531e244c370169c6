// zi93-ret batch: the header of the input checked whole before any row,
// each row typed into an empty return through the headless preparer and
// computed as `set` and `show --recalc` compute it, and the main form's
// figures written as one output row. The return is begun afresh in memory
// for every row; the definitions stay resident and the work file is a
// nameless scratch file, replaced only after a row that wrote to it.
#include "ret_batch.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/line_checks.h"
#include "calc/recalc.h"
#include "files/return_memory.h"
#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/dosfs.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/message_codes.h"

#include "csv_text.h"
#include "form_lines.h"
#include "ret_assign.h"
#include "store/return_in_memory.h"

namespace {

// The input file is read whole; beyond this it is refused rather than
// taking the machine's memory.
constexpr size_t kInputMax = size_t{1} << 31;

// A column of the input that types into a line.
struct InputColumn {
  size_t field;        // its place in each record
  Assignment target;   // the line; its value is the row's cell
};

// A line of the main form that the output shows.
struct OutputLine {
  int line;
  const char* name;
};

struct BatchTable {
  int main_form;
  size_t field_count;
  long id_field;  // -1: no id column, rows are numbered
  std::vector<std::string> headers;
  std::vector<InputColumn> inputs;
  std::vector<OutputLine> outputs;
};

// The line of the form called name, among those its definition holds; -1
// for none, and for a form whose definition cannot be read.
int named_line(int form, const std::string& name) {
  if (form < 1 || form >= kFormCount || !kLineNameTable[form] || !load_form(form)) return -1;
  int count = kFormLineCount[form];
  if (count > g_return.catalog[form].last_line + 1) count = g_return.catalog[form].last_line + 1;
  for (int m = 0; m < count; ++m) {
    const char* candidate = kLineNameTable[form][m];
    if (candidate && candidate[0] && name == candidate) return m;
  }
  return -1;
}

// The assignment a column heading names, as `set` reads NAME=VALUE; 0 with
// why filled when it names no line a row could type into.
int read_heading(const std::string& heading, int main_form, Assignment* target, std::string* why) {
  if (!parse_assignment((heading + "=").c_str(), target, why)) {
    *why = "not a line's name, F.NAME or F#C.NAME";
    return 0;
  }
  if (target->form >= 1 && target->form <= 3) {
    *why = "a main form's lines are named without a form";
    return 0;
  }
  const int form = target->form == 0 ? main_form : target->form;
  if (form >= kFormCount || !kLineNameTable[form] || g_return.catalog[form].definition_offset == 0) {
    *why = "there is no supporting form " + std::to_string(form);
    return 0;
  }
  const int copies = g_return.catalog[form].max_copies > 1 ? g_return.catalog[form].max_copies : 1;
  if (target->form != 0 && target->copy_number > copies) {
    *why = "form " + std::to_string(form) + " has at most " + std::to_string(copies) +
           (copies == 1 ? " copy" : " copies");
    return 0;
  }
  if (named_line(form, target->name) < 0) {
    *why = "form " + std::to_string(form) + " has no line " + target->name;
    return 0;
  }
  return 1;
}

// The table from the header record; 0 after saying on stderr which column
// is refused.
int read_header(const std::vector<std::string>& headers, BatchTable* table) {
  table->headers = headers;
  table->field_count = headers.size();
  table->id_field = -1;
  for (size_t i = 0; i < headers.size(); ++i) {
    if (headers[i] == "id") {
      if (table->id_field >= 0) {
        std::fprintf(stderr, "zi93-ret: column %zu \"id\": a second id column\n", i + 1);
        return 0;
      }
      table->id_field = static_cast<long>(i);
      continue;
    }
    InputColumn column{i, {}};
    std::string why;
    if (!read_heading(headers[i], table->main_form, &column.target, &why)) {
      std::fprintf(stderr, "zi93-ret: column %zu \"%s\": %s\n", i + 1, headers[i].c_str(), why.c_str());
      return 0;
    }
    table->inputs.push_back(column);
  }
  return 1;
}

// The main form's lines the output shows: those named in the list, else
// every line with a name. 0 after saying which name is unknown.
int choose_outputs(const char* list, BatchTable* table) {
  const int form = table->main_form;
  if (!list) {
    if (!load_form(form)) return 1;
    for (int m = 0; m <= g_return.catalog[form].last_line && m < kFormLineCount[form]; ++m) {
      const char* name = kLineNameTable[form][m];
      if (name && name[0]) table->outputs.push_back({m, name});
    }
    return 1;
  }
  std::string text = list;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const int line = named_line(form, name);
    if (line < 0) {
      std::fprintf(stderr, "zi93-ret: --lines: form %d has no line \"%s\"\n", form, name.c_str());
      return 0;
    }
    table->outputs.push_back({line, kLineNameTable[form][line]});
    if (comma == std::string::npos) return 1;
    start = comma + 1;
  }
}

// The text of a message, as row 24 would show it.
std::string message_text(MessageCode code) {
  const char* entry = message_entry(code);
  std::string text = entry[0] ? entry + 1 : "message " + std::to_string(code);
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A row that swapped a copy out leaves records in the work file, which the
// next return would only append to: the file is replaced by an empty one
// then. 1, or 0 when no new one can be made.
int fresh_work_file_if_used() {
  bool used = false;
  for (int k = 0; k <= g_return.copies.last_copy && k < kMaxCopies; ++k)
    used = used || g_return.copies.entries[k].work_file_position >= 0;
  g_return.work_file.trouble = 0;
  if (!used) return 1;
  if (g_return.work_file.file) dos_close(g_return.work_file.file);
  g_return.work_file.file = dos_open_scratch();
  return g_return.work_file.file != nullptr;
}

// Types the row's cells into an empty return, in the order of the columns,
// and computes it as `set` and then `show --recalc` do: each copy typed
// into, then the whole return. "" when computed, else the row's error.
std::string compute_row(const BatchTable& table, const std::vector<std::string>& fields,
                        std::vector<int>* touched) {
  reset_return();
  begin_new_return(table.main_form);
  touched->clear();
  Assignment typed;
  for (const InputColumn& column : table.inputs) {
    const std::string& cell = fields[column.field];
    if (cell.empty()) continue;
    typed = column.target;
    typed.value = cell;
    int copy = -1;
    std::string error;
    if (!apply_assignment(typed, &copy, &error)) return table.headers[column.field] + ": " + error;
    bool seen = false;
    for (int k : *touched) seen = seen || k == copy;
    if (!seen) touched->push_back(copy);
  }
  for (int k : *touched) {
    MessageCode trouble = k >= 1 ? set_copy_label(g_return.copies.entries[k].form, k) : 0;
    if (!trouble) trouble = recalculate(k);
    if (trouble) return message_text(trouble);
  }
  if (MessageCode trouble = recalculate_all()) return message_text(trouble);
  return "";
}

// The output rows, gathered and written to standard output in large
// pieces.
struct OutputBuffer {
  std::vector<char> bytes;
  size_t used;
  bool failed;  // a write fell short
};

void flush_output(OutputBuffer* out) {
  if (out->used > 0 && std::fwrite(out->bytes.data(), 1, out->used, stdout) != out->used) out->failed = true;
  out->used = 0;
}

// Where the next n bytes go, the buffer written out first when it lacks
// room for them.
char* room_for(OutputBuffer* out, size_t n) {
  if (out->used + n > out->bytes.size()) {
    flush_output(out);
    if (n > out->bytes.size()) out->bytes.resize(n);
  }
  return out->bytes.data() + out->used;
}

// The most a line's value takes in the output, with its comma: a text of
// the widest line, quoted, or a number.
constexpr size_t kValueRoom = 1 + csv_field_room(256);

// The decimal digits of the number, with its sign; two decimals after a
// point when cents. Written by hand: formatting through printf costs more
// than computing the return, a hundred numbers a row.
char* put_number(char* at, int64_t number, bool cents) {
  // Most lines of a return are zero.
  if (number == 0) {
    std::memcpy(at, "0.00", 4);
    return at + (cents ? 4 : 1);
  }
  char digits[24];
  int first = sizeof digits;
  uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  int places = 0;
  do {
    digits[--first] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++places;
    if (cents && places == 2) digits[--first] = '.';
  } while (magnitude > 0 || (cents && places < 3));
  if (number < 0) digits[--first] = '-';
  const size_t length = sizeof digits - static_cast<size_t>(first);
  std::memcpy(at, digits + first, length);
  return at + length;
}

// A line's value as the output shows it: amounts in dollars with two
// decimals, counts as integers, texts and characters without their
// trailing blanks.
char* put_value(char* at, const LineRecord& line) {
  const uint8_t* value = line.value;
  if (!value) return at;
  switch (line.kind & kKindCodeMask) {
    case kKindA:
    case kKindB:
    case kKindY: {
      const char* text = reinterpret_cast<const char*>(value);
      const size_t width = (line.kind & kKindCodeMask) == kKindA ? line.width : 1;
      const void* end = std::memchr(text, 0, width);
      size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - text) : width;
      // Most texts of a return are blank: eight blanks are dropped at a time.
      while (length >= 8 && std::memcmp(text + length - 8, "        ", 8) == 0) length -= 8;
      while (length > 0 && text[length - 1] == ' ') --length;
      return put_csv_field(at, text, length);
    }
    case kKindI: return put_number(at, get_i16le(value), false);
    case kKindDollar: return put_number(at, get_i32le(value), true);
    default: return put_number(at, get_i32le(value), false);
  }
}

// The output row of a row that failed, or of the return in memory, whose
// main form is current.
void put_row(const BatchTable& table, const std::string& id, const std::string& error, OutputBuffer* out) {
  char* const start = room_for(out, csv_field_room(id.size()) + table.outputs.size() * kValueRoom +
                                        1 + csv_field_room(error.size()) + 1);
  char* at = put_csv_field(start, id.data(), id.size());
  for (const OutputLine& output : table.outputs) {
    *at++ = ',';
    if (error.empty()) at = put_value(at, g_return.form_tables.lines[output.line]);
  }
  *at++ = ',';
  at = put_csv_field(at, error.data(), error.size());
  *at++ = '\n';
  out->used += static_cast<size_t>(at - start);
}

// The whole file at the host path into bytes. 1/0.
int read_input(const char* host_path, std::string* bytes) {
  std::FILE* file = std::fopen(host_path, "rb");
  if (!file) return 0;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    if (bytes->size() + got > kInputMax) break;
    bytes->append(buffer, got);
  }
  const bool whole = std::feof(file) && !std::ferror(file);
  std::fclose(file);
  return whole;
}

}  // namespace

int parse_batch_options(int argc, char** argv, int first, BatchRequest* request) {
  for (int i = first; i < argc; i += 2) {
    if (i + 1 >= argc) return 0;
    const char* option = argv[i];
    const char* value = argv[i + 1];
    if (std::strcmp(option, "--form") == 0 && value[0] >= '1' && value[0] <= '3' && value[1] == 0)
      request->main_form = value[0] - '0';
    else if (std::strcmp(option, "--lines") == 0 && value[0]) request->lines = value;
    else return 0;
  }
  return 1;
}

int run_batch(const BatchRequest& request, const char* csv_host_path) {
  std::string bytes;
  if (!read_input(csv_host_path, &bytes)) {
    std::fprintf(stderr, "zi93-ret: cannot read %s\n", csv_host_path);
    return 1;
  }
  // A spreadsheet's byte-order mark is no part of the first heading.
  const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  CsvCursor cursor{bytes.data(), bytes.size(), start};
  std::vector<std::string> fields;
  std::string error;
  BatchTable table{request.main_form, 0, -1, {}, {}, {}};
  const int header = read_csv_record(&cursor, &fields, &error);
  if (header <= 0) {
    std::fprintf(stderr, "zi93-ret: %s: the header row: %s\n", csv_host_path,
                 header == 0 ? "there is none" : error.c_str());
    return 1;
  }
  if (!choose_outputs(request.lines, &table)) return 2;
  if (!read_header(fields, &table)) return 1;
  // The headless screen's clock, which no one sees, is read once for the
  // batch, not at every key the preparer types; so is the date a return
  // would be saved with.
  DosDateTime now;
  if (!read_fixed_clock(&now)) {
    get_dos_date_time(&now);
    char clock[24];
    std::snprintf(clock, sizeof clock, "%02d/%02d/%02d %02d:%02d", now.month % 100, now.day % 100,
                  now.year % 100, now.hour % 100, now.minute % 100);
    set_fixed_clock(clock);
  }

  OutputBuffer out{std::vector<char>(size_t{1} << 20), 0, false};
  std::string heading = "id";
  for (const OutputLine& output : table.outputs) {
    heading += ',';
    heading += output.name;
  }
  heading += ",error\n";
  std::memcpy(room_for(&out, heading.size()), heading.data(), heading.size());
  out.used += heading.size();
  int status = 0;
  long row = 0;
  std::vector<int> touched;
  int got;
  while ((got = read_csv_record(&cursor, &fields, &error)) != 0) {
    // A blank line is no return.
    if (got == 1 && fields.size() == 1 && fields[0].empty()) continue;
    ++row;
    const std::string id = got == 1 && table.id_field >= 0 && fields.size() == table.field_count
                               ? fields[static_cast<size_t>(table.id_field)]
                               : std::to_string(row);
    std::string problem;
    if (got < 0) problem = "not comma-separated text: " + error;
    else if (fields.size() != table.field_count)
      problem = "the row has " + std::to_string(fields.size()) + " fields and the header " +
                std::to_string(table.field_count);
    else if (!fresh_work_file_if_used()) problem = message_text(kMsgInvalidTempDrive);
    else problem = compute_row(table, fields, &touched);
    if (problem.empty() && !(load_form(table.main_form) && select_copy(table.main_form, 0)))
      problem = message_text(kMsgTempStorage);
    if (!problem.empty()) status = 1;
    put_row(table, id, problem, &out);
  }
  flush_output(&out);
  if (out.failed) return 1;
  return std::fflush(stdout) == 0 ? status : 1;
}
