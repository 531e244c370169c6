// The print engine: print file sections, dictionary words, the commands,
// the line buffer, page starts with their screen texts and the skip rule.
// The print file is read whole into memory, so that the look-ahead of the
// skip rule is a change of place and every argument read is bounds-checked;
// a file that ends inside a command's arguments ends the copy there.
#include "platform/screen_words.h"
#include "print/print_engine.h"

#include <cstdio>
#include <cstring>

#include "files/return_identity.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "platform/dosfs.h"
#include "print/field_codes.h"
#include "print/print_file_format.h"
#include "print/print_job.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/print_questions.h"
#include "print/printer_driver.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

using namespace print_file;

// The largest print file read; a form's file is a few thousand bytes.
constexpr int kPrintFileMax = 256 * 1024;
constexpr int kLaserChunk = 4096;
// This and kAttachmentRow are form numbers, used as row indexes into g_catalog.
constexpr int kEstimatedTaxRow = 10;
constexpr int kAttachmentRow = 7;
// Outside 0..255, so no file byte can be taken for it; results of next_byte must stay in an int
// until they are compared with it.
constexpr int kEnd = -1;  // no byte left

constexpr uint8_t kFormFeed = 12;
constexpr uint8_t kCtrlZ = 26;

PrintEngine& E = g_print_job.engine;

// Holds one print file at a time. E.bytes points into it during a copy, so nothing may read
// another print file here before print_file_bytes returns.
uint8_t g_file_bytes[kPrintFileMax];

// At the end the cursor stays put, so further calls keep giving kEnd.
int next_byte() {
  if (E.at >= E.size) return kEnd;
  return E.bytes[E.at++];
}

// Stops the copy once its output is gone.
void check_output() {
  // Only a copy still marked done is changed, so an earlier reason for stopping is kept. The main
  // loop sees the result after the current command, which may still try to send its remaining
  // bytes.
  if (print_output_lost() && E.result == kPrintCopyDone) E.result = kPrintCopyLost;
}

void send(uint8_t b) {
  if (!send_byte(b)) check_output();
}

void send_line_end() {
  send('\r');
  send('\n');
}

// Sections below '3' build lines in the buffer; the others send at once.
int text_mode() { return E.current_section < '3'; }

int dot_matrix() { return !is_hp_family(g_settings.printer.printer_kind); }

// Only literal bytes and kRepeat pass through here; spaces inside dictionary words and field texts
// stay spaces.
char underlined(char c) { return c == ' ' && E.underline && dot_matrix() ? '_' : c; }

// One character into the line buffer at the line position, which advances;
// past the buffer's end it is dropped.
void put_in_line(char c) {
  // The position stops at 199, one past the last usable place, so the zero at E.line[199] is never
  // overwritten.
  if (E.line_position >= 0 && E.line_position < kLineBufferSize) E.line[E.line_position] = c;
  if (E.line_position < kLineBufferSize) ++E.line_position;
}

// Text modes build the line, the others send at once.
void output_char(char c) {
  if (text_mode()) put_in_line(c);
  else send(static_cast<uint8_t>(c));
}

void send_code_direct(int k) {
  if (!send_code(k)) check_output();
}

// A control code's bytes shifted into the line at the line position (they
// take places in the buffer but no column on paper), or sent at once.
void buffered_send(int k) {
  if (!text_mode()) {
    send_code_direct(k);
    return;
  }
  // The code's bytes end at a zero, so a zero cannot be part of a code.
  for (const uint8_t* p = control_code(k); *p; ++p) {
    if (E.line_position < 0 || E.line_position >= kLineBufferSize) break;
    // Moves what follows one place right; the last character falls off and the closing zero stays.
    // At position 198 the move is 0 bytes long.
    std::memmove(E.line + E.line_position + 1, E.line + E.line_position,
                 static_cast<size_t>(kLineBufferSize - 1 - E.line_position));
    E.line[E.line_position] = static_cast<char>(*p);
    ++E.line_position;
    // Counted so that flush_line and move_to_column can allow for places that take no column:
    // after two code bytes, column 10 in draft is place 2 + 10 - 1 = 11.
    ++E.embedded_codes;
  }
}

// Leaves the line position and the code count as they are; callers reset what they need.
void flush_line() {
  // The line goes out at full width, trailing spaces included. With 2 code bytes 82 places are
  // sent, and text beyond them is dropped.
  int cut = kPrintedLineWidth + E.embedded_codes;
  if (cut > kLineBufferSize) cut = kLineBufferSize;
  for (int i = 0; i < cut; ++i) send(static_cast<uint8_t>(E.line[i]));
  send_line_end();
  ++E.page_lines;
  fill_line_buffer(kLineBufferSize);
}

