// The terminal console driver. ncursesw keeps the window and sends only the
// cells that changed; input bytes are read from the terminal directly and
// decoded by key_decoder, so that the escape delay and the PC key codes are
// ours and not the terminal database's.
#include "platform/terminal_console.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <linux/keyboard.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace {

// How long the rest of an escape sequence may take to arrive. Shorter
// splits sequences sent over slow links into Esc and junk.
constexpr int kEscapeDelayMs = 40;
// How long key_waiting waits for a key: short enough for the clock loop,
// long enough that waiting for a key does not spin.
constexpr int kKeyPollMs = 25;

constexpr int kInputSize = 64;
constexpr int kKeyQueueSize = 32;

struct TerminalState {
  int active;          // curses owns the terminal
  int suspended;       // handed to a child program
  int fd;              // the terminal, for input, ioctls and the restore
  FILE* out;           // curses output
  FILE* in;            // curses input (only its modes are used)
  SCREEN* screen;
  struct termios saved_modes;  // as found; put back on every exit
  int have_saved_modes;

  int xterm;           // Alt is switched to an ESC prefix by a private mode
  int linux_console;   // the lock-key ioctls work on fd
  int saved_meta;      // Linux console meta mode as found
  int meta_changed;
  uint16_t remembered_shift;  // lock state where it cannot be read

  int has_colors;
  int colors16;
  short pairs[16][8];  // colour pair per (foreground, background); 0 = none yet
  int next_pair;
  int cursor_visible;  // as last set; -1 = unknown

  int too_small;       // the size notice is shown instead of the screen
  int repaint;         // everything must be drawn again
  ConsoleScreen shown; // the screen as last drawn

  wchar_t glyph[256];  // what each code page 437 byte is drawn as
  char fallback[256];  // the same for terminals without the Unicode glyph

  uint8_t input[kInputSize];
  int input_count;
  KeyCode keys[kKeyQueueSize];
  int key_head;
  int key_count;

  int wake_pipe[2];     // SIGWINCH -> a byte, so poll wakes up
  char restore_text[256];  // escape strings that undo curses, for signals
  int restore_length;
};

TerminalState g_term = {};

// ---------------------------------------------------------------------------
// Glyphs

// A plain-ASCII stand-in for each glyph, for a terminal or locale that
// cannot show it: lines and corners of the boxes, shades, arrows.
char ascii_fallback(uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  if (ch == 0xB3 || ch == 0xBA) return '|';
  if (ch == 0xC4) return '-';
  if (ch == 0xCD) return '=';
  if ((ch >= 0xB4 && ch <= 0xDA && ch != 0xB3 && ch != 0xBA)) return '+';
  if ((ch >= 0xB0 && ch <= 0xB2) || (ch >= 0xDB && ch <= 0xDF)) return '#';
  switch (ch) {
    case 0x10: case 0x1A: return '>';
    case 0x11: case 0x1B: return '<';
    case 0x18: case 0x1E: return '^';
    case 0x19: case 0x1F: return 'v';
    case 0x07: case 0xF9: case 0xFA: case 0xFE: return '*';
    case 0xF8: return 'o';
    default: return ch == 0 || ch == 0xFF ? ' ' : '?';
  }
}

wchar_t decode_glyph(const char* utf8) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xE0) == 0xC0) return static_cast<wchar_t>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
  return static_cast<wchar_t>(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
}

void build_glyphs() {
  for (int ch = 0; ch < 256; ++ch) {
    uint8_t byte = static_cast<uint8_t>(ch);
    g_term.fallback[ch] = ascii_fallback(byte);
    wchar_t w = decode_glyph(cp437_to_utf8(byte));
    // A glyph the locale cannot show, or one that would take two columns,
    // would shift every cell after it.
    g_term.glyph[ch] = wcwidth(w) == 1 ? w : static_cast<wchar_t>(g_term.fallback[ch]);
  }
}

// ---------------------------------------------------------------------------
// Restoring the terminal

void append_restore_text(const char* text) {
  int length = static_cast<int>(std::strlen(text));
  if (g_term.restore_length + length > static_cast<int>(sizeof g_term.restore_text)) return;
  std::memcpy(g_term.restore_text + g_term.restore_length, text, length);
  g_term.restore_length += length;
}

