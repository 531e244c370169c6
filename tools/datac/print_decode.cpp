// Reading a compiled print file back: its bytes split into texts and
// commands the way the print engine reads them, and written out readably,
// each command named, for checking the compiled files.
#include <cstdio>

#include "datac/datac.h"
#include "platform/screen_words.h"
#include "print/print_file_format.h"

namespace {

using namespace print_file;

// Argument bytes after a command; -1 for a name ended by '*'.
int argument_count(int command) {
  // A wrong count here would make the decoder read argument bytes as text or commands and misread
  // what follows. print_source.cpp writes a check box as its line, a spare byte and the mark,
  // hence 3.
  switch (command) {
    case kColumn: case kField: case kFieldAlt: case kFieldCodesOnly: case kFieldAlt2: case kPageStart:
      return 1;
    case kRepeat:
      return 2;
    case kCheckBox: case kCheckBoxSilent: case kCheckBoxAlt:
      return 3;
    case kNamedField: case kNamedCodesOnly: case kNamedFieldAlt: case kLaserForm:
      return -1;
    default:
      return 0;
  }
}

// Codes without a name of their own fall to "send", which describe_print_file turns into the
// byte's number.
const char* command_name(int command) {
  switch (command) {
    case kCarriageReturn: return "cr";
    case kLineEnd: return "end";
    case kColumn: return "col";
    case kField: return "value";
    case kFieldAlt: return "value243";
    case kFieldCodesOnly: return "codes-only";
    case kFieldAlt2: return "value247";
    case kCheckBox: return "check";
    case kCheckBoxSilent: return "check-silent";
    case kCheckBoxAlt: return "check251";
    case kNamedField: return "code";
    case kNamedCodesOnly: return "code-codes-only";
    case kNamedFieldAlt: return "code249";
    case kPageStart: return "page";
    case kCodeL: return "L";
    case kCodeM: return "M";
    case kCodeI: return "I";
    case kCodeJ: return "J";
    case kCodeE: return "E";
    case kCodeF: return "F";
    case kCodeG: return "G";
    case kCodeA: return "A";
    case kCodeB: return "B";
    case kUnderlineOn: return "underline";
    case kUnderlineOff: return "underline-off";
    case kPageEnd: return "page-end";
    case kResetSequence: return "reset";
    case kRepeat: return "repeat";
    case kLaserForm: return "laser";
    case kHpCodeK: return "K";
    case kNothing: return "nothing";
    default: return "send";
  }
}

std::string printable(char c) {
  // Unsigned, because a plain char may be signed and bytes from 0x80 up would then compare as
  // negative. Byte 0x0A comes out as the four characters \x0A.
  uint8_t b = static_cast<uint8_t>(c);
  if (b >= 0x20 && b < 0x7F) return std::string(1, c);
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", b);
  return hex;
}

}  // namespace

// Returns 1 on success. On 0, why names the break and steps keeps what was decoded before it.
int decode_print_file(const std::string& bytes, std::vector<PrintStep>* steps, std::string* why) {
  steps->clear();
  char section = 0;
  const size_t n = bytes.size();
  auto byte_at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  auto add_text = [&](const std::string& text) {
    // Neighbouring characters and dictionary words gather in one text step; a command or a change
    // of section starts another. This relies on a new PrintStep having command -1, the mark of a
    // text step.
    if (steps->empty() || steps->back().command != -1 || steps->back().section != section) {
      PrintStep step;
      step.section = section;
      steps->push_back(step);
    }
    steps->back().text += text;
  };
  for (size_t i = 0; i < n;) {
    uint8_t x = byte_at(i++);
    if (x == kSectionMark) {
      if (i >= n) {
        add_text("/");
        break;
      }
      // For "//1" at offset 0, i is 1 here, the section becomes '1' from offset 2, and reading
      // goes on at 3. The marker adds no step itself, so a section without content leaves no
      // trace.
      if (byte_at(i) == kSectionMark) {
        if (i + 1 >= n) {
          *why = "the file ends inside a section marker";
          return 0;
        }
        section = static_cast<char>(bytes[i + 1]);
        i += 2;
        continue;
      }
      add_text("/");
      continue;  // the byte after the slash is read as usual
    }
    if (x >= kFirstCommand) {
      PrintStep step;
      step.section = section;
      step.command = x;
      int count = argument_count(x);
      // Arguments are taken raw, so a slash or a high byte among them starts neither a marker nor
      // a command.
      if (count < 0) {
        while (i < n && byte_at(i) != kNameEnd) {
          // Tested before appending, so a name of exactly kNameMax characters still passes.
          if (static_cast<int>(step.name.size()) >= kNameMax) {
            *why = "a name argument longer than " + std::to_string(kNameMax) + " characters";
            return 0;
          }
          step.name += bytes[i++];
        }
        if (i >= n) {
          *why = "the file ends inside a name argument";
          return 0;
        }
        // Steps over the closing mark, which is not kept in the name.
        ++i;
      } else {
        // Checked before any argument is read; a count of 0 always passes.
        if (i + static_cast<size_t>(count) > n) {
          *why = "the file ends inside a command's arguments";
          return 0;
        }
        for (int k = 0; k < count; ++k) step.args[k] = byte_at(i++);
      }
      steps->push_back(step);
      continue;
    }
    if (x >= kFirstWordCode && x <= kWordEscape) {
      int code = x;
      // The escape byte itself prints nothing: the byte after it is the code to look up, whatever
      // its value.
      if (x == kWordEscape) {
        if (i >= n) {
          *why = "the file ends inside a word";
          return 0;
        }
        code = byte_at(i++);
      }
      const char* word = dictionary_word(code);
      // A code without a dictionary entry stands for its own character.
      add_text(word[0] ? std::string(word) : std::string(1, static_cast<char>(code)));
      continue;
    }
    add_text(std::string(1, static_cast<char>(x)));
  }
  return 1;
}

