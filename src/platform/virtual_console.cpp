// The scripted console driver behind zi93-script and the scenario tests.
//
// Dump format: a header "--- dump N beeps B cursor R,C on|off ---", then 25
// lines of exactly 80 characters (code page 437 as UTF-8, NUL as a space),
// then with attributes 25 lines of 160 hex digits. When the program waits for
// a key and none is left, the screen is dumped and "--- end waiting ---" ends
// the output (exit 0); when the program ends, "--- end exit S ---".
#include "platform/virtual_console.h"

#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/cp437.h"

namespace {

// Only kTokenKey entries are handed to the program; the other kinds are carried out on the way to
// the next key and leave key at 0.
enum TokenKind : uint8_t { kTokenKey, kTokenDump, kTokenCaps, kTokenNum };

struct Token {
  TokenKind kind;
  KeyCode key;
};

// Fixes the size of the static token array; a script that needs more is refused while parsing,
// before the driver is installed.
constexpr int kMaxTokens = 200000;

struct VirtualConsole {
  Token* tokens;       // the script, in order
  int count;
  // Stays between 0 and count and only moves forward, so each token is used once.
  int next;            // next token to take
  int dumps;           // dumps written so far
  int beeps;           // bells rung since the start
  uint16_t shift;      // kShiftCaps / kShiftNum
  int show_attrs;
  FILE* out;
};
VirtualConsole g_virtual;

struct NamedKey {
  const char* name;
  KeyCode key;
};

// Names match exactly, upper and lower case included. lt and hash are there because a bare < opens
// a token and a # at the start of a line makes the whole line a comment.
const NamedKey kNamedKeys[] = {
    {"Enter", kKeyEnter}, {"Esc", kKeyEsc},     {"Tab", kKeyTab},     {"S-Tab", kKeyShiftTab},
    {"BS", kKeyBackspace}, {"Up", kKeyUp},      {"Down", kKeyDown},   {"Left", kKeyLeft},
    {"Right", kKeyRight}, {"Home", kKeyHome},   {"End", kKeyEnd},     {"PgUp", kKeyPgUp},
    {"PgDn", kKeyPgDn},   {"Ins", kKeyIns},     {"Del", kKeyDel},     {"C-End", kKeyCtrlEnd},
    {"F1", kKeyF1},       {"F2", kKeyF2},       {"F3", kKeyF3},       {"F4", kKeyF4},
    {"F5", kKeyF5},       {"F6", kKeyF6},       {"F7", kKeyF7},       {"F8", kKeyF8},
    {"F9", kKeyF9},       {"F10", kKeyF10},     {"F11", kKeyF11},     {"F12", kKeyF12},
    {"lt", '<'},          {"hash", '#'},
};

// Appends at count and returns 0 once the array is full, leaving the script as it was.
int push_token(TokenKind kind, KeyCode key) {
  if (g_virtual.count >= kMaxTokens) return 0;
  g_virtual.tokens[g_virtual.count++] = Token{kind, key};
  return 1;
}

// One "<...>" token; name is its text between the brackets.
int parse_named(const char* name, int length, char* error, int error_size) {
  char text[16];
  // The buffer holds 15 characters and the terminator, so an empty or longer name is refused
  // before the copy. The name is not terminated in the script, hence the length given to the
  // message.
  if (length <= 0 || length >= static_cast<int>(sizeof text)) {
    std::snprintf(error, static_cast<size_t>(error_size), "unknown key token <%.*s>", length, name);
    return 0;
  }
  std::memcpy(text, name, static_cast<size_t>(length));
  text[length] = '\0';
  if (std::strcmp(text, "dump") == 0) return push_token(kTokenDump, 0);
  if (std::strcmp(text, "Caps") == 0) return push_token(kTokenCaps, 0);
  if (std::strcmp(text, "Num") == 0) return push_token(kTokenNum, 0);
  for (const NamedKey& k : kNamedKeys)
    if (std::strcmp(text, k.name) == 0) return push_token(kTokenKey, k.key);
  // Alt keys are written A- and one character: A-5 goes to alt_digit_key, and A-- is Alt with the
  // minus. A key of 0 means no such combination and falls through to the error.
  if (length == 3 && text[0] == 'A' && text[1] == '-') {
    char c = text[2];
    KeyCode key = 0;
    if (c == '-') key = kKeyAltMinus;
    else if (c == '=') key = kKeyAltEquals;
    else if (c >= '0' && c <= '9') key = alt_digit_key(c);
    else key = alt_letter_key(c);
    if (key != 0) return push_token(kTokenKey, key);
  }
  std::snprintf(error, static_cast<size_t>(error_size), "unknown key token <%s>", text);
  return 0;
}

// Turns the script into tokens line by line. Line ends produce no key, so a script may be broken
// anywhere outside a token; Enter has to be written as <Enter>. Returns 0 at the first error.
int parse_script(const char* script, char* error, int error_size) {
  const char* p = script;
  while (*p) {
    const char* line_end = std::strchr(p, '\n');
    const char* end = line_end ? line_end : p + std::strlen(p);
    if (*p != '#') {
      const char* q = p;
      while (q < end) {
        if (*q == '\r' && q + 1 == end) break;  // a CRLF line end is no key
        if (*q == '<') {
          // The search stops at the line's end, so a token cannot span lines. For <F1> the closing
          // bracket is 3 bytes after the opening one, which gives a name of 3 - 1 = 2 characters.
          const char* close = static_cast<const char*>(std::memchr(q + 1, '>', static_cast<size_t>(end - q - 1)));
          if (!close) {
            std::snprintf(error, static_cast<size_t>(error_size), "unclosed key token");
            return 0;
          }
          if (!parse_named(q + 1, static_cast<int>(close - q - 1), error, error_size)) return 0;
          q = close + 1;
          continue;
        }
        // Printable text: UTF-8 becomes the code page 437 character.
        uint8_t ch = static_cast<uint8_t>(*q);
        int used = 1;
        if (ch >= 0x80) {
          // One character may take several bytes but becomes one key, so q must advance by the
          // bytes used.
          used = utf8_to_cp437(q, static_cast<int>(end - q), &ch);
          if (used <= 0) {
            std::snprintf(error, static_cast<size_t>(error_size), "character without a PC form");
            return 0;
          }
        }
        if (!push_token(kTokenKey, ch)) {
          std::snprintf(error, static_cast<size_t>(error_size), "script too long");
          return 0;
        }
        q += used;
      }
    }
    if (!line_end) break;
    p = line_end + 1;
  }
  return 1;
}

// Takes the dumps and lock toggles that stand before the next key.
void run_pending_actions() {
  // Stops at a key or at the script's end, so dumps after the last key are still written.
  while (g_virtual.next < g_virtual.count && g_virtual.tokens[g_virtual.next].kind != kTokenKey) {
    const Token& t = g_virtual.tokens[g_virtual.next++];
    if (t.kind == kTokenDump) dump_virtual_screen();
    else if (t.kind == kTokenCaps) g_virtual.shift ^= kShiftCaps;
    else if (t.kind == kTokenNum) g_virtual.shift ^= kShiftNum;
  }
}

// The closing dump comes on top of any the script asked for and takes the next number.
[[noreturn]] void end_waiting() {
  dump_virtual_screen();
  std::fputs("--- end waiting ---\n", g_virtual.out);
  std::fflush(g_virtual.out);
  std::exit(0);
}

// Nothing to draw: a dump reads g_screen directly.
void virtual_present() {}

// Either a key is ready or the process ends here, so the caller never sees 0. Dumps are written at
// this first look for a key, not when the key is taken.
int virtual_key_waiting() {
  run_pending_actions();
  if (g_virtual.next >= g_virtual.count) end_waiting();
  return 1;
}

// The call leaves next on a key token. With <dump>a it writes the dump and moves next from 0 to 1;
// then the a is returned and next becomes 2.
KeyCode virtual_read_key() {
  virtual_key_waiting();
  return g_virtual.tokens[g_virtual.next++].key;
}

uint16_t virtual_shift_state() { return g_virtual.shift; }
// Bits other than the two locks are dropped, so they never show up in virtual_shift_state.
void virtual_set_shift_state(uint16_t state) { g_virtual.shift = state & (kShiftCaps | kShiftNum); }
void virtual_bell() { ++g_virtual.beeps; }
void virtual_suspend() {}
void virtual_resume() {}

// The dump comes first, so the output ends with the screen as the program left it, followed by its
// exit status.
[[noreturn]] void virtual_end(int status) {
  dump_virtual_screen();
  std::fprintf(g_virtual.out, "--- end exit %d ---\n", status);
  std::fflush(g_virtual.out);
  write_console_end_note();
  std::exit(status);
}

}  // namespace