void append_restore(const char* capability) {
  char* text = tigetstr(capability);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  append_restore_text(text);
}

void restore_meta_mode() {
  if (g_term.meta_changed) {
    ioctl(g_term.fd, KDSKBMETA, static_cast<unsigned long>(g_term.saved_meta));
  }
}

void take_meta_mode() {
  // Alt must arrive as an ESC prefix: with the meta bit set instead, Alt
  // letters would look like broken UTF-8.
  if (g_term.meta_changed) ioctl(g_term.fd, KDSKBMETA, static_cast<unsigned long>(K_ESCPREFIX));
}

// xterm may send Alt as the eighth bit, which reads as a Latin-1 letter;
// its meta-sends-escape mode is saved, set while the program runs, and put
// back as it was.
constexpr char kXtermAltEnter[] = "\033[?1036s\033[?1036h";
constexpr char kXtermAltLeave[] = "\033[?1036r";

void set_xterm_alt_mode(int enter) {
  if (!g_term.xterm) return;
  std::fputs(enter ? kXtermAltEnter : kXtermAltLeave, g_term.out);
  std::fflush(g_term.out);
}

// Async-signal-safe: put the modes back and undo the alternate screen,
// hidden cursor and colours with the strings taken from the terminfo entry.
void restore_terminal_from_signal() {
  if (!g_term.active) return;
  if (!g_term.suspended && g_term.restore_length > 0) {
    ssize_t ignored = write(g_term.fd, g_term.restore_text, g_term.restore_length);
    (void)ignored;
  }
  if (g_term.have_saved_modes) tcsetattr(g_term.fd, TCSANOW, &g_term.saved_modes);
  restore_meta_mode();
  g_term.active = 0;
}

void on_fatal_signal(int sig) {
  restore_terminal_from_signal();
  signal(sig, SIG_DFL);
  raise(sig);
}

void on_window_change(int) {
  int saved_errno = errno;
  char byte = 1;
  ssize_t ignored = write(g_term.wake_pipe[1], &byte, 1);
  (void)ignored;
  errno = saved_errno;
}

// Leaves curses in the orderly way; the terminal is as it was found.
void leave_curses() {
  if (!g_term.active) return;
  if (!g_term.suspended) {
    curs_set(1);
    endwin();
  }
  if (g_term.have_saved_modes) tcsetattr(g_term.fd, TCSANOW, &g_term.saved_modes);
  set_xterm_alt_mode(0);
  restore_meta_mode();
  g_term.active = 0;
}

// For an exit that bypasses the driver's end.
void restore_at_exit() { leave_curses(); }

void install_signal_handlers() {
  struct sigaction action = {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_fatal_signal;
  const int fatal[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
  for (int sig : fatal) {
    // A signal the parent chose to ignore (nohup) stays ignored.
    struct sigaction previous = {};
    if (sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(sig, &action, nullptr);
  }

  struct sigaction winch = {};
  sigemptyset(&winch.sa_mask);
  winch.sa_handler = on_window_change;
  winch.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &winch, nullptr);
}

// The terminal went away (hang-up, or the device failed): there is nobody
// to show anything to, so end as a hang-up does.
[[noreturn]] void terminal_lost() {
  restore_terminal_from_signal();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(8);
}

// ---------------------------------------------------------------------------
// Drawing

int ansi_color(int pc) { return ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2); }

// The curses attributes and colour pair of a PC attribute byte.
void curses_attribute(uint8_t attr, attr_t* attrs, short* pair) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x07;
  *attrs = (attr & 0x80) ? A_BLINK : A_NORMAL;
  *pair = 0;
  if (!g_term.has_colors) {
    // Monochrome: a light background is reverse video.
    if (bg != 0) *attrs |= A_REVERSE;
    if (fg & 8) *attrs |= A_BOLD;
    return;
  }
  int fg_index = g_term.colors16 ? fg : (fg & 7);
  if (!g_term.colors16 && (fg & 8)) *attrs |= A_BOLD;
  short& slot = g_term.pairs[fg_index][bg];
  if (slot == 0 && g_term.next_pair < COLOR_PAIRS) {
    int fg_color = ansi_color(fg & 7) + ((g_term.colors16 && (fg & 8)) ? 8 : 0);
    if (init_pair(static_cast<short>(g_term.next_pair), static_cast<short>(fg_color),
                  static_cast<short>(ansi_color(bg))) == OK) {
      slot = static_cast<short>(g_term.next_pair++);
    }
  }
  *pair = slot;
}

