// zi93-ret: makes, fills in and shows saved returns headless, through the
// program's own loading, line typing, checks, calculations and saving.
//
//   zi93-ret new PROGRAM_DIR FILE.NY3 FORM
//   zi93-ret new PROGRAM_DIR FILE.NY3 --json FILE.json
//   zi93-ret set PROGRAM_DIR FILE.NY3 ASSIGNMENT...
//   zi93-ret show [--recalc] [--json] PROGRAM_DIR FILE.NY3
//   zi93-ret print PROGRAM_DIR FILE.NY3 [--mode 1|2|3|4] [--other-mode 1|2|3]
//                  [--printer 1..6] [--out FILE] [--pdf FILE.pdf] [--writes-left N]
//   zi93-ret print PROGRAM_DIR FILE.NY3... [options] [--out-dir DIR] [--pdf-dir DIR]
//   zi93-ret import PROGRAM_DIR FILE.NY3 FEDERAL.R93
//   zi93-ret batch PROGRAM_DIR IN.csv [--form 1|2|3] [--lines NAME,...]
//
// The program runs with its data files from PROGRAM_DIR and no screen or
// keyboard. `new` saves an empty return on main form FORM (1, 2 or 3) as the
// file. `set` types each ASSIGNMENT into its line as a preparer would,
//
//   NAME=VALUE          a line of the main form
//   NAME!=VALUE         the same, and the line overridden
//   FORM.NAME=VALUE     a line of the first copy of supporting form FORM
//   FORM#N.NAME=VALUE   a line of its copy N
//
// creating a supporting copy that is not there yet as the forms list does,
// then computes what it changed and saves as F2 does, keeping the old file as
// ".BNY". A value the editor refuses leaves the file alone. `show` prints
//
//   return NAME "DESCRIPTION"
//   copy INDEX form F number N parent PF PC line PL "LABEL"
//   INDEX F LINE NAME KIND VALUE          (each line with a name or a value)
//
// after recomputing the whole return with --recalc (the file is not
// changed). NAME is "-" for a line without one; amounts (in cents) and
// integers are decimal, texts and characters quoted with their trailing
// blanks cut; with --json it writes the whole return as JSON instead
// (ret_json.h), which `new --json` builds a return from, on the main form
// the JSON names, refusing the whole file at its first error. `import` takes the federal return FEDERAL.R93 over into the
// saved return as the editor's F3 does (the return keeps its own name) and
// saves it as F2 does; a federal file that cannot be read or is malformed
// leaves the saved return as it was. `batch` computes a return for each row
// of IN.csv (ret_batch.h). `print` prints the whole return as the print menu's "whole
// return" job does, in the print modes and for the printer kind given (by
// default those of the program directory's ZI93.OPT), with the printer's
// driver file; the printed bytes go to FILE or to standard output, and with
// --pdf are drawn as FILE.pdf. FILE and FILE.pdf are each written whole:
// they take their names only when the job is done and every byte is on the
// disk, and a print that fails leaves whatever was there before as it was.
// Laser mode needs a printer of the HP family; a laser form file found
// nowhere is reported once the return has printed, and fails the run.
// With --out-dir or --pdf-dir it prints each return named, one after the
// other in the one run, to DIR/NAME.prn and DIR/NAME.pdf (NAME.NY3's NAME),
// each written whole, every return from the state the start left, so that
// its outputs are those of a run of its own; a return that cannot be found,
// loaded or printed has its message on stderr, led by its file, the others
// print, and the run fails.
// --writes-left N lets only the first N file writes of the print (of all
// the prints of the run) go through, as on a disk that fills up then (a
// test hook). The exit status is 0 on success, 1 when the program refused
// (its message is printed, on stderr for `new` and `set`), 2 for a bad
// command line.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/line_checks.h"
#include "calc/recalc.h"
#include "engine/engine.h"
#include "federal/transfer.h"
#include "files/return_file.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/printer.h"
#include "print/pdf_writer.h"
#include "print/print_engine.h"
#include "print/print_jobs.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"