std::string describe_print_file(const std::vector<PrintStep>& steps) {
  std::string out;
  // Matches the decoder's starting section, so steps ahead of the first marker get no heading.
  char section = 0;
  int at_line_start = 1;
  char text[96];
  for (const PrintStep& step : steps) {
    if (step.section != section) {
      if (!at_line_start) out += "\n";
      section = step.section;
      out += std::string("== section ") + section + " ==\n";
      at_line_start = 1;
    }
    if (step.command < 0) {
      // Control bytes are escaped, so a newline inside a text cannot break the listing's line.
      for (char c : step.text) out += printable(c);
      at_line_start = 0;
      continue;
    }
    const char* name = command_name(step.command);
    switch (step.command) {
      case kColumn: case kField: case kFieldAlt: case kFieldCodesOnly: case kFieldAlt2:
        std::snprintf(text, sizeof text, "{%s %d}", name, step.args[0]);
        break;
      case kPageStart:
        std::snprintf(text, sizeof text, "{page %s}", printable(static_cast<char>(step.args[0])).c_str());
        break;
      case kCheckBox: case kCheckBoxSilent: case kCheckBoxAlt:
        // The middle argument is left out; the last is the mark's character.
        std::snprintf(text, sizeof text, "{%s %d %s}", name, step.args[0],
                      printable(static_cast<char>(step.args[2])).c_str());
        break;
      case kRepeat:
        // The count byte is shown plus one: a stored 9 reads as x10.
        std::snprintf(text, sizeof text, "{repeat %s x%d}", printable(static_cast<char>(step.args[0])).c_str(),
                      step.args[1] + 1);
        break;
      case kNamedField: case kNamedCodesOnly: case kNamedFieldAlt: case kLaserForm:
        std::snprintf(text, sizeof text, "{%s %s}", name, step.name.c_str());
        break;
      default:
        // Only "send" among the names reaching this branch begins with "se"; another such name
        // would be shown as a bare number.
        if (name[0] == 's' && name[1] == 'e')
          std::snprintf(text, sizeof text, "{send %d}", step.command);
        else
          std::snprintf(text, sizeof text, "{%s}", name);
        break;
    }
    out += text;
    at_line_start = 0;
    // Breaking only here keeps one printed line to one line of the listing.
    if (step.command == kLineEnd || step.command == kPageEnd || step.command == kPageStart) {
      out += "\n";
      at_line_start = 1;
    }
  }
  if (!at_line_start) out += "\n";
  return out;
}

std::string describe_laser_file(const std::string& bytes) {
  // Each escape sequence on a line of its own, "Esc" for the escape byte;
  // the text between them as it stands.
  std::string out;
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    // Lower-case letters do not end a sequence, so "*c90a3b0P" after the escape byte stays whole
    // on one line.
    if (bytes[i] == '\x1B') {
      if (!out.empty() && out.back() != '\n') out += '\n';
      out += "Esc";
      size_t j = i + 1;
      // The parameterized character and group character, then values with
      // their letters, up to the upper-case letter that ends the command.
      if (j < n) out += bytes[j++];
      while (j < n && !(bytes[j] >= 'A' && bytes[j] <= 'Z') && bytes[j] != '\x1B') out += bytes[j++];
      // A sequence cut short by another escape byte or the end of the file has no closing letter
      // to add.
      if (j < n && bytes[j] != '\x1B') out += bytes[j++];
      out += "\n";
      i = j;
      continue;
    }
    // A newline byte in the text is escaped too.
    out += printable(bytes[i++]);
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}