void draw_cell(int row, int col, Cell cell) {
  attr_t attrs;
  short pair;
  curses_attribute(cell.attr, &attrs, &pair);
  wchar_t text[2] = {g_term.glyph[cell.ch], L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  // The bottom-right cell reports an error because the cursor cannot move
  // past it; the cell is written all the same.
  mvwadd_wch(stdscr, row, col, &cc);
}

int cells_equal(Cell a, Cell b) { return a.ch == b.ch && a.attr == b.attr; }

void show_size_notice() {
  erase();
  attrset(A_NORMAL);
  char text[320];
  std::snprintf(text, sizeof text,
                "ZI93 needs a terminal of at least 80 x 25 characters; this one is %d x %d. "
                "Please make it larger, or open one of 80 x 25 (xterm -geometry 80x25; "
                "in tmux, tmux set status off frees the status line's row).",
                COLS, LINES);
  // Broken at spaces where a word fits, so that it reads in a narrow window.
  int length = static_cast<int>(std::strlen(text));
  int width = COLS > 0 ? COLS : 1;
  for (int row = 0, at = 0; at < length && row < LINES; ++row) {
    int take = length - at;
    if (take > width) {
      take = width;
      while (take > 0 && text[at + take] != ' ') --take;
      if (take == 0) take = width;
    }
    mvaddnstr(row, 0, text + at, take);
    at += take;
    while (at < length && text[at] == ' ') ++at;
  }
  if (g_term.cursor_visible != 0) {
    curs_set(0);
    g_term.cursor_visible = 0;
  }
  refresh();
}

void handle_resize() {
  char drain[64];
  while (read(g_term.wake_pipe[0], drain, sizeof drain) > 0) {
  }
  struct winsize size = {};
  if (ioctl(g_term.fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  g_term.repaint = 1;
}

void terminal_present() {
  if (!g_term.active || g_term.suspended) return;
  if (LINES < kScreenRows || COLS < kScreenCols) {
    if (!g_term.too_small || g_term.repaint) show_size_notice();
    g_term.too_small = 1;
    g_term.repaint = 0;
    return;
  }
  if (g_term.too_small) {
    g_term.too_small = 0;
    g_term.repaint = 1;
  }
  int all = g_term.repaint;
  if (all) {
    // A larger terminal keeps its extra area blank.
    erase();
    clearok(curscr, TRUE);
  }
  int changed = all;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      Cell cell = g_screen.cells[row][col];
      if (all || !cells_equal(cell, g_term.shown.cells[row][col])) {
        draw_cell(row, col, cell);
        g_term.shown.cells[row][col] = cell;
        changed = 1;
      }
    }
  }
  int visible = (g_screen.cursor_start & kCursorHidden) == 0;
  int row = g_screen.cursor_row < 0 ? 0 : g_screen.cursor_row > 24 ? 24 : g_screen.cursor_row;
  int col = g_screen.cursor_col < 0 ? 0 : g_screen.cursor_col > 79 ? 79 : g_screen.cursor_col;
  if (visible != g_term.cursor_visible) {
    curs_set(visible ? 1 : 0);
    g_term.cursor_visible = visible;
    changed = 1;
  }
  if (row != g_term.shown.cursor_row || col != g_term.shown.cursor_col) changed = 1;
  g_term.shown.cursor_row = row;
  g_term.shown.cursor_col = col;
  g_term.repaint = 0;
  if (!changed) return;
  wmove(stdscr, row, col);
  wrefresh(stdscr);
}

// ---------------------------------------------------------------------------
// Keys

void push_key(KeyCode key) {
  if (g_term.key_count == kKeyQueueSize) return;  // typed far ahead: dropped
  g_term.keys[(g_term.key_head + g_term.key_count) % kKeyQueueSize] = key;
  ++g_term.key_count;
}

KeyCode pop_key() {
  KeyCode key = g_term.keys[g_term.key_head];
  g_term.key_head = (g_term.key_head + 1) % kKeyQueueSize;
  --g_term.key_count;
  return key;
}

// The Linux console sends the same bytes for End and Ctrl-End, Tab and
// Shift-Tab; the modifiers held right now tell them apart.
int linux_console_modifiers() {
  char arg = 6;
  if (ioctl(g_term.fd, TIOCLINUX, &arg) != 0) return 0;
  int modifiers = 0;
  if (arg & (1 << KG_SHIFT)) modifiers |= kModShift;
  if (arg & (1 << KG_CTRL)) modifiers |= kModCtrl;
  if (arg & (1 << KG_ALT)) modifiers |= kModAlt;
  return modifiers;
}

// Decodes what is buffered; returns 1 when the bytes left start an
// unfinished sequence.
int decode_pending(int no_more_input) {
  while (g_term.input_count > 0 && g_term.key_count < kKeyQueueSize) {
    DecodedKey decoded = decode_key(g_term.input, g_term.input_count, no_more_input);
    if (decoded.status == DecodeStatus::kNeedMore) return 1;
    if (decoded.status == DecodeStatus::kKey) {
      KeyCode key = decoded.key;
      if (g_term.linux_console && decoded.base != KeyBase::kNone && decoded.modifiers == 0) {
        int modifiers = linux_console_modifiers();
        if (modifiers) key = modified_key(decoded.base, modifiers);
      }
      push_key(key);
    }
    int used = decoded.used > 0 ? decoded.used : 1;
    std::memmove(g_term.input, g_term.input + used, g_term.input_count - used);
    g_term.input_count -= used;
  }
  return 0;
}

// Reads what the terminal has; 0 when nothing could be read.
int read_input() {
  int room = kInputSize - g_term.input_count;
  if (room <= 0) return 0;
  ssize_t n = read(g_term.fd, g_term.input + g_term.input_count, room);
  if (n == 0) terminal_lost();
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return 0;
    terminal_lost();
  }
  g_term.input_count += static_cast<int>(n);
  return 1;
}