int graphic() { return E.actual_mode == '4'; }

void output_field_text() {
  if (text_mode()) {
    for (int i = 0; E.field_text[i] != 0; ++i) put_in_line(E.field_text[i]);
    return;
  }
  // The two codes go out even around an empty text, which is what the codes-only commands and
  // blank forms leave to print.
  if (graphic()) send_code_direct(kCtlM);
  for (int i = 0; E.field_text[i] != 0; ++i) send(static_cast<uint8_t>(E.field_text[i]));
  if (graphic()) send_code_direct(kCtlL);
}

// A name argument up to its '*'. 0 when the file ends first (the copy ends
// there); a name longer than the buffer keeps its first characters.
int read_name(char* name) {
  int n = 0;
  for (;;) {
    int b = next_byte();
    if (b == kEnd) return 0;
    if (b == kNameEnd) break;
    // Reading goes on to the '*' even when the buffer is full, so that the rest of a long name is
    // not run as text: of 15 characters, 12 are kept and 3 passed over.
    if (n < kNameMax) name[n++] = static_cast<char>(b);
  }
  name[n] = 0;
  return 1;
}

// The line value's first byte, or 0 when the line has none.
uint8_t first_value_byte(int line) {
  const int form = g_return.active.form;
  if (form < 0 || form >= kFormCount || !g_return.active.lines) return 0;
  if (line > g_return.catalog[form].last_line) return 0;
  const uint8_t* value = g_return.active.lines[line].value;
  return value ? value[0] : 0;
}

int line_is_empty(int line) {
  const int form = g_return.active.form;
  if (form < 0 || form >= kFormCount || !g_return.active.lines) return 1;
  if (line > g_return.catalog[form].last_line) return 1;
  const LineRecord& record = g_return.active.lines[line];
  const uint8_t* value = record.value;
  if (!value) return 1;
  switch (record.kind & kKindCodeMask) {
    case kKindY:
    case kKindB:
      return value[0] == ' ';
    case kKindA: {
      int spaces = 0;
      for (int i = 0; i < record.width && value[i] != 0; ++i)
        if (value[i] == ' ') ++spaces;
      return spaces >= record.width;
    }
    case kKindI:
      return get_i16le(value) == 0;
    default:
      return get_i32le(value) == 0;
  }
}

const char* form_title() {
  if (E.form < 0 || E.form >= kFormCount || !g_return.catalog[E.form].title) return "";
  return g_return.catalog[E.form].title;
}

void page_start(uint8_t page_character) {
  E.page_character = page_character;
  E.embedded_codes = 0;
  E.line_position = 0;
  E.data_only_lines = 0;
  E.page_lines = 1;

  const PrintProgress progress{kProgressPage, E.page_character, form_title(), g_return_id.name,
                               g_print_job.output.to_file};
  const PrintQuestions& questions = job_questions();
  if (print_option_is(kOptPause, 'Y')) {
    // What the page before left buffered is on paper before the user is
    // asked to get ready.
    if (!flush_print_output()) check_output();
    questions.wait_for_paper(questions.context, progress, nullptr);
  }
  questions.show_progress(questions.context, progress);

  // Field codes of the page before may have made another form active.
  if (!E.blank_forms &&
      ((E.form == 1 && main_form_mode() == '2') || (E.print_class == 'N' && other_form_mode() == '2')))
    select_form(E.form);

  if (print_option_is(kOptSkipEmpty, 'Y') && !E.blank_forms && !is_main_form(E.form) &&
      page_is_empty())
    return;

  if (!print_option_is(kOptLaserExport, 'Y')) {
    for (const uint8_t* p = g_control_codes.init_bytes; *p; ++p) send(*p);
  }
  const int vertical = g_settings.printer.vertical_offset_value;
  if (E.current_section == kSectionDataOnly && vertical < 0)
    for (int i = 0; i < -vertical; ++i) send_line_end();

  const int voucher_page = E.form == kEstimatedTaxRow && page_character == '3';
  if ((is_hp_family(g_settings.printer.printer_kind) && E.actual_mode != '3' && E.actual_mode != '4') ||
      voucher_page) {
    send_code_direct(kCtlA);
    send_code_direct(kCtlK);
  }
}