#include "form_lines.h"
#include "headless_questions.h"
#include "print/print_job.h"
#include "ret_assign.h"
#include "ret_batch.h"
#include "ret_json.h"
#include "store/return_in_memory.h"

namespace {

// What the program told the preparer last: the message its row 24 would
// show when the run ends.
HeadlessReport g_report;

int usage() {
  std::fputs(
      "usage: zi93-ret new PROGRAM_DIR FILE.NY3 FORM\n"
      "       zi93-ret new PROGRAM_DIR FILE.NY3 --json FILE.json\n"
      "       zi93-ret set PROGRAM_DIR FILE.NY3 ASSIGNMENT...\n"
      "       zi93-ret show [--recalc] [--json] PROGRAM_DIR FILE.NY3\n"
      "       zi93-ret print PROGRAM_DIR FILE.NY3 [--mode 1|2|3|4] [--other-mode 1|2|3]\n"
      "                      [--printer 1..6] [--out FILE] [--pdf FILE.pdf] [--writes-left N]\n"
      "       zi93-ret print PROGRAM_DIR FILE.NY3... [options] [--out-dir DIR] [--pdf-dir DIR]\n"
      "       zi93-ret import PROGRAM_DIR FILE.NY3 FEDERAL.R93\n"
      "       zi93-ret batch PROGRAM_DIR IN.csv [--form 1|2|3] [--lines NAME,...]\n",
      stderr);
  return 2;
}

std::string trimmed(const char* text, int width) {
  std::string s;
  for (int i = 0; i < width && text[i] != 0; ++i) s += text[i];
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

const char* line_name(int form, int line) {
  const char* const* names = kLineNameTable[form];
  if (!names || line >= kFormLineCount[form] || !names[line] || !names[line][0]) return "-";
  return names[line];
}

// A line has something to show when it has a name or would be saved.
int has_value(const LineRecord& line, uint8_t flags) {
  if (flags != 0) return 1;
  const uint8_t* value = line.value;
  if (!value) return 0;
  switch (line.kind & kKindCodeMask) {
    case kKindA: return !trimmed(reinterpret_cast<const char*>(value), line.width).empty();
    case kKindB: return value[0] != ' ';
    case kKindY: return value[0] != '_';
    case kKindI: return get_i16le(value) != 0;
    default: return get_i32le(value) != 0;
  }
}

void print_value(const LineRecord& line) {
  const uint8_t* value = line.value;
  if (!value) {
    std::fputs("-", stdout);
    return;
  }
  switch (line.kind & kKindCodeMask) {
    case kKindA:
      std::printf("\"%s\"", trimmed(reinterpret_cast<const char*>(value), line.width).c_str());
      break;
    case kKindB:
    case kKindY: {
      char c[2] = {static_cast<char>(value[0]), 0};
      std::printf("\"%s\"", trimmed(c, 1).c_str());
      break;
    }
    case kKindI: std::printf("%d", get_i16le(value)); break;
    default: std::printf("%ld", static_cast<long>(get_i32le(value))); break;
  }
}

int print_copy(int k) {
  const CopyEntry& entry = g_return.copies.entries[k];
  std::printf("copy %d form %d number %d parent %d %d line %d \"%s\"\n", k, entry.form,
              entry.copy_number, entry.parent_form, entry.parent_copy, entry.parent_line,
              trimmed(entry.description, 20).c_str());
  if (!load_form(entry.form) || !select_copy(entry.form, k)) return 0;
  for (int m = 0; m <= g_return.catalog[entry.form].last_line; ++m) {
    const LineRecord& line = g_return.form_tables.lines[m];
    const char* name = line_name(entry.form, m);
    if (name[0] == '-' && !has_value(line, g_return.active.line_flags[m])) continue;
    std::printf("%d %d %d %s %c ", k, entry.form, m, name, kind_letter(line.kind));
    print_value(line);
    std::fputc('\n', stdout);
  }
  return 1;
}

// The message the program left on row 24.
std::string message_line() { return report_text(g_report); }

// The driver's notice of the start is told as the program shows it; the
// program then clears the whole screen for its menus, and the notice with
// it.
void note_driver_read(MessageCode notice) {
  if (notice) report_message(&g_report, notice);
}
void forget_start_notice() { clear_report(&g_report); }

// Ends the run on a start-up failure as the program ends, with status 8 and
// the message on standard error, naming the program's file that could not
// be read (the catalog or the menu form), since the message alone does not
// say which one to put back.
[[noreturn]] void end_at_start(MessageCode code) {
  char note[kDosPathMax * 4 + 160];
  describe_start_failure(code, note, sizeof note);
  console_set_end_note(note);
  console_end(8);
}

// The return's directory and name from the file's DOS path. 1/0.
int split_return_path(const char* host_file, char* directory, char* name) {
  char dos[kDosPathMax];
  if (!host_to_dos_path(host_file, dos, kDosPathMax)) return 0;
  char* slash = std::strrchr(dos, '\\');
  char* dot = std::strrchr(dos, '.');
  if (!slash || !dot || dot < slash || std::strcmp(dot, kReturnExtension) != 0) return 0;
  // The name is taken whole, however long: the save and the load refuse
  // what is not a return's name.
  *dot = 0;
  copy_text(name, slash + 1, kDosPathMax - 1);
  slash[slash == dos + 2 ? 1 : 0] = 0;
  copy_text(directory, dos, kDirectoryWidth);
  return 1;
}

// An output file's path made absolute, since the tool changes directory
// before it writes: its folder resolved, its own name kept as given, so
// that a link at the name is replaced by the new file, not followed. 1/0.
int absolute_output_path(const char* path, char* out) {
  const std::string text = path;
  const size_t slash = text.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
  const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
  char real[PATH_MAX];
  if (name.empty() || name == "." || name == ".." || !realpath(folder.c_str(), real)) return 0;
  const int n = std::snprintf(out, PATH_MAX, "%s/%s", std::strcmp(real, "/") == 0 ? "" : real, name.c_str());
  return n > 0 && n < PATH_MAX;
}

// The host path of a file that may not exist yet: its directory resolved.
int resolve_file(const char* given, char* resolved) {
  return realpath(given, resolved) || absolute_output_path(given, resolved);
}

// The empty return on the main form, as the return menu starts one before
// it enters the editor.
void make_new_return(int main_form) {
  reset_return();
  begin_new_return(main_form);
}

// Saves the return as F2 does once its dialog is done; a saved file of the
// name is kept as the backup. 1/0 after the program's message.
int save_as_f2_does(const char* directory, const char* name) {
  MessageCode error = save_return_to(directory, name, 1);
  if (error == 0) return 1;
  report_message(&g_report, error);
  return 0;
}

int load_as_menu_does(const char* directory, const char* name) {
  MessageCode error = load_return_from(directory, name);
  if (error == 0) return 1;
  report_message(&g_report, error);
  return 0;
}

// Types every assignment, then computes each copy that was typed into, as
// the editor does before it saves. 1, or 0 after printing why.
int apply_assignments(const std::vector<Assignment>& assignments) {
  std::vector<int> touched;
  for (const Assignment& a : assignments) {
    int copy = -1;
    std::string error;
    if (!apply_assignment(a, &copy, &error)) {
      std::string target = a.form == 0 ? a.name
                                       : std::to_string(a.form) + "#" + std::to_string(a.copy_number) +
                                             "." + a.name;
      std::fprintf(stderr, "zi93-ret: %s: %s\n", target.c_str(), error.c_str());
      return 0;
    }
    bool seen = false;
    for (int k : touched) seen = seen || k == copy;
    if (!seen) touched.push_back(copy);
  }
  for (int k : touched) {
    if (k >= 1) {
      if (MessageCode trouble = set_copy_label(g_return.copies.entries[k].form, k)) report_message(&g_report, trouble);
    }
    // A copy that could not be swapped in was not computed: saving now
    // would store figures that do not follow from the entries.
    if (MessageCode trouble = recalculate(k)) {
      std::fprintf(stderr, "zi93-ret: %s\n", message_entry(trouble) + 1);
      return 0;
    }
  }
  return 1;
}

// What `print` was asked for; 0 = as the settings have it.
struct PrintRequest {
  char mode = 0;
  char other_mode = 0;
  char printer = 0;
  const char* out = nullptr;
  const char* pdf = nullptr;  // the printed pages drawn as a PDF file
  const char* out_dir = nullptr;  // several returns: NAME.prn each
  const char* pdf_dir = nullptr;  // several returns: NAME.pdf each
  int writes_left = -1;       // the test hook's allowance; -1 = no limit
  std::vector<const char*> returns;  // the return files, as given
};

// The return files and options of `print` after the program directory: a
// word that is not an option is a return file. 1/0.
int parse_print_options(int argc, char** argv, int first, PrintRequest* request) {
  for (int i = first; i < argc; i += 2) {
    if (std::strncmp(argv[i], "--", 2) != 0) {
      request->returns.push_back(argv[i]);
      --i;
      continue;
    }
    if (i + 1 >= argc) return 0;
    const std::string option = argv[i];
    const char* value = argv[i + 1];
    const char c = std::strlen(value) == 1 ? value[0] : 0;
    if (option == "--mode" && c >= '1' && c <= '4') request->mode = c;
    else if (option == "--other-mode" && c >= '1' && c <= '3') request->other_mode = c;
    else if (option == "--printer" && c >= '1' && c <= '6') request->printer = c;
    else if (option == "--out" && value[0]) request->out = value;
    else if (option == "--pdf" && value[0]) request->pdf = value;
    else if (option == "--out-dir" && value[0]) request->out_dir = value;
    else if (option == "--pdf-dir" && value[0]) request->pdf_dir = value;
    else if (option == "--writes-left" && value[0] >= '0' && value[0] <= '9') request->writes_left = std::atoi(value);
    else return 0;
  }
  return 1;
}

// Prints the return in memory as the whole-return job does, to LPT1 as it
// is mapped. 1 when every byte went out, 0 after the program's message.
int print_as_menu_does(const PrintRequest& request) {
  if (request.mode) set_print_option(kOptMainMode, request.mode);
  if (request.other_mode) set_print_option(kOptOtherMode, request.other_mode);
  if (request.printer) {
    g_settings.printer.printer_kind = request.printer;
    if (MessageCode message = read_printer_driver()) report_message(&g_report, message);
  }
  set_print_option(kOptPrintChoice, '1');
  set_print_option(kOptPause, 'N');
  set_print_option(kOptPrintToFile, 'N');
  set_print_option(kOptLaserExport, 'N');
  // Refused before the output is opened, so that nothing is printed.
  if (const MessageCode refusal = laser_mode_refusal()) {
    report_message(&g_report, refusal);
    return 0;
  }
  g_settings.printer.printer_port = '1';
  compile_init_string();
  const PrintQuestions questions = headless_print_questions(&g_report);
  const MessageCode result = print_return(g_print_job.copies, questions);
  const MessageCode closed = close_print_output();
  return result == kJobDone && closed == 0;
}

// The printed bytes in raw, read from its start, drawn as the pages of the
// printer kind in the settings into pdf. 1/0.
int draw_printed_pdf(DosFile* raw, DosFile* pdf) {
  const int32_t size = dos_file_size(raw);
  if (size < 0 || !dos_seek(raw, 0, SEEK_SET)) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && dos_read(raw, bytes.data(), size) != size) return 0;
  return write_job_pdf(bytes.data(), bytes.size(), printer_family_of(g_settings.printer.printer_kind),
                       sink_to_dos_file, pdf) > 0;
}

// Where one return's print goes: host paths ("" = not asked) and the
// names the messages give them.
struct PrintOutputs {
  char out_host[PATH_MAX] = "";
  char pdf_host[PATH_MAX] = "";
  std::string out_shown;
  std::string pdf_shown;
};

// Prints to the outputs asked for: out_host and pdf_host are written whole
// and take their names only once the job is done and both are written in
// full; without out_host the printed bytes go to standard output, or, for
// the PDF alone, to a scratch file. What is left of the test hook's
// allowance is kept in the request for the next return. 1, or 0 after the
// program's message, or after a message of its own (each led by label)
// with *reported set.
int print_to_outputs(PrintRequest* request, const PrintOutputs& outputs, const char* label, bool* reported) {
  const char* out_host = outputs.out_host;
  const char* pdf_host = outputs.pdf_host;
  g_dos_writes_left = request->writes_left;
  DosFile* out = nullptr;
  if (out_host[0]) out = host_create_whole(out_host);
  else if (pdf_host[0]) out = dos_open_scratch();
  const char* failed_output = nullptr;
  if (out) map_printer_port_to_file(1, out);
  else if (out_host[0] || pdf_host[0]) failed_output = out_host[0] ? outputs.out_shown.c_str() : "the printed bytes";
  else map_printer_port(1, "/dev/stdout");
  int ok = !failed_output && print_as_menu_does(*request);
  map_printer_port(1, nullptr);
  // Every page went out, but some without their laser form: a failed run,
  // whose output does not take its name.
  if (ok && g_print_job.missing_laser_forms.count > 0) {
    std::fprintf(stderr, "zi93-ret: %sError with %s: %s\n", label, g_print_job.missing_laser_forms.first,
                 message_entry(kMsgLaserNotInstalled) + 1);
    *reported = true;
    ok = 0;
  }
  DosFile* pdf = nullptr;
  if (ok && pdf_host[0]) {
    pdf = host_create_whole(pdf_host);
    if (!pdf || !draw_printed_pdf(out, pdf)) failed_output = outputs.pdf_shown.c_str();
  }
  if (ok && !failed_output && out_host[0]) {
    if (!dos_commit_whole(out)) failed_output = outputs.out_shown.c_str();
    out = nullptr;
  }
  if (ok && !failed_output && pdf) {
    if (!dos_commit_whole(pdf)) failed_output = outputs.pdf_shown.c_str();
    pdf = nullptr;
  }
  // What did not take its name goes.
  if (out) dos_close(out);
  if (pdf) dos_close(pdf);
  request->writes_left = g_dos_writes_left;
  g_dos_writes_left = -1;
  if (failed_output) {
    std::fprintf(stderr, "zi93-ret: %scannot write %s\n", label, failed_output);
    *reported = true;
    return 0;
  }
  return ok;
}

// The name a return's outputs take in the folders: its file's own name
// without the extension, as given.
std::string output_stem(const char* given) {
  std::string name = given;
  name.erase(0, name.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The folders of a print of several returns, resolved, and every return's
// outputs of a name of its own: two returns that would print to the same
// file are refused before anything runs. 1, or 0 after the message.
int check_print_folders(const PrintRequest& request, char* out_folder, char* pdf_folder) {
  for (const char* folder : {request.out_dir, request.pdf_dir}) {
    char* resolved = folder == request.out_dir ? out_folder : pdf_folder;
    struct stat info;
    if (folder && (!realpath(folder, resolved) || stat(resolved, &info) != 0 || !S_ISDIR(info.st_mode))) {
      std::fprintf(stderr, "zi93-ret: no folder %s\n", folder);
      return 0;
    }
  }
  for (size_t i = 0; i < request.returns.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      // Told apart by case alone, they are one DOS name.
      if (strcasecmp(output_stem(request.returns[i]).c_str(), output_stem(request.returns[j]).c_str()) == 0) {
        std::fprintf(stderr, "zi93-ret: %s and %s would print to the same file\n", request.returns[j],
                     request.returns[i]);
        return 0;
      }
    }
  }
  return 1;
}

// The outputs of the return given as `given` in the folders asked for
// ("" = not asked). 1, or 0 when a path would be too long.
int folder_outputs(const PrintRequest& request, const char* given, const char* out_folder,
                   const char* pdf_folder, PrintOutputs* outputs) {
  const std::string stem = output_stem(given);
  for (const char* folder : {out_folder, pdf_folder}) {
    if (!folder[0]) continue;
    const bool out = folder == out_folder;
    const char* extension = out ? ".prn" : ".pdf";
    const int n = std::snprintf(out ? outputs->out_host : outputs->pdf_host, PATH_MAX, "%s/%s%s",
                                std::strcmp(folder, "/") == 0 ? "" : folder, stem.c_str(), extension);
    if (n <= 0 || n >= PATH_MAX) return 0;
    (out ? outputs->out_shown : outputs->pdf_shown) =
        std::string(out ? request.out_dir : request.pdf_dir) + "/" + stem + extension;
  }
  return 1;
}

// The program's state as its start left it. Every return of a run prints
// from it, so that its outputs are those of a run of its own: the settings
// and the driver's codes as read (the print sets its modes and printer in
// them), the print job whole (its engine, output, marks and names), and a
// work file of its own.
struct StartState {
  Settings settings;
  ControlCodes codes;
  PrintJob job;
  WorkFile work_file;
};

// Back to the start's state before the next return; 0 when no new work
// file could be had.
int return_to_start(const StartState& start) {
  reset_return();
  dos_close(g_return.work_file.file);
  g_return.work_file = start.work_file;
  g_return.work_file.file = dos_open_scratch();
  g_settings = start.settings;
  g_control_codes = start.codes;
  g_print_job = start.job;
  clear_report(&g_report);
  // The start ends with the menu form in memory.
  load_form(kMenuForm);
  return g_return.work_file.file != nullptr;
}

// Prints each return to its outputs in the folders (found holds each
// return's resolved path, "" when it is not there), one after the other in
// one run. A return that cannot be found, loaded or printed has its message
// on stderr, led by its file, and leaves its outputs as they were; the
// others print. 0 when every return printed, else 1.
int print_several(PrintRequest* request, const std::vector<std::string>& found, const char* out_folder,
                  const char* pdf_folder) {
  const StartState start{g_settings, g_control_codes, g_print_job, g_return.work_file};
  int status = 0;
  for (size_t i = 0; i < found.size(); ++i) {
    const char* given = request->returns[i];
    const std::string label = std::string(given) + ": ";
    bool reported = true;
    char directory[kDirectoryWidth + 1];
    char name[kDosPathMax];
    PrintOutputs outputs;
    if (found[i].empty()) {
      std::fprintf(stderr, "zi93-ret: %sno such file\n", label.c_str());
    } else if (!split_return_path(found[i].c_str(), directory, name)) {
      std::fprintf(stderr, "zi93-ret: %sis not a DOS name NAME.NY3\n", label.c_str());
    } else if (!folder_outputs(*request, given, out_folder, pdf_folder, &outputs)) {
      std::fprintf(stderr, "zi93-ret: %sits output's name is too long\n", label.c_str());
    } else if (i > 0 && !return_to_start(start)) {
      std::fprintf(stderr, "zi93-ret: %sno room for the work file\n", label.c_str());
    } else {
      reported = false;
      reset_return();
      copy_text(g_settings.data_dir, directory, kDirectoryWidth);
      if (load_as_menu_does(directory, name) && print_to_outputs(request, outputs, label.c_str(), &reported))
        continue;
    }
    if (!reported) std::fprintf(stderr, "zi93-ret: %s%s\n", label.c_str(), message_line().c_str());
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  int first = 2;
  bool recalc = false;
  bool json_out = false;
  for (; command == "show" && first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "--recalc") == 0) recalc = true;
    else if (std::strcmp(argv[first], "--json") == 0) json_out = true;
    else return usage();
  }
  int new_form = 0;
  ReturnJson json_in;
  bool from_json = false;
  std::vector<Assignment> assignments;
  PrintRequest print_request;
  BatchRequest batch_request;
  if (command == "show") {
    if (argc != first + 2) return usage();
  } else if (command == "new" && argc == 6 && std::strcmp(argv[4], "--json") == 0) {
    std::string error;
    if (!read_return_json(argv[5], &json_in, &new_form, &error)) {
      std::fprintf(stderr, "zi93-ret: %s\n", error.c_str());
      return 1;
    }
    from_json = true;
  } else if (command == "new") {
    if (argc != 5) return usage();
    new_form = std::atoi(argv[4]);
    if (std::strlen(argv[4]) != 1 || new_form < 1 || new_form > 3) {
      std::fprintf(stderr, "zi93-ret: FORM is 1, 2 or 3, not %s\n", argv[4]);
      return 2;
    }
  } else if (command == "print") {
    if (!parse_print_options(argc, argv, 3, &print_request) || print_request.returns.empty()) return usage();
    // Several returns print each to its own file in the folders given;
    // --out and --pdf name the output of a single return.
    const bool to_folders = print_request.out_dir || print_request.pdf_dir;
    if ((to_folders || print_request.returns.size() > 1) &&
        (print_request.out || print_request.pdf || !to_folders))
      return usage();
  } else if (command == "import") {
    if (argc != 5) return usage();
  } else if (command == "batch") {
    if (argc < 4 || !parse_batch_options(argc, argv, 4, &batch_request)) return usage();
  } else if (command == "set") {
    if (argc < 5) return usage();
    for (int i = 4; i < argc; ++i) {
      Assignment a;
      std::string error;
      if (!parse_assignment(argv[i], &a, &error)) {
        std::fprintf(stderr, "zi93-ret: %s\n", error.c_str());
        return 2;
      }
      assignments.push_back(a);
    }
  } else {
    return usage();
  }

  const bool several = command == "print" && (print_request.out_dir || print_request.pdf_dir);
  char program_dir[PATH_MAX];
  char return_file[PATH_MAX];
  // Several returns are each found or not as the run comes to it.
  bool file_found = several || (command == "new" ? resolve_file(argv[first + 1], return_file)
                                                 : realpath(argv[first + 1], return_file) != nullptr);
  char host_federal[PATH_MAX] = "";
  if (command == "import" && !realpath(argv[4], host_federal)) file_found = false;
  if (!realpath(argv[first], program_dir) || !file_found) {
    std::fprintf(stderr, "zi93-ret: no such directory or file\n");
    return 2;
  }
  // The printed outputs, in a folder that must be there.
  PrintOutputs single_outputs;
  for (const char* path : {print_request.out, print_request.pdf}) {
    const bool out = path == print_request.out;
    if (path && !absolute_output_path(path, out ? single_outputs.out_host : single_outputs.pdf_host)) {
      std::fprintf(stderr, "zi93-ret: cannot write %s\n", path);
      return 2;
    }
    if (path) (out ? single_outputs.out_shown : single_outputs.pdf_shown) = path;
  }
  std::vector<std::string> found_returns;
  char out_folder[PATH_MAX] = "";
  char pdf_folder[PATH_MAX] = "";
  if (several) {
    if (!check_print_folders(print_request, out_folder, pdf_folder)) return 2;
    for (const char* given : print_request.returns) {
      char found[PATH_MAX];
      found_returns.push_back(realpath(given, found) ? found : "");
    }
  }
  if (chdir(program_dir) != 0) {
    std::fprintf(stderr, "zi93-ret: cannot enter %s\n", program_dir);
    return 2;
  }
  init_drive_map();
  char federal_file[kDosPathMax] = "";
  if (command == "import") {
    if (!host_to_dos_path(host_federal, federal_file, kDosPathMax)) {
      std::fprintf(stderr, "zi93-ret: no federal file %s\n", argv[4]);
      return 2;
    }
  }
  char directory[kDirectoryWidth + 1];
  char name[kDosPathMax];
  char dos_program[kDosPathMax];
  if ((command != "batch" && !several && !split_return_path(return_file, directory, name)) ||
      !host_to_dos_path(program_dir, dos_program, kDosPathMax - 10)) {
    std::fprintf(stderr, "zi93-ret: %s is not a DOS name NAME.NY3\n", argv[first + 1]);
    return 2;
  }
  // The program starts as from a DOS prompt; a fatal start-up failure ends
  // the run as it ends the program.
  std::string exe = dos_program;
  if (exe.back() != '\\') exe += '\\';
  exe += "ZI93.EXE";
  MessageCode fatal = 0;
  if (!start_engine(exe.c_str(), {note_driver_read, forget_start_notice}, &fatal)) end_at_start(fatal);

  // The work file is a file without a name that goes with the process, so
  // that no run leaves anything behind and none makes a folder for it; the
  // checks of free room look at the drive of the host's temporary folder.
  g_return.work_file.file = dos_open_scratch();
  if (!g_return.work_file.file) {
    std::fprintf(stderr, "zi93-ret: no room for the work file\n");
    return 2;
  }
  const char* host_temp = std::getenv("TMPDIR");
  if (!host_temp || host_temp[0] != '/') host_temp = "/tmp";
  char dos_temp[kDosPathMax];
  if (host_to_dos_path(host_temp, dos_temp, kDirectoryWidth))
    copy_text(g_return.work_file.temp_dir, dos_temp, kDirectoryWidth);
  g_return.work_file.path[0] = '\0';
  g_return.work_file.mode = 2;

  if (command == "batch") {
    const int batch_status = run_batch(batch_request, return_file);
    dos_close_all();
    return batch_status;
  }
  if (several) {
    const int status = print_several(&print_request, found_returns, out_folder, pdf_folder);
    dos_close_all();
    return status;
  }
  int status = 1;
  bool reported = false;
  reset_return();
  copy_text(g_settings.data_dir, directory, kDirectoryWidth);
  if (command == "new") {
    make_new_return(new_form);
    std::string error;
    if (from_json && !fill_return_from_json(json_in, &error)) {
      std::fprintf(stderr, "zi93-ret: %s\n", error.c_str());
      reported = true;
    } else if (save_as_f2_does(directory, name)) {
      status = 0;
    }
  } else {
    if (load_as_menu_does(directory, name)) {
      if (command == "print") {
        if (print_to_outputs(&print_request, single_outputs, "", &reported)) status = 0;
      } else if (command == "import") {
        int refused = transfer_prime_file(federal_file, nullptr);
        if (refused != 0) report_message(&g_report, static_cast<MessageCode>(refused));
        else if (save_as_f2_does(directory, name)) status = 0;
      } else if (command == "set") {
        if (!apply_assignments(assignments)) reported = true;
        else if (save_as_f2_does(directory, name)) status = 0;
      } else {
        if (MessageCode trouble = recalc ? recalculate_all() : 0) {
          // Figures of a recalculation that left copies out are not shown.
          report_message(&g_report, trouble);
        } else if (json_out) {
          std::string text;
          status = write_return_json(&text) ? 0 : 1;
          if (status == 0) std::fputs(text.c_str(), stdout);
        } else {
          std::printf("return %s \"%s\"\n", trimmed(g_return_id.name, 8).c_str(),
                      trimmed(g_return_id.description, 25).c_str());
          status = 0;
          for (int k = 0; k <= g_return.copies.last_copy; ++k)
            if (!print_copy(k)) status = 1;
        }
      }
    }
  }
  if (status != 0 && !reported)
    std::fprintf(command == "show" ? stdout : stderr, "zi93-ret: %s\n", message_line().c_str());
  std::fflush(stdout);
  dos_close_all();
  return status;
}