// Waits up to timeout_ms (-1: until something happens) for input or a
// resize, and decodes whatever came, waiting out the escape delay.
void pump_input(int timeout_ms) {
  struct pollfd fds[2] = {{g_term.fd, POLLIN, 0}, {g_term.wake_pipe[0], POLLIN, 0}};
  int n = poll(fds, 2, timeout_ms);
  if (n < 0) {
    if (errno != EINTR) terminal_lost();
    return;
  }
  if (fds[1].revents & POLLIN) handle_resize();
  if (fds[0].revents & POLLIN) {
    read_input();
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    terminal_lost();
  }
  while (decode_pending(0)) {
    struct pollfd more = {g_term.fd, POLLIN, 0};
    int ready = poll(&more, 1, kEscapeDelayMs);
    if (ready > 0 && (more.revents & POLLIN)) {
      read_input();
    } else if (ready < 0 && errno == EINTR) {
      continue;
    } else {
      decode_pending(1);
      break;
    }
  }
  // Keys typed at the size notice went to a screen nobody could see.
  if (g_term.too_small) g_term.key_count = 0;
}

int terminal_key_waiting() {
  if (!g_term.active) return 0;
  terminal_present();
  if (g_term.key_count == 0) {
    pump_input(kKeyPollMs);
    terminal_present();
  }
  return g_term.key_count > 0;
}

int terminal_key_pressed() {
  if (!g_term.active) return 0;
  if (g_term.key_count == 0) pump_input(0);
  return g_term.key_count > 0;
}

KeyCode terminal_read_key() {
  if (!g_term.active) return kKeyEsc;
  terminal_present();
  while (g_term.key_count == 0) {
    pump_input(-1);
    terminal_present();
  }
  return pop_key();
}

// ---------------------------------------------------------------------------
// Lock keys, bell, child programs, end

