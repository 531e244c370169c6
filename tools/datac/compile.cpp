// The compiler's driver: reads every source named on the command line, sorts
// them by what their first directive says they are, compiles them, and writes
// the data files into the program directory and the line header into the
// generated directory. Nothing is written unless every source went through.
#include <cstdio>
#include <cstdlib>

#include "datac/datac.h"
#include "datac/source_util.h"
#include "platform/bytes.h"

namespace {

// Binary mode keeps carriage returns, which the byte comparison in write_if_changed depends on.
// fread returns 0 both at the end and on an error, so ferror decides which it was; after an error
// *bytes may hold part of the file.
int read_whole_file(const std::string& path, std::string* bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  bytes->clear();
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
  int ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

// Writes through a temporary file and a rename, and leaves a file that
// already holds the bytes alone, so that its time stamp does not make the
// build redo what depends on it.
int write_if_changed(const std::string& path, const std::string& bytes) {
  std::string old;
  // A file that is missing or cannot be read counts as changed and is written.
  if (read_whole_file(path, &old) && old == bytes) return 1;
  std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return 0;
  int ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its own result counts
  // too, since buffered bytes may only reach the disk here.
  ok = std::fclose(file) == 0 && ok;
  // The rename waits for a complete write, so a failure before it leaves the old file untouched.
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

void put_u32(std::string* bytes, uint32_t value) {
  uint8_t field[4];
  put_u32le(field, value);
  bytes->append(reinterpret_cast<const char*>(field), sizeof field);
}

// A source read and classified but not yet parsed. Keeping them all lets compile_sources go over
// the list several times, so the order on the command line does not decide what is compiled first.
struct LoadedSource {
  std::string path;
  std::vector<std::string> lines;
  SourceKind kind = kSourceUnknown;
};

const char* const kUsage =
    "usage: zi93-datac --program-dir DIR --generated-dir DIR SOURCE...\n";

}  // namespace

// Offsets count from the start of the file, header included. The header takes 76 bytes, so the
// first form present starts at 76; if it is 500 bytes long, the next starts at 576. A form that is
// absent keeps offset 0, which no real definition can have.
std::string build_definitions_file(const CompiledSet& set) {
  std::string body;
  uint32_t offsets[kFormCount] = {};
  for (int form = 1; form < kFormCount; ++form) {
    if (!set.have_form[form]) continue;
    offsets[form] = static_cast<uint32_t>(kDefinitionHeaderBytes + body.size());
    body += set.forms[form].bytes;
  }
  std::string bytes;
  // Offset k of the header belongs to form k; the 19th names no form.
  for (int k = 1; k <= 19; ++k) put_u32(&bytes, k < kFormCount ? offsets[k] : 0);
  return bytes + body;
}

// Works in stages: load, areas, the other sources, definitions, print sources, mapping tables.
// Within a stage errors are collected and the loop goes on, so one run reports faults in several
// sources; a stage that needs sound input starts only when no error stands. The set and the
// diagnostics must come in empty, because the flags and the error count decide what happens.
int compile_sources(const std::vector<std::string>& paths, CompiledSet* set, Diagnostics* diag) {
  std::vector<LoadedSource> sources;
  for (const std::string& path : paths) {
    LoadedSource source;
    source.path = path;
    std::string bytes;
    if (!read_whole_file(path, &bytes)) {
      report(diag, SourcePos{path, 0}, kErrOpen, "");
      continue;
    }
    source.lines = split_source_lines(bytes);
    source.kind = classify_source(source.lines);
    if (source.kind == kSourceUnknown) {
      std::vector<std::string> words;
      int line = first_directive(source.lines, &words);
      report(diag, SourcePos{path, line > 0 ? line : 1}, kErrDirective,
             "a source starts with \"catalog\", \"screens N\", \"form N\", \"area NAME forms ...\", "
             "\"print N NAME\", \"help ...\", \"messages\" or \"prime main|common\"");
      continue;
    }
    sources.push_back(source);
  }
  if (diag->errors) return 0;

  // All areas are gathered before any definition is compiled, so a form may use a slot of an area
  // named later on the command line.
  for (const LoadedSource& source : sources) {
    if (source.kind != kSourceArea) continue;
    SlotArea area;
    if (!parse_area_source(source.path, source.lines, &area, diag)) continue;
    int duplicate = 0;
    for (const SlotArea& other : set->areas) duplicate |= other.name == area.name;
    if (duplicate) {
      report(diag, area.pos, kErrDuplicateSource, "area " + area.name);
      continue;
    }
    set->areas.push_back(area);
  }
  // Indexed by form or screens number, with entry 0 unused. The parsed definitions wait here
  // because compiling them must follow form order.
  DefinitionSource forms[kFormCount], screens[kScreensFileCount + 1];
  for (const LoadedSource& source : sources) {
    if (source.kind == kSourceCatalog) {
      CatalogSource catalog;
      if (!parse_catalog_source(source.path, source.lines, &catalog, diag)) continue;
      if (set->have_catalog) {
        report(diag, catalog.pos, kErrDuplicateSource, "catalog");
        continue;
      }
      set->catalog = catalog;
      set->have_catalog = 1;
    } else if (source.kind == kSourceScreens || source.kind == kSourceForm) {
      DefinitionSource def;
      if (!parse_definition_source(source.path, source.lines, &def, diag)) continue;
      // def.screens is 0 for a form, so it picks both the flag and, below, the array. At this
      // point the flag means only that a source was parsed; the compile loops clear it again if
      // the definition fails.
      int* have = def.screens ? &set->have_screens[def.screens] : &set->have_form[def.form];
      if (*have) {
        report(diag, def.pos, kErrDuplicateSource,
               def.screens ? "screens " + std::to_string(def.screens) : "form " + std::to_string(def.form));
        continue;
      }
      *have = 1;
      (def.screens ? screens[def.screens] : forms[def.form]) = def;
    } else if (source.kind == kSourceHelp) {
      CompiledHelp help;
      if (!parse_help_source(source.path, source.lines, &help, diag)) continue;
      // help.general is the index: 0 for the file of topics, 1 or 2 for a general help file, so
      // one source of each is accepted.
      if (set->have_help[help.general]) {
        report(diag, help.pos, kErrDuplicateSource,
               help.general ? "help general " + std::to_string(help.general) : "help topics");
        continue;
      }
      set->help[help.general] = help;
      set->have_help[help.general] = 1;
    } else if (source.kind == kSourceMessages) {
      CompiledMessages messages;
      if (!parse_message_source(source.path, source.lines, &messages, diag)) continue;
      if (set->have_messages) {
        report(diag, messages.pos, kErrDuplicateSource, "messages");
        continue;
      }
      set->messages = messages;
      set->have_messages = 1;
    } else if (source.kind == kSourcePrime) {
      PrimeSource prime;
      if (!parse_prime_source(source.path, source.lines, &prime, diag)) continue;
      int* have = prime.main ? &set->have_prime_main : &set->have_prime_common;
      if (*have) {
        report(diag, prime.pos, kErrDuplicateSource, prime.main ? "prime main" : "prime common");
        continue;
      }
      *have = 1;
      (prime.main ? set->prime_main : set->prime_common) = prime;
    }
  }
  // Reported only when nothing else went wrong, since a catalogue that failed to parse also leaves
  // the flag at 0 and would be called missing.
  if (!set->have_catalog && diag->errors == 0)
    report(diag, SourcePos{"zi93-datac", 0}, kErrMissing, "no catalogue source");
  if (diag->errors) return 0;

  // One label pool serves all the forms, so its use is carried through the calls in form order.
  // The screens files take no part in it and pass a null pointer.
  int label_pool = 0;
  for (int form = 1; form < kFormCount; ++form) {
    if (set->have_form[form] &&
        !compile_definition(forms[form], set->areas, &label_pool, &set->forms[form], diag))
      set->have_form[form] = 0;
  }
  for (int n = 1; n <= kScreensFileCount; ++n) {
    if (set->have_screens[n] && !compile_definition(screens[n], set->areas, nullptr, &set->screens[n], diag))
      set->have_screens[n] = 0;
  }
  if (diag->errors) return 0;

  // Print sources read the compiled forms: their lines' names, kinds and widths.
  int have_print[kFormCount] = {};
  for (const LoadedSource& source : sources) {
    if (source.kind != kSourcePrint) continue;
    CompiledPrint print;
    if (!compile_print_source(source.path, source.lines, set->forms, set->have_form, &print, diag)) continue;
    std::vector<std::string> words;
    // CompiledPrint does not hold its form number, so the directive is read again for it. atoi and
    // the index into have_print rely on compile_print_source having accepted this directive.
    int line = first_directive(source.lines, &words);
    int form = std::atoi(words[1].c_str());
    // A print source clashes when its form already has one or when its print file name is taken.
    // Empty names are left out, since several sources may have no such file.
    int clash = have_print[form];
    for (const CompiledPrint& other : set->prints)
      clash |= other.file_name == print.file_name && !print.file_name.empty();
    if (clash) {
      report(diag, SourcePos{source.path, line}, kErrDuplicateSource, "print " + words[1] + " " + words[2]);
      continue;
    }
    have_print[form] = 1;
    set->prints.push_back(print);
  }
  // The mapping tables look up line names in the compiled forms, so they come last. The return
  // value is not needed: failures show in diag->errors, which gives the result.
  if (diag->errors == 0) compile_prime_tables(set, diag);
  return diag->errors == 0;
}

int run_datac(int argc, const char* const* argv, std::string* err) {
  std::string program_dir, generated_dir;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given as the last argument has no value, so it fails this test and falls through
    // to the usage error, as an unknown option does.
    if ((arg == "--program-dir" || arg == "--generated-dir") && i + 1 < argc) {
      (arg == "--program-dir" ? program_dir : generated_dir) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      *err += kUsage;
      return 2;
    } else {
      paths.push_back(arg);
    }
  }
  if (program_dir.empty() || generated_dir.empty() || paths.empty()) {
    *err += kUsage;
    return 2;
  }
  CompiledSet set;
  Diagnostics diag;
  if (!compile_sources(paths, &set, &diag)) {
    *err += diag.text;
    return 1;
  }
  struct Output {
    std::string path, bytes;
  };
  // Every output is built in memory before the first write. An optional file is listed only when
  // its source was given, so an older copy in the directory stays as it is; the catalogue, the
  // definitions file and both headers are always listed.
  std::vector<Output> outputs;
  outputs.push_back({program_dir + "/NYFORMS.S93", build_catalog_file(set.catalog)});
  outputs.push_back({program_dir + "/ZI93.S93", build_definitions_file(set)});
  for (int n = 1; n <= kScreensFileCount; ++n)
    if (set.have_screens[n])
      outputs.push_back({program_dir + "/NYSCRN" + std::to_string(n) + ".S93", set.screens[n].bytes});
  for (const CompiledPrint& print : set.prints) {
    if (!print.file_name.empty()) outputs.push_back({program_dir + "/" + print.file_name, print.bytes});
    if (!print.graphic_name.empty()) outputs.push_back({program_dir + "/" + print.graphic_name, print.graphic_bytes});
    // laser_names and laser_bytes run in parallel: entry k of one names the file that holds entry
    // k of the other.
    for (size_t k = 0; k < print.laser_names.size(); ++k)
      outputs.push_back({program_dir + "/" + print.laser_names[k], print.laser_bytes[k]});
  }
  if (set.have_help[0]) outputs.push_back({program_dir + "/ZI93.H93", build_help_file(set.help[0])});
  for (int n = 1; n <= kGeneralHelpFileCount; ++n)
    if (set.have_help[n])
      outputs.push_back({program_dir + "/NYSCRN" + std::to_string(n) + ".H93", build_help_file(set.help[n])});
  if (set.have_messages) outputs.push_back({program_dir + "/ZI93.MSG", build_message_file(set.messages)});
  outputs.push_back({generated_dir + "/form_lines.h", build_line_header(set)});
  outputs.push_back({generated_dir + "/prime_tables.h", build_prime_header(set)});
  int status = 0;
  for (const Output& output : outputs) {
    // A failed write does not stop the others, so the remaining files are still brought up to date
    // and each failure is reported. The exit status is then 1, as after source errors.
    if (!write_if_changed(output.path, output.bytes)) {
      Diagnostics failed;
      report(&failed, SourcePos{output.path, 0}, kErrWrite, "");
      *err += failed.text;
      status = 1;
    }
  }
  return status;
}
