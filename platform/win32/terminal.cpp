// The terminal on Windows (see platform/terminal.h): console input without line editing or echo,
// and Ctrl-C, Ctrl-Break or the console closing turned into the request to quit by a console
// control handler. The handler runs on a thread of the system's; it only sets a flag and an event.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>

#include "platform/terminal.h"

namespace platform {

namespace {

std::atomic<bool> quit_asked{false};
HANDLE quit_event = nullptr;  // set by the handler, so that a wait ends at once
HANDLE console_input = nullptr;
DWORD saved_console_mode = 0;
bool raw_mode = false;

BOOL WINAPI on_control(DWORD) {
  quit_asked.store(true);
  if (quit_event != nullptr) SetEvent(quit_event);
  return TRUE;  // handled: the tool ends itself
}

// The key presses waiting in the console's input, appended to `keys`.
void read_console_keys(std::string& keys) {
  INPUT_RECORD records[64];
  DWORD count = 0;
  DWORD waiting = 0;
  while (GetNumberOfConsoleInputEvents(console_input, &waiting) && waiting > 0 &&
         ReadConsoleInputW(console_input, records, 64, &count) && count > 0) {
    for (DWORD i = 0; i < count; ++i) {
      if (records[i].EventType != KEY_EVENT || !records[i].Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
      const wchar_t c = key.uChar.UnicodeChar;
      if (key.wVirtualKeyCode == VK_ESCAPE) keys += escape_key;
      else if (c > 0 && c < 0x80) keys += static_cast<char>(c);
    }
  }
}

}  // namespace

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

void binary_standard_output() { _setmode(_fileno(stdout), _O_BINARY); }

// DirectSound says nothing on standard error: there is nothing to keep quiet.
QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;

TerminalSession::TerminalSession() {
  quit_asked.store(false);
  if (quit_event == nullptr) quit_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (quit_event != nullptr) ResetEvent(quit_event);
  SetConsoleCtrlHandler(on_control, TRUE);
  console_input = GetStdHandle(STD_INPUT_HANDLE);
  if (console_input != nullptr && console_input != INVALID_HANDLE_VALUE &&
      GetConsoleMode(console_input, &saved_console_mode) &&
      SetConsoleMode(console_input, saved_console_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT |
                                                                 ENABLE_ECHO_INPUT))) {
    raw_mode = true;
    FlushConsoleInputBuffer(console_input);
  }
}

TerminalSession::~TerminalSession() {
  if (raw_mode) SetConsoleMode(console_input, saved_console_mode);
  raw_mode = false;
  SetConsoleCtrlHandler(on_control, FALSE);
}

// A tool ends with its own exit code after a Ctrl-C: there are no signals to end by.
int TerminalSession::quit_signal() { return 0; }

bool TerminalSession::wait_for_keys(int timeout_ms, std::string& keys) {
  if (quit_asked.load()) return true;
  HANDLE waits[2] = {quit_event, console_input};
  const DWORD count = raw_mode ? 2 : 1;
  const DWORD woke = quit_event != nullptr
                         ? WaitForMultipleObjects(count, waits, FALSE, static_cast<DWORD>(timeout_ms))
                         : (Sleep(static_cast<DWORD>(timeout_ms)), WAIT_TIMEOUT);
  if (quit_asked.load()) return true;
  if (woke == WAIT_OBJECT_0 + 1) read_console_keys(keys);
  return false;
}

}  // namespace platform