uint16_t terminal_shift_state() {
  if (g_term.linux_console) {
    char flags = 0;
    if (ioctl(g_term.fd, KDGKBLED, &flags) == 0) {
      uint16_t state = 0;
      if (flags & K_CAPSLOCK) state |= kShiftCaps;
      if (flags & K_NUMLOCK) state |= kShiftNum;
      return state;
    }
  }
  return g_term.remembered_shift;
}

void terminal_set_shift_state(uint16_t state) {
  g_term.remembered_shift = state & (kShiftCaps | kShiftNum);
  if (!g_term.linux_console) return;
  char flags = 0;
  if (ioctl(g_term.fd, KDGKBLED, &flags) != 0) return;
  unsigned long value = static_cast<unsigned char>(flags);
  if (state & kShiftNum) value |= K_NUMLOCK;
  else value &= ~static_cast<unsigned long>(K_NUMLOCK);
  ioctl(g_term.fd, KDSKBLED, value);
}

void terminal_bell() {
  if (!g_term.active || g_term.suspended) return;
  beep();
}

void terminal_suspend() {
  if (!g_term.active || g_term.suspended) return;
  def_prog_mode();
  endwin();
  set_xterm_alt_mode(0);
  restore_meta_mode();
  g_term.suspended = 1;
}

void terminal_resume() {
  if (!g_term.active || !g_term.suspended) return;
  g_term.suspended = 0;
  take_meta_mode();
  set_xterm_alt_mode(1);
  // The child may have left the modes as it liked them.
  reset_prog_mode();
  g_term.input_count = 0;
  g_term.cursor_visible = -1;
  handle_resize();
  terminal_present();
}

int blank_cell(Cell cell) { return cell.ch == ' ' || cell.ch == 0 || cell.ch == 0xFF; }

// The program's last screen as plain text on the normal screen, as a DOS
// program's last screen stayed in view after it ended.
void write_final_screen(FILE* out) {
  int last = -1;
  for (int row = 0; row < kScreenRows; ++row)
    for (int col = 0; col < kScreenCols; ++col)
      if (!blank_cell(g_screen.cells[row][col])) last = row;
  for (int row = 0; row <= last; ++row) {
    int end = kScreenCols;
    while (end > 0 && blank_cell(g_screen.cells[row][end - 1])) --end;
    for (int col = 0; col < end; ++col) {
      uint8_t ch = g_screen.cells[row][col].ch;
      // In the locale's own encoding, as curses would have sent it.
      char text[MB_LEN_MAX];
      std::mbstate_t state = {};
      size_t length = std::wcrtomb(text, g_term.glyph[ch], &state);
      if (length == static_cast<size_t>(-1)) {
        std::fputc(g_term.fallback[ch], out);
      } else {
        std::fwrite(text, 1, length, out);
      }
    }
    std::fputc('\n', out);
  }
  std::fflush(out);
}

[[noreturn]] void terminal_end(int status) {
  int was_active = g_term.active;
  leave_curses();
  if (was_active) write_final_screen(g_term.out);
  write_console_end_note();
  std::exit(status);
}

// ---------------------------------------------------------------------------
// Start

int open_terminal_fd() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) return fd;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  return -1;
}

int can_address_cursor() {
  char* move = tigetstr("cup");
  return move != nullptr && move != reinterpret_cast<char*>(-1);
}

// How long a terminal asked to grow has to do it: a window manager answers
// within a frame or two; one that ignores the request costs no more.
constexpr int kGrowWaitMs = 300;

long elapsed_ms(const struct timespec& since) {
  struct timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - since.tv_sec) * 1000L + (now.tv_nsec - since.tv_nsec) / 1000000L;
}

int window_size(struct winsize* size) {
  return ioctl(g_term.fd, TIOCGWINSZ, size) == 0 && size->ws_row > 0 && size->ws_col > 0;
}

