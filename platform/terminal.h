// The terminal a tool talks to: whether a stream is one, standard output as plain bytes, standard
// error kept quiet while a library would print lines of its own, and a session of keys read as
// they are typed (no echo, no line editing) with the ending signals (Ctrl-C and the like) turned
// into a request to quit, the terminal's settings restored on every way out, its size and its
// changes of size, and drawing in place (the status line with the lines under it). One
// implementation per system: posix/ (termios, poll, signals and escape sequences) and win32/ (the
// console, its modes and its control handler). Main thread only; a signal handler only sets a
// flag and puts the saved settings back.
#pragma once
#include <cstdio>
#include <string>

namespace platform {

// True when `stream` is a terminal (a console).
bool is_terminal(std::FILE* stream);

// The size of the terminal (the console's window) that `stream` writes to, in characters; zeros
// when it is no terminal or will not say.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
};
TerminalSize terminal_size(std::FILE* stream);

// Standard output takes bytes as they are, with no line ends rewritten (a render or JSON sent
// there); call it before anything is written. Only Windows has anything to change.
void binary_standard_output();

// Text the tool writes to its console shows as the UTF-8 it is (Windows: the console's output
// code page, put back when the tool ends); nothing to change elsewhere. Call it at the start.
void utf8_console_text();

// True when the tool has a console window of its own that closes as it ends: on Windows, started
// from Explorer by a double click (or a file dropped on it), the console's only process. Never on
// POSIX, where a terminal outlives the tool.
bool console_is_own();
// Waits for a key press on the console; at once when standard input is no console.
void wait_for_key_press();

// Standard error sent nowhere while one lives, and put back when it goes: the sound libraries
// underneath report a missing device in many lines of their own, which a tool says in one.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// The Escape key, as TerminalSession::wait_for_keys gives it.
constexpr char escape_key = '\x1b';

class TerminalSession {
 public:
  // Installs the signal handlers and, when standard input is a terminal, switches it to reading
  // keys as they are typed (signals stay on, so Ctrl-C still raises SIGINT).
  TerminalSession();
  ~TerminalSession();  // restores the terminal and the previous signal handlers
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Waits up to `timeout_ms` for keys, an ending signal or a change of the terminal's size, and
  // appends the keys typed to `keys`: a character as itself, Escape as escape_key; key sequences
  // (arrows, function keys) are left out. True once an ending signal arrived.
  bool wait_for_keys(int timeout_ms, std::string& keys);
  // True once after the terminal's size changed (SIGWINCH on POSIX; the console window's size
  // on Windows, looked at in each wait).
  bool take_resize();
  // The signal that asked to quit, or 0 (always 0 where there are no signals to end by).
  static int quit_signal();

  // Drawing in place on the terminal stream `display` (on Windows, what was written to it so far is
  // flushed first): clear_below clears from the cursor to the end of the screen, cursor_up puts the cursor
  // at the start of the line `lines` up. Escape sequences on POSIX and on a Windows console that
  // takes them (its virtual-terminal mode, switched on by the session and put back at its end);
  // the console's own calls on one that does not (before Windows 10, and Wine's).
  void clear_below(std::FILE* display);
  void cursor_up(std::FILE* display, int lines);
  // The whole window cleared and the cursor at its top left corner (most terminals keep what it
  // showed in their scrollback): where drawing starts afresh after a resize.
  void clear_screen(std::FILE* display);
};

}  // namespace platform
