// The real program on a pseudo-terminal whose "window" this test plays: a
// window smaller than 80 x 25 is asked to grow with the xterm window-size
// request, a window that grows gets the main menu, and a window large
// enough is never asked (so never shrunk).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/scenario.h"

namespace {

// Every wait is bounded by this; none is measured.
constexpr int kPatienceMs = 15000;

class PtyProgram {
 public:
  PtyProgram(const ProgramDirectory& dir, int rows, int cols) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    set_size(rows, cols);
    const char* slave_name = ptsname(master_);
    if (slave_name == nullptr) return;
    std::string slave(slave_name);
    std::string program = dir.file("zi93");
    pid_ = fork();
    if (pid_ == 0) {
      // The slave becomes the child's controlling terminal, as a terminal
      // program's window is for the shell it starts.
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      if (fd < 0) _exit(127);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (fd > 2) close(fd);
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      setenv("TERM", "xterm", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~PtyProgram() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }

  // What the program's window manager does when it grants the request.
  void set_size(int rows, int cols) {
    struct winsize size = {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  void type(const char* text) {
    ssize_t ignored = write(master_, text, std::strlen(text));
    (void)ignored;
  }

  // Reads the output until it holds the text; false when it never came.
  bool wait_for_output(const std::string& text) {
    for (int waited = 0; waited < kPatienceMs; waited += 50) {
      if (output_.find(text) != std::string::npos) return true;
      struct pollfd fd = {master_, POLLIN, 0};
      if (poll(&fd, 1, 50) > 0) {
        char buffer[4096];
        ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return output_.find(text) != std::string::npos;
        output_.append(buffer, static_cast<size_t>(n));
      }
    }
    return output_.find(text) != std::string::npos;
  }

  // The exit status, once the program has ended; -1 when it did not.
  int wait_for_end() {
    for (int waited = 0; waited < kPatienceMs; waited += 50) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      // The program's last writes must not fill the pty and block it.
      struct pollfd fd = {master_, POLLIN, 0};
      ssize_t n = 0;
      if (poll(&fd, 1, 50) > 0) {
        char buffer[4096];
        n = read(master_, buffer, sizeof buffer);
        if (n > 0) output_.append(buffer, static_cast<size_t>(n));
      }
      // Once the program has closed its side, poll answers at once with a
      // hang-up while the process may still be ending: wait out the step.
      if (n < 0 || (fd.revents & POLLHUP)) usleep(50 * 1000);
    }
    return -1;
  }

  const std::string& output() const { return output_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  std::string output_;
};

constexpr char kMenuText[] = "QUILLEX";

// 1 when the output holds a window-size request "ESC [ 8 ; rows ; cols t"
// (a cursor move to row 8, "ESC [ 8 ; col H", is none).
bool holds_size_request(const std::string& output) {
  for (size_t at = output.find("\033[8;"); at != std::string::npos;
       at = output.find("\033[8;", at + 1)) {
    size_t p = at + 4;
    int fields = 0;
    while (fields < 2) {
      size_t digits = p;
      while (p < output.size() && output[p] >= '0' && output[p] <= '9') ++p;
      if (p == digits) break;
      ++fields;
      if (fields == 1 && p < output.size() && output[p] == ';') ++p;
      else if (fields == 1) break;
    }
    if (fields == 2 && p < output.size() && output[p] == 't') return true;
  }
  return false;
}

TEST(TerminalGrow, ASmallWindowIsAskedToGrowAndTheMenuFollowsWhenItDoes) {
  struct Case {
    int rows, cols;
    const char* request;  // what the program must ask for
  };
  const Case cases[] = {
      {24, 80, "\033[8;25;80t"},
      {24, 132, "\033[8;25;132t"},  // the width it has is kept
      {25, 60, "\033[8;25;80t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    ProgramDirectory dir;
    PtyProgram program(dir, c.rows, c.cols);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.wait_for_output(c.request)) << program.output();
    EXPECT_TRUE(holds_size_request(program.output()));
    // Whether the answer comes within the program's short wait or after it
    // (a loaded machine), the window that grew gets the menu.
    program.set_size(c.rows < 25 ? 25 : c.rows, c.cols < 80 ? 80 : c.cols);
    ASSERT_TRUE(program.wait_for_output(kMenuText)) << program.output();
    program.type("q");
    EXPECT_EQ(program.wait_for_end(), 0) << program.output();
  }
}

TEST(TerminalGrow, AWindowThatStaysSmallGetsTheNoticeUntilItGrows) {
  ProgramDirectory dir;
  PtyProgram program(dir, 24, 80);
  ASSERT_TRUE(program.started());
  ASSERT_TRUE(program.wait_for_output("needs a terminal of at least 80 x 25 characters; this one is 80 x 24"))
      << program.output();
  EXPECT_EQ(program.output().find(kMenuText), std::string::npos);
  program.set_size(25, 80);
  ASSERT_TRUE(program.wait_for_output(kMenuText)) << program.output();
  program.type("q");
  EXPECT_EQ(program.wait_for_end(), 0) << program.output();
}

TEST(TerminalGrow, AWindowLargeEnoughIsNeverAskedToChange) {
  for (int rows : {25, 40}) {
    ProgramDirectory dir;
    PtyProgram program(dir, rows, 100);
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.wait_for_output(kMenuText)) << program.output();
    program.type("q");
    EXPECT_EQ(program.wait_for_end(), 0) << program.output();
    EXPECT_FALSE(holds_size_request(program.output())) << rows;
  }
}

}  // namespace
