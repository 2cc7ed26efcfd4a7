// The terminal on POSIX systems (see platform/terminal.h): raw key input, the ending signals and
// the escape sequences that draw in place.
// Only ICANON and ECHO are turned off: output processing stays, so a status line's "\r" and "\n"
// behave as usual.
#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include "platform/posix/terminal_keys.h"

namespace platform {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int signal_count = sizeof ending_signals / sizeof ending_signals[0];

volatile std::sig_atomic_t signal_received = 0;
volatile std::sig_atomic_t raw_mode = 0;  // the saved settings must be put back
volatile std::sig_atomic_t resize_received = 0;
termios saved_settings{};
struct sigaction previous_actions[signal_count];
struct sigaction previous_resize_action;

void restore_terminal() {
  if (raw_mode) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
    raw_mode = 0;
  }
}

extern "C" void on_signal(int signal) {
  signal_received = signal;
  // Put the terminal back at once (tcsetattr is async-signal-safe), in case the way out from
  // here is slow; the main loop sees the flag within one wait.
  if (raw_mode) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
}

// A resize only sets its flag; the wait it interrupts (poll is never restarted) ends at once.
extern "C" void on_resize(int) { resize_received = 1; }

}  // namespace

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

TerminalSize terminal_size(std::FILE* stream) {
  winsize size{};
  if (ioctl(fileno(stream), TIOCGWINSZ, &size) != 0) return {};
  return {size.ws_col, size.ws_row};
}

void binary_standard_output() {}

void utf8_console_text() {}

bool console_is_own() { return false; }

void wait_for_key_press() {}

QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  saved_ = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
}

QuietStandardError::~QuietStandardError() {
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

std::string terminal_keys(const std::uint8_t* bytes, std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) {
    if (bytes[i] != 0x1B || i + 1 >= count || (bytes[i + 1] != '[' && bytes[i + 1] != 'O')) {
      keys += static_cast<char>(bytes[i]);
      continue;
    }
    // A key sequence: its parameters up to its final byte (0x40..0x7E).
    i += 2;
    while (i < count && (bytes[i] < 0x40 || bytes[i] > 0x7E)) ++i;
  }
  return keys;
}

TerminalSession::TerminalSession() {
  signal_received = 0;
  for (int i = 0; i < signal_count; ++i) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(ending_signals[i], &action, &previous_actions[i]);
  }
  resize_received = 0;
  struct sigaction resize {};
  resize.sa_handler = on_resize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;  // other calls go on; poll still returns
  sigaction(SIGWINCH, &resize, &previous_resize_action);
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_settings) == 0) {
    termios raw = saved_settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
      raw_mode = 1;
      static bool registered = false;
      if (!registered) std::atexit(restore_terminal);  // an exit() from anywhere
      registered = true;
    }
  }
}

TerminalSession::~TerminalSession() {
  restore_terminal();
  for (int i = 0; i < signal_count; ++i) sigaction(ending_signals[i], &previous_actions[i], nullptr);
  sigaction(SIGWINCH, &previous_resize_action, nullptr);
}

bool TerminalSession::take_resize() {
  if (resize_received == 0) return false;
  resize_received = 0;
  return true;
}

int TerminalSession::quit_signal() { return signal_received; }

bool TerminalSession::wait_for_keys(int timeout_ms, std::string& keys) {
  if (signal_received != 0) return true;
  if (!raw_mode) {
    // No terminal to read keys from: only a signal ends the wait early.
    poll(nullptr, 0, timeout_ms);
    return signal_received != 0;
  }
  pollfd in{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&in, 1, timeout_ms);
  if (signal_received != 0) return true;
  if (ready < 0) return false;  // interrupted (a resize)
  if (ready > 0 && !(in.revents & POLLIN)) {
    // The terminal went away: keep the pace without it.
    poll(nullptr, 0, timeout_ms);
    return signal_received != 0;
  }
  if (ready <= 0) return false;
  std::uint8_t bytes[64];
  const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n > 0) keys += terminal_keys(bytes, static_cast<std::size_t>(n));
  return false;
}

void TerminalSession::clear_below(std::FILE* display) {
  std::fputs("\x1b[J", display);
}

void TerminalSession::cursor_up(std::FILE* display, int lines) {
  if (lines > 0) std::fprintf(display, "\x1b[%dA", lines);
  std::fputs("\r", display);
}

void TerminalSession::clear_screen(std::FILE* display) { std::fputs("\x1b[H\x1b[2J", display); }

}  // namespace platform