// A window smaller than the screen (80 x 24 is the usual default of
// terminal programs) is asked to grow to it with the xterm window-size
// request, and given a moment to do so. A terminal that ignores the
// request leaves the size notice to say what is wanted. Only a smaller
// window is asked, and only to grow: a larger one keeps its size.
void ask_to_grow() {
  struct winsize size = {};
  if (g_term.linux_console || !window_size(&size)) return;
  if (size.ws_row >= kScreenRows && size.ws_col >= kScreenCols) return;
  int rows = size.ws_row < kScreenRows ? kScreenRows : size.ws_row;
  int cols = size.ws_col < kScreenCols ? kScreenCols : size.ws_col;
  char request[32];
  int length = std::snprintf(request, sizeof request, "\033[8;%d;%dt", rows, cols);
  std::fflush(g_term.out);
  if (write(g_term.fd, request, static_cast<size_t>(length)) != length) return;
  struct timespec start = {};
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    long left = kGrowWaitMs - elapsed_ms(start);
    if (left <= 0) break;
    // The window change arrives as SIGWINCH, which wakes the pipe; the size
    // is read again either way, in case the signal came before the poll.
    struct pollfd wake = {g_term.wake_pipe[0], POLLIN, 0};
    int ready = poll(&wake, 1, static_cast<int>(left < 50 ? left : 50));
    if (ready < 0 && errno != EINTR) break;
    if (window_size(&size) && size.ws_row >= kScreenRows && size.ws_col >= kScreenCols) break;
  }
  handle_resize();
}

[[noreturn]] void no_terminal(const char* why) {
  leave_curses();
  const char* term = std::getenv("TERM");
  std::fprintf(stderr, "ZI93: cannot use the terminal (%s; TERM=%s).\n", why, term ? term : "");
  std::exit(8);
}

}  // namespace

void install_terminal_console() {
  // Only the character type: numbers and dates stay in the C locale.
  std::setlocale(LC_CTYPE, "");
  g_term.fd = open_terminal_fd();
  if (g_term.fd < 0) no_terminal("no terminal is attached");
  g_term.have_saved_modes = tcgetattr(g_term.fd, &g_term.saved_modes) == 0;
  if (pipe2(g_term.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) no_terminal("no pipe");

  int out_fd = fcntl(g_term.fd, F_DUPFD_CLOEXEC, 3);
  int in_fd = fcntl(g_term.fd, F_DUPFD_CLOEXEC, 3);
  g_term.out = out_fd >= 0 ? fdopen(out_fd, "w") : nullptr;
  g_term.in = in_fd >= 0 ? fdopen(in_fd, "r") : nullptr;
  if (g_term.out == nullptr || g_term.in == nullptr) no_terminal("cannot open it");

  // Ours before curses starts, so that curses leaves these signals to us.
  install_signal_handlers();
  g_term.screen = newterm(nullptr, g_term.out, g_term.in);
  if (g_term.screen == nullptr) no_terminal("unknown terminal type");
  set_term(g_term.screen);
  g_term.active = 1;
  std::atexit(restore_at_exit);
  // Without cursor addressing every cell lands after the one written
  // before it, and of the whole screen only the key bar stays readable.
  if (!can_address_cursor()) no_terminal("it cannot move the cursor");

  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  // Curses does not read the keys, so it must not stop drawing for them.
  typeahead(-1);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);

  g_term.has_colors = has_colors();
  if (g_term.has_colors) {
    start_color();
    g_term.colors16 = COLORS >= 16;
  }
  g_term.next_pair = 1;
  g_term.cursor_visible = -1;
  g_term.repaint = 1;
  build_glyphs();

  append_restore("sgr0");
  append_restore("cnorm");
  append_restore("rmcup");
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strncmp(term, "xterm", 5) == 0) {
    g_term.xterm = 1;
    append_restore_text(kXtermAltLeave);
    set_xterm_alt_mode(1);
  }

  char flags = 0;
  if (ioctl(g_term.fd, KDGKBLED, &flags) == 0) {
    g_term.linux_console = 1;
    long meta = 0;
    if (ioctl(g_term.fd, KDGKBMETA, &meta) == 0 && meta != K_ESCPREFIX) {
      g_term.saved_meta = static_cast<int>(meta);
      g_term.meta_changed = 1;
      take_meta_mode();
    }
  }

  ask_to_grow();

  g_console_driver = ConsoleDriver{terminal_present,      terminal_key_waiting,
                                   terminal_read_key,     terminal_shift_state,
                                   terminal_set_shift_state, terminal_bell,
                                   terminal_suspend,      terminal_resume,
                                   terminal_end,          terminal_key_pressed};
}
