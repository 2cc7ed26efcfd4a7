// The terminal while fcplay plays live: keys read one at a time without echo (q or Escape ask to
// quit, p toggles the pattern view), Ctrl-C and the other ending signals turned into the same
// request, and the terminal's settings restored on every way out (normal return, exit, or a
// signal). Main thread only; the signal handler only sets a flag and puts the saved settings back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

namespace fcplay {

class TerminalSession {
 public:
  // Installs the signal handlers and, when standard input is a terminal, switches it to reading
  // keys as they are typed (signals stay on, so Ctrl-C still raises SIGINT).
  TerminalSession();
  ~TerminalSession();  // restores the terminal and the previous signal handlers
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Waits up to `timeout_ms` for keys or a signal; true once the user asked to quit.
  bool wait_for_quit(int timeout_ms);
  // The signal that asked to quit, or 0.
  static int quit_signal();
  // Presses of p (the pattern view's key) read since the last call.
  int take_view_presses() { return std::exchange(view_presses_, 0); }

 private:
  int view_presses_ = 0;
};

// Presses of p or P in `keys`, those inside a key sequence (F1 is Escape O P) left out.
int view_key_presses(const std::uint8_t* keys, std::size_t count);

// True when `keys` (bytes as read from a terminal) hold q, Q or a lone Escape; the Escape that
// starts a key sequence (arrows, function keys: Escape then '[' or 'O') does not count.
bool keys_ask_to_quit(const std::uint8_t* keys, std::size_t count);

}  // namespace fcplay