// Positions count from 1 in the header: a cursor at row 0, column 0 is printed as 1,1.
void dump_virtual_screen() {
  FILE* out = g_virtual.out;
  ++g_virtual.dumps;
  int visible = g_screen.cursor_start != kCursorHidden;
  std::fprintf(out, "--- dump %d beeps %d cursor %d,%d %s ---\n", g_virtual.dumps, g_virtual.beeps,
               g_screen.cursor_row + 1, g_screen.cursor_col + 1, visible ? "on" : "off");
  for (const auto& row : g_screen.cells) {
    for (const Cell& cell : row) std::fputs(cp437_to_utf8(cell.ch), out);
    std::fputc('\n', out);
  }
  if (g_virtual.show_attrs) {
    for (const auto& row : g_screen.cells) {
      // Two digits for each cell keep the columns aligned: attribute 7 is written as 07.
      for (const Cell& cell : row) std::fprintf(out, "%02X", cell.attr);
      std::fputc('\n', out);
    }
  }
  std::fflush(out);
}

// On a script error it returns 0 and leaves g_console_driver untouched. The stream must stay open
// as long as the driver is in use, since every dump writes to it.
int install_virtual_console(const char* script, int show_attrs, FILE* out, char* error,
                            int error_size) {
  // Static because g_virtual keeps pointing at the array after this function returns.
  static Token tokens[kMaxTokens];
  // Must come before parsing: push_token writes through tokens and counts up from 0.
  g_virtual = VirtualConsole{tokens, 0, 0, 0, 0, 0, show_attrs, out};
  if (!parse_script(script, error, error_size)) return 0;
  g_console_driver = ConsoleDriver{virtual_present,      virtual_key_waiting, virtual_read_key,
                                   virtual_shift_state,  virtual_set_shift_state, virtual_bell,
                                   virtual_suspend,      virtual_resume,      virtual_end};
  return 1;
}
