// Running a child program and waiting for it, as DOS's load-and-execute does.
#include "platform/process.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "platform/console.h"
#include "platform/dosfs.h"

// Runs one host program for a DOS path and blocks until it ends. The path is translated and
// checked first, so a bad name returns before any signal or terminal state is touched. After that,
// the signal changes enclose the console handover, which encloses the spawn and wait, and both are
// undone in reverse order whether or not the child started.
extern char** environ;

namespace {

constexpr int kSignalledStatus = 255;

// The argument is posix_spawn's return value, not errno. Errors other than ENOMEM and EAGAIN, such
// as EACCES, count as not found.
ChildResult result_of_spawn_error(int error) {
  return (error == ENOMEM || error == EAGAIN) ? kChildNoMemory : kChildNotFound;
}

// Starts the program with the default handling of the signals that the
// parent ignores meanwhile, and an empty signal mask.
int spawn_child(pid_t* pid, const char* host_path, char* const* argv) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so without this reset the child would inherit the
  // parent's SIG_IGN and Ctrl-C could not stop it.
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigaddset(&defaults, SIGPIPE);
  sigset_t mask;
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  int error = posix_spawn(pid, host_path, nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

}  // namespace

ChildResult run_child_program(const char* dos_path, int* status) {
  char host_path[PATH_MAX];
  if (!dos_path || !dos_to_host_path(dos_path, host_path, sizeof host_path)) return kChildNotFound;
  struct stat st;
  if (stat(host_path, &st) != 0 || !S_ISREG(st.st_mode) || access(host_path, X_OK) != 0)
    return kChildNotFound;

  char dos_name[PATH_MAX];
  std::strncpy(dos_name, dos_path, sizeof dos_name - 1);
  // strncpy leaves no terminator when the path fills the buffer.
  dos_name[sizeof dos_name - 1] = '\0';
  char* argv[3] = {host_path, dos_name, nullptr};

  // As system() does, the parent lets the child have the keyboard's signals.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction old_int, old_quit;
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  console_suspend();
  pid_t pid;
  int error = spawn_child(&pid, host_path, argv);
  ChildResult result = kChildRan;
  int exit_status = 0;
  if (error != 0) {
    result = result_of_spawn_error(error);
  } else {
    int wait_status = 0;
    pid_t done;
    // A handled signal can interrupt the wait; giving up then would resume the console while the
    // child still runs.
    do done = waitpid(pid, &wait_status, 0);
    while (done < 0 && errno == EINTR);
    if (done < 0) exit_status = kSignalledStatus;
    else if (WIFEXITED(wait_status)) exit_status = WEXITSTATUS(wait_status);
    else exit_status = kSignalledStatus;
  }
  console_resume();

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  // When the child never started, *status keeps the caller's value.
  if (result == kChildRan && status) *status = exit_status;
  return result;
}