void move_to_column(int n) {
  const int horizontal = g_settings.printer.horizontal_offset_value;
  int position;
  // Tested before the section, because mode '3' also reads section '2' and would otherwise take
  // that branch's offset.
  if (E.actual_mode == '3') {
    const int voucher_page = E.form == kEstimatedTaxRow && E.page_character == '3';
    // With no offset and no codes, column 10 is place 7, or place 9 on the voucher page.
    position = horizontal + E.embedded_codes + n - (voucher_page ? 1 : 3);
  } else if (E.current_section == kSectionDataOnly) {
    position = horizontal + E.embedded_codes + n - 1;
  } else if (E.current_section == kSectionDraft) {
    // Draft prints the whole form text, and the horizontal offset is not applied to it.
    position = E.embedded_codes + n - 1;
  } else {
    // Nothing is buffered here, so the column is reached from the left edge: column 1 is the bare
    // return, column 5 adds four spaces.
    send('\r');
    for (int i = 1; i < n; ++i) send(' ');
    return;
  }
  if (position < 0) position = 0;
  // At 199 the characters that follow are dropped until the position is set again.
  if (position > kLineBufferSize) position = kLineBufferSize;
  E.line_position = static_cast<int16_t>(position);
}

void line_end() {
  if (E.current_section == kSectionDraft) {
    flush_line();
  } else if (E.current_section == kSectionDataOnly) {
    // With an offset of 2 the first two lines of the page are thrown away, which moves the rest up
    // by two. The count below includes dropped lines, and page_start sets it back to 0.
    if (E.data_only_lines < g_settings.printer.vertical_offset_value) fill_line_buffer(kLineBufferSize);
    else flush_line();
    ++E.data_only_lines;
  } else {
    send_line_end();
    ++E.page_lines;
  }
  E.embedded_codes = 0;
  E.line_position = 0;
}

// When a test below returns, neither the code is sent nor the state changed, so the two stay in
// step.
void underline_command(int on) {
  if (E.blank_forms && !graphic()) return;
  if (!print_option_is(kOptUnderline, 'Y') && E.current_section != kSectionGraphic) return;
  buffered_send(on ? kCtlC : kCtlD);
  E.underline = static_cast<uint8_t>(on);
}

// Runs one command; the bytes of its arguments follow in the file.
void run_print_command(uint8_t command) {
  // Cleared so that a field prints as empty when blank forms leave it unformatted.
  E.field_text[0] = 0;
  int a = 0;
  int b = 0;
  int c = 0;
  char name[kNameMax + 1];
  // A finished case must return. Leaving the switch by break means the arguments ran out, and the
  // code after it ends the copy.
  switch (command) {
    case kCarriageReturn:
      // In text modes only the place goes back, so later characters replace those already in the
      // line.
      if (!text_mode()) send('\r');
      E.line_position = 0;
      return;
    case kLineEnd:
      line_end();
      return;
    case kSendSelf222:
    case kSendSelf224:
    case kSendSelf252:
    case kSendSelf253:
    case kSendSelf254:
      // Sent at once even in text modes, thus ahead of the line still in the buffer.
      send(command);
      return;
    case kColumn:
      if ((a = next_byte()) == kEnd) break;
      move_to_column(a);
      return;
    case kField:
    case kFieldAlt:
    case kFieldAlt2:
    case kFieldCodesOnly:
      if ((a = next_byte()) == kEnd) break;
      if (!E.blank_forms && command != kFieldCodesOnly) format_line_value(a, E.field_text);
      output_field_text();
      return;
    case kCheckBox:
    case kCheckBoxAlt:
    case kCheckBoxSilent:
      // All three bytes are read before any test, so that the next command starts at the right
      // place even when nothing prints. The second one is only passed over.
      if ((a = next_byte()) == kEnd || (b = next_byte()) == kEnd || (c = next_byte()) == kEnd) break;
      if (command == kCheckBoxSilent || E.blank_forms) return;
      if (first_value_byte(a) != c) return;
      if (text_mode()) {
        put_in_line('X');
      } else {
        if (graphic()) send_code_direct(kCtlM);
        send('X');
        if (graphic()) send_code_direct(kCtlL);
      }
      return;
    case kNamedField:
    case kNamedFieldAlt:
    case kNamedCodesOnly:
      if (!read_name(name)) break;
      if (!E.blank_forms) field_code_text(name, E.copy, E.field_text);
      // The field code is still run, since it may make another form active; only its text is left
      // out.
      if (command == kNamedCodesOnly) E.field_text[0] = 0;
      output_field_text();
      return;
    case kPageStart:
      if ((a = next_byte()) == kEnd) break;
      page_start(static_cast<uint8_t>(a));
      return;
    case kCodeL: buffered_send(kCtlL); return;
    case kCodeM: buffered_send(kCtlM); return;
    case kCodeI: buffered_send(kCtlI); return;
    case kCodeJ: buffered_send(kCtlJ); return;
    case kCodeE: buffered_send(kCtlE); return;
    case kCodeF: buffered_send(kCtlF); return;
    case kCodeG: buffered_send(kCtlG); return;
    case kCodeA: buffered_send(kCtlA); return;
    case kCodeB: buffered_send(kCtlB); return;
    case kUnderlineOn: underline_command(1); return;
    case kUnderlineOff: underline_command(0); return;
    case kPageEnd:
      // The last line is sent even when it is blank, and without the vertical offset's test.
      if (text_mode()) flush_line();
      if (print_option_is(kOptLaserExport, 'Y')) send_line_end();
      else send(kFormFeed);
      E.embedded_codes = 0;
      E.data_only_lines = 0;
      return;
    case kResetSequence: {
      static const int kReset[] = {kCtlA, kCtlM, kCtlD, kCtlF, kCtlJ, kCtlK};
      for (int k : kReset) buffered_send(k);
      return;
    }
    case kRepeat:
      if ((a = next_byte()) == kEnd || (b = next_byte()) == kEnd) break;
      // Runs n + 1 times: 0 prints one character and 255 prints 256.
      for (int i = 0; i <= b; ++i) output_char(underlined(static_cast<char>(a)));
      return;
    case kLaserForm:
      // The name is read in every mode, to keep the cursor in step, though only mode '3' uses it.
      if (!read_name(name)) break;
      // Only a bare base name: a print file cannot reach a file elsewhere.
      if (E.actual_mode == '3' && dos_is_base_name(name)) {
        // Room for 12 characters, ".HP" and the closing zero: 16 of the 20 bytes.
        char file_name[kNameMax + 8];
        copy_text(file_name, name, kNameMax);
        std::strcat(file_name, ".HP");
        include_laser_file(file_name);
      }
      return;
    case kHpCodeK:
      if (is_hp_family(g_settings.printer.printer_kind)) send_code_direct(kCtlK);
      return;
    default:
      return;
  }
  // The file ended inside the command's arguments.
  E.at = E.size;
}

