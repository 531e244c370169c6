// The parallel printer ports: each LPT goes to a host file or device, or to
// a command's standard input.
#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr int kPortCount = 4;
constexpr int kTargetMax = 1024;
constexpr int kMaxCommandWords = 32;

enum PortKind { kPortUnmapped, kPortFile, kPortCommand };

struct PrinterPort {
  PortKind kind;
  char target[kTargetMax];  // the host path, or the command line without '|'
  int fd;                   // the open file or the pipe to the command; -1
  pid_t pid;                // the running command; -1
  int failed;               // a write failed in this job
};

struct PrinterPorts {
  PrinterPort ports[kPortCount];
  int initialised;
};

PrinterPorts g_printers;

void ensure_ports() {
  if (g_printers.initialised) return;
  g_printers.initialised = 1;
  for (PrinterPort& port : g_printers.ports) {
    port.kind = kPortUnmapped;
    port.target[0] = '\0';
    port.fd = -1;
    port.pid = -1;
    port.failed = 0;
  }
}

PrinterPort* port_of(int number) {
  ensure_ports();
  if (number < 1 || number > kPortCount) return nullptr;
  return &g_printers.ports[number - 1];
}

// Splits the command line on spaces into words (pointers into words_text).
int split_command(const char* line, char* words_text, char** words) {
  std::strcpy(words_text, line);
  int count = 0;
  for (char* p = words_text; *p;) {
    while (*p == ' ') *p++ = '\0';
    if (!*p) break;
    if (count == kMaxCommandWords) return 0;
    words[count++] = p;
    while (*p && *p != ' ') ++p;
  }
  words[count] = nullptr;
  return count;
}

// Whether the command's program can be run: a path, or a name on PATH.
int command_runnable(const char* line) {
  char words_text[kTargetMax];
  char* words[kMaxCommandWords + 1];
  if (split_command(line, words_text, words) == 0) return 0;
  const char* program = words[0];
  if (std::strchr(program, '/')) return access(program, X_OK) == 0;
  const char* path = std::getenv("PATH");
  if (!path) path = "/usr/bin:/bin";
  while (*path) {
    const char* end = std::strchr(path, ':');
    if (!end) end = path + std::strlen(path);
    int n = static_cast<int>(end - path);
    char candidate[PATH_MAX];
    int written = std::snprintf(candidate, sizeof candidate, "%.*s/%s", n, path, program);
    struct stat st;
    if (written > 0 && written < static_cast<int>(sizeof candidate) &&
        stat(candidate, &st) == 0 && S_ISREG(st.st_mode) && access(candidate, X_OK) == 0)
      return 1;
    path = *end ? end + 1 : end;
  }
  return 0;
}

// A file that can be appended to, or created in its folder.
int file_writable(const char* path) {
  if (access(path, F_OK) == 0) return access(path, W_OK) == 0;
  char folder[kTargetMax];
  std::strcpy(folder, path);
  char* slash = std::strrchr(folder, '/');
  if (!slash) return access(".", W_OK | X_OK) == 0;
  if (slash == folder) slash[1] = '\0';
  else *slash = '\0';
  return access(folder, W_OK | X_OK) == 0;
}

// Starts the command with a pipe on its standard input; what it writes is
// discarded so that it cannot disturb the screen.
int start_command(PrinterPort* port) {
  char words_text[kTargetMax];
  char* words[kMaxCommandWords + 1];
  if (split_command(port->target, words_text, words) == 0) return 0;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return 0;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The program ignores SIGPIPE for itself; the command gets the default.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t pid;
  int error = posix_spawnp(&pid, words[0], &actions, &attributes, words, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(pipe_fds[0]);
  if (error != 0) {
    close(pipe_fds[1]);
    return 0;
  }
  port->fd = pipe_fds[1];
  port->pid = pid;
  return 1;
}

int open_port(PrinterPort* port) {
  if (port->fd >= 0) return 1;
  if (port->kind == kPortCommand) return start_command(port);
  int fd;
  do fd = open(port->target, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return 0;
  port->fd = fd;
  return 1;
}

void ignore_broken_pipes() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

void init_printer_ports() {
  ensure_ports();
  for (int number = 1; number <= kPortCount; ++number) {
    char name[] = "ZI93_LPT0";
    name[8] = static_cast<char>('0' + number);
    map_printer_port(number, std::getenv(name));
  }
}

void map_printer_port(int number, const char* target) {
  PrinterPort* port = port_of(number);
  if (!port) return;
  printer_end_job(number);
  port->kind = kPortUnmapped;
  port->target[0] = '\0';
  if (!target || !target[0]) return;
  int is_command = target[0] == '|';
  const char* text = is_command ? target + 1 : target;
  if (std::strlen(text) >= sizeof port->target) return;
  std::strcpy(port->target, text);
  port->kind = is_command ? kPortCommand : kPortFile;
  if (is_command) ignore_broken_pipes();
}

uint8_t printer_status(int number) {
  PrinterPort* port = port_of(number);
  if (!port || port->kind == kPortUnmapped || port->failed) return kPrinterNotReady;
  if (port->fd >= 0) return kPrinterReady;
  int ready = port->kind == kPortCommand ? command_runnable(port->target) : file_writable(port->target);
  return ready ? kPrinterReady : kPrinterNotReady;
}

int printer_write(int number, uint8_t byte) {
  PrinterPort* port = port_of(number);
  if (!port || port->kind == kPortUnmapped || port->failed) return 0;
  if (!open_port(port)) {
    port->failed = 1;
    return 0;
  }
  for (;;) {
    ssize_t n = write(port->fd, &byte, 1);
    if (n == 1) return 1;
    if (n < 0 && errno == EINTR) continue;
    port->failed = 1;
    return 0;
  }
}

void printer_end_job(int number) {
  PrinterPort* port = port_of(number);
  if (!port) return;
  if (port->fd >= 0) close(port->fd);
  port->fd = -1;
  if (port->pid > 0) {
    int status;
    while (waitpid(port->pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  port->pid = -1;
  port->failed = 0;
}
