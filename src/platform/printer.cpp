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

#include "platform/dosfs.h"

extern char** environ;

namespace {

constexpr int kPortCount = 4;
constexpr int kTargetMax = 1024;
constexpr int kMaxCommandWords = 32;

constexpr int kJobNameMax = 16;
constexpr size_t kPdfJobMax = 64u << 20;  // far beyond any return's print job

enum PortKind { kPortUnmapped, kPortFile, kPortCommand, kPortPdfFolder, kPortPdfCommand, kPortOpenFile };

struct PrinterPort {
  PortKind kind;
  char target[kTargetMax];  // the host path, the folder, or the command line
  int fd;                   // the open file or the pipe to the command; -1
  DosFile* file;            // the caller's open file (kPortOpenFile)
  pid_t pid;                // the running command; -1
  int failed;               // a write failed in this job
  // A PDF port keeps the job's bytes until the job ends.
  uint8_t* job;
  size_t job_length;
  size_t job_capacity;
  char job_name[kJobNameMax];
};

struct PrinterPorts {
  PrinterPort ports[kPortCount];
  int initialised;
  PrinterJobRenderer renderer;
};

PrinterPorts g_printers;

void ensure_ports() {
  if (g_printers.initialised) return;
  g_printers.initialised = 1;
  for (PrinterPort& port : g_printers.ports) {
    port.kind = kPortUnmapped;
    port.target[0] = '\0';
    port.fd = -1;
    port.file = nullptr;
    port.pid = -1;
    port.failed = 0;
    port.job = nullptr;
    port.job_length = port.job_capacity = 0;
    std::strcpy(port.job_name, "PRINT");
  }
}

int is_pdf_port(const PrinterPort* port) {
  return port->kind == kPortPdfFolder || port->kind == kPortPdfCommand;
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

int append_job_byte(PrinterPort* port, uint8_t byte) {
  if (port->job_length == port->job_capacity) {
    size_t capacity = port->job_capacity ? port->job_capacity * 2 : 64u << 10;
    if (capacity > kPdfJobMax) return 0;
    void* grown = std::realloc(port->job, capacity);
    if (!grown) return 0;
    port->job = static_cast<uint8_t*>(grown);
    port->job_capacity = capacity;
  }
  port->job[port->job_length++] = byte;
  return 1;
}

void drop_job(PrinterPort* port) {
  std::free(port->job);
  port->job = nullptr;
  port->job_length = port->job_capacity = 0;
}

int write_all(int fd, const uint8_t* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return 1;
}

// A drawn PDF kept in memory until it is whole.
struct PdfBytes {
  uint8_t* bytes;
  size_t length;
  size_t capacity;
};

int sink_to_memory(void* context, const uint8_t* bytes, size_t length) {
  PdfBytes* pdf = static_cast<PdfBytes*>(context);
  if (length > kPdfJobMax - pdf->length) return 0;
  if (pdf->length + length > pdf->capacity) {
    size_t capacity = pdf->capacity ? pdf->capacity : 64u << 10;
    while (capacity < pdf->length + length) capacity *= 2;
    void* grown = std::realloc(pdf->bytes, capacity);
    if (!grown) return 0;
    pdf->bytes = static_cast<uint8_t*>(grown);
    pdf->capacity = capacity;
  }
  std::memcpy(pdf->bytes + pdf->length, bytes, length);
  pdf->length += length;
  return 1;
}

// The job's PDF under the first free name NAME.pdf, NAME-2.pdf, ... of the
// folder. It is drawn into a file written whole and takes its name only
// when every byte is on the disk, so a half-drawn PDF never carries a job's
// name, and no earlier PDF is replaced.
int deliver_pdf_to_folder(PrinterPort* port) {
  char name[kTargetMax + 32];
  std::snprintf(name, sizeof name, "%s/%s.pdf", port->target, port->job_name);
  DosFile* file = host_create_whole(name);
  if (!file) return 0;
  if (!g_printers.renderer(port->job, port->job_length, sink_to_dos_file, file)) {
    dos_abort_whole(file);
    return 0;
  }
  for (int number = 1; number < 1000; ++number) {
    if (number > 1) std::snprintf(name, sizeof name, "%s/%s-%d.pdf", port->target, port->job_name, number);
    int placed = dos_commit_whole_new(file, name);
    if (placed != kDosNameTaken) return placed == 1;
  }
  dos_abort_whole(file);
  return 0;
}

// The job's PDF on the standard input of the command. The command is
// started only once the PDF is drawn whole, so that it is never handed part
// of one; the job is lost when the PDF cannot be drawn, or the command
// cannot be started, stops reading early or fails.
int deliver_pdf_to_command(PrinterPort* port) {
  PdfBytes pdf = {nullptr, 0, 0};
  int ok = g_printers.renderer(port->job, port->job_length, sink_to_memory, &pdf);
  if (ok) ok = start_command(port);
  if (ok) ok = write_all(port->fd, pdf.bytes, pdf.length);
  std::free(pdf.bytes);
  return ok;
}

void ignore_broken_pipes() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

int sink_to_dos_file(void* file, const uint8_t* bytes, size_t length) {
  constexpr size_t kPiece = 1u << 20;
  while (length > 0) {
    int n = static_cast<int>(length < kPiece ? length : kPiece);
    if (dos_write(static_cast<DosFile*>(file), bytes, n) != n) return 0;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return 1;
}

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
  port->file = nullptr;
  if (!target || !target[0]) return;
  PortKind kind = kPortFile;
  const char* text = target;
  if (target[0] == '|') {
    kind = kPortCommand;
    text = target + 1;
  } else if (std::strncmp(target, "pdf:", 4) == 0) {
    kind = kPortPdfFolder;
    text = target + 4;
  } else if (std::strncmp(target, "pdf|", 4) == 0) {
    kind = kPortPdfCommand;
    text = target + 4;
  }
  if (std::strlen(text) >= sizeof port->target) return;
  std::strcpy(port->target, text);
  port->kind = kind;
  if (kind == kPortCommand || kind == kPortPdfCommand) ignore_broken_pipes();
}

void map_printer_port_to_file(int number, DosFile* file) {
  map_printer_port(number, nullptr);
  PrinterPort* port = port_of(number);
  if (!port || !file) return;
  port->kind = kPortOpenFile;
  port->file = file;
}

void set_printer_job_renderer(PrinterJobRenderer renderer) {
  ensure_ports();
  g_printers.renderer = renderer;
}

void printer_set_job_name(int number, const char* name) {
  PrinterPort* port = port_of(number);
  if (!port) return;
  int length = 0;
  for (const char* p = name ? name : ""; *p && length < kJobNameMax - 1; ++p) {
    char c = *p;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')
      port->job_name[length++] = c;
  }
  if (length == 0) std::strcpy(port->job_name, "PRINT");
  else port->job_name[length] = '\0';
}

uint8_t printer_status(int number) {
  PrinterPort* port = port_of(number);
  if (!port || port->kind == kPortUnmapped || port->failed) return kPrinterNotReady;
  if (port->fd >= 0 || port->job_length > 0) return kPrinterReady;
  int ready;
  switch (port->kind) {
    case kPortCommand: ready = command_runnable(port->target); break;
    case kPortPdfCommand: ready = g_printers.renderer && command_runnable(port->target); break;
    case kPortPdfFolder: {
      struct stat st;
      ready = g_printers.renderer && stat(port->target, &st) == 0 && S_ISDIR(st.st_mode) &&
              access(port->target, W_OK | X_OK) == 0;
      break;
    }
    case kPortOpenFile: ready = 1; break;
    default: ready = file_writable(port->target); break;
  }
  return ready ? kPrinterReady : kPrinterNotReady;
}

int printer_write(int number, uint8_t byte) {
  PrinterPort* port = port_of(number);
  if (!port || port->kind == kPortUnmapped || port->failed) return 0;
  if (is_pdf_port(port)) {
    if (append_job_byte(port, byte)) return 1;
    port->failed = 1;
    return 0;
  }
  if (port->kind == kPortOpenFile) return printer_write_block(number, &byte, 1);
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

int printer_write_block(int number, const uint8_t* bytes, int count) {
  PrinterPort* port = port_of(number);
  if (!port || port->kind == kPortUnmapped || port->failed || count < 0) return 0;
  if (is_pdf_port(port)) {
    for (int i = 0; i < count; ++i)
      if (!printer_write(number, bytes[i])) return 0;
    return 1;
  }
  if (count == 0) return 1;
  if (port->kind == kPortOpenFile) {
    if (dos_write(port->file, bytes, count) == count) return 1;
    port->failed = 1;
    return 0;
  }
  if (!open_port(port)) {
    port->failed = 1;
    return 0;
  }
  int done = 0;
  while (done < count) {
    ssize_t n = write(port->fd, bytes + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      port->failed = 1;
      return 0;
    }
    done += static_cast<int>(n);
  }
  return 1;
}

int printer_end_job(int number) {
  PrinterPort* port = port_of(number);
  if (!port) return 0;
  int ok = !port->failed;
  if (is_pdf_port(port)) {
    if (ok && port->job_length > 0) {
      if (!g_printers.renderer) ok = 0;
      else if (port->kind == kPortPdfFolder) ok = deliver_pdf_to_folder(port);
      else ok = deliver_pdf_to_command(port);
    }
    drop_job(port);
  }
  if (port->fd >= 0 && close(port->fd) != 0) ok = 0;
  port->fd = -1;
  if (port->pid > 0) {
    int status = 0;
    while (waitpid(port->pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = 0;
  }
  port->pid = -1;
  port->failed = 0;
  return ok;
}