int esc_pressed() { return job_questions().stop_requested(job_questions().context); }

// Opens the print file here, then on B:; its bytes into g_file_bytes.
// -1 when it is in neither place (path holds the last one tried).
int read_print_file(const char* name, char* path) {
  DosFile* file = open_program_file_at(name, "rb", path);
  if (!file) return -1;
  int size = dos_read(file, g_file_bytes, kPrintFileMax);
  dos_close(file);
  // A failed read gives 0, like an empty file: the copy then ends as done with nothing printed.
  // Only a file that was not opened gives -1.
  return size < 0 ? 0 : size;
}

}  // namespace

void reset_print_engine() {
  std::memset(&g_print_job.engine, 0, sizeof g_print_job.engine);
  E.copy = -1;
  fill_line_buffer(kLineBufferSize);
}

// The count must not be negative. After 80, place 80 and all places behind it are zero.
void fill_line_buffer(int count) {
  if (count > kLineBufferSize) count = kLineBufferSize;
  std::memset(E.line, ' ', static_cast<size_t>(count));
  E.line[count] = 0;
  if (count < kLineBufferSize) std::memset(E.line + count + 1, 0, static_cast<size_t>(kLineBufferSize - count));
}

void set_print_class(int form) {
  if (is_main_form(form)) E.print_class = 'X';
  else if (form >= 0 && form < kFormCount && g_return.catalog[form].print_code == 'Y') E.print_class = 'Y';
  else E.print_class = 'N';
}

int page_is_empty() {
  const int start = E.at;
  for (;;) {
    int x = next_byte();
    if (x == kEnd || x == kPageEnd) break;
    if (x == kSectionMark) {
      if (E.at < E.size && E.bytes[E.at] == kSectionMark) {
        // Left at the marker, so that the section change is read as one.
        --E.at;
        break;
      }
      continue;
    }
    // Only these three commands decide. Named fields and the other field and check box commands do
    // not keep a page from being skipped.
    if (x == kField || x == kFieldAlt || x == kCheckBox) {
      int line = next_byte();
      if (line == kEnd) break;
      if (!line_is_empty(line)) {
        E.at = start;
        return 0;
      }
    }
  }
  // Reaching the end of the file without data also counts as empty.
  return 1;
}

void include_laser_file(const char* name) {
  char path[kDosPathMax];
  DosFile* file = open_program_file_at(name, "rb", path);
  if (!file) {
    make_path(path, kLaserFormsDirectory, name, "");
    file = dos_open(path, "rb");
  }
  if (!file) {
    if (g_print_job.missing_laser_forms.count++ == 0)
      copy_text(g_print_job.missing_laser_forms.first, name, static_cast<int>(sizeof g_print_job.missing_laser_forms.first) - 1);
    tell_job(kMsgLaserNotInstalled);
    return;
  }
  uint8_t chunk[kLaserChunk];
  for (;;) {
    int n = dos_read(file, chunk, kLaserChunk);
    if (n <= 0) break;
    if (!send_bytes(chunk, n)) {
      check_output();
      break;
    }
  }
  dos_close(file);
}

int print_file_bytes(const uint8_t* bytes, int size) {
  // The bytes are not copied, so they must stay in place until the return. The current section is
  // not reset either: bytes before the first marker belong to the section left from the run
  // before.
  E.bytes = bytes;
  E.size = size < 0 ? 0 : size;
  E.at = 0;
  E.result = kPrintCopyDone;
  while (E.at < E.size && E.result == kPrintCopyDone) {
    // Tested at each turn, so that Esc also works while another section is being passed over.
    if (esc_pressed()) return E.result = kPrintCopyEsc;
    int x = next_byte();
    if (x == kSectionMark) {
      int y = next_byte();
      if (y == kEnd) {
        if (E.current_section == E.wanted_section) output_char('/');
        break;
      }
      if (y == kSectionMark) {
        int m = next_byte();
        if (m == kEnd) break;
        E.current_section = static_cast<char>(m);
        // The byte after the marker is handled in this same turn: in "//2A" the section becomes
        // '2' and x is 'A'.
        x = next_byte();
        if (x == kEnd) break;
      } else {
        // In "/5" the slash is printed here and '5' goes on as an ordinary byte.
        if (E.current_section == E.wanted_section) output_char('/');
        x = y;
      }
    }
    // Comes after the marker test, since markers must be seen in unwanted sections too.
    if (E.current_section != E.wanted_section) continue;
    if (x >= kFirstCommand) {
      run_print_command(static_cast<uint8_t>(x));
    } else if (x >= kFirstWordCode && x <= kWordEscape) {
      int code = x;
      // The escape's own byte is replaced by the one after it, which reaches the low word numbers
      // that would otherwise read as literals.
      if (x == kWordEscape && (code = next_byte()) == kEnd) break;
      const char* word = expand_word(code);
      for (int i = 0; word[i] != 0; ++i) output_char(word[i]);
    } else if (text_mode()) {
      put_in_line(underlined(static_cast<char>(x)));
    } else if (x != kCtrlZ) {
      // A Ctrl-Z is left out when sending directly, but it does not end the copy.
      send(static_cast<uint8_t>(underlined(static_cast<char>(x))));
    }
    check_output();
  }
  return E.result;
}

int print_form_copy(int copy_or_form) {
  fill_line_buffer(kPrintedLineWidth);
  E.blank_forms = print_option_is(kOptPrintChoice, '4');
  int form = copy_or_form;
  E.copy = -1;
  if (!E.blank_forms) {
    if (copy_or_form < 0 || copy_or_form > g_return.copies.last_copy) return kPrintCopyDone;
    form = g_return.copies.entries[copy_or_form].form;
    if (form < 1 || form >= kFormCount) return kPrintCopyDone;
    // A copy that cannot be brought in (its message shown) stops the job
    // rather than print another copy's values.
    if (!load_form(form)) {
      tell_job(kMsgProgramDisk);
      return kPrintCopyNoData;
    }
    if (!select_copy(form, copy_or_form)) return kPrintCopyNoData;
    select_form(form);
    E.copy = copy_or_form;
  }
  if (form < 0 || form >= kFormCount) return kPrintCopyDone;
  E.form = form;

  if (E.print_class == 'X') E.actual_mode = main_form_mode();
  else if (E.print_class == 'N' || form == kEstimatedTaxRow) E.actual_mode = other_form_mode();
  else E.actual_mode = '1';
  E.wanted_section = E.actual_mode == '3' ? kSectionDataOnly : E.actual_mode;

  char name[16];
  const char* base = form == kAttachmentRow ? "NY203ATT" : g_return.catalog[form].code;
  std::snprintf(name, sizeof name, "%s%.8s.P93", E.actual_mode == '4' ? "GX" : "", base ? base : "");

  char path[kDosPathMax];
  int size = read_print_file(name, path);
  if (size < 0) {
    tell_job(E.actual_mode == '3' ? kMsgLaserNotInstalled : kMsgNoPrintFile, path);
    return kPrintCopyNoFile;
  }
  return print_file_bytes(g_file_bytes, size);
}
