// The terminal on Windows (see platform/terminal.h): console input without line editing or echo,
// Ctrl-C, Ctrl-Break or the console closing turned into the request to quit by a console control
// handler, the console window's size, looked at after every wait, and standard error reading the
// terminal's escape sequences while a session lasts. The handler runs on a thread of the
// system's; it only sets a flag and an event.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>

#include "platform/terminal.h"

namespace platform {

namespace {

std::atomic<bool> g_quit{false};
HANDLE g_quit_event = nullptr;  // set by the handler, so that a wait ends at once
HANDLE g_input = nullptr;
DWORD g_saved_mode = 0;
bool g_raw = false;
TerminalSize g_size;  // the console window's when last looked at
HANDLE g_output = nullptr;  // standard error, where the status line and the pattern view go
DWORD g_saved_output_mode = 0;
bool g_output_set = false;
bool g_resized = false;

// The size of the console window `handle` writes to, or zeros.
TerminalSize console_size(HANDLE handle) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      !GetConsoleScreenBufferInfo(handle, &info))
    return {};
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

void look_at_size() {
  const TerminalSize size = console_size(GetStdHandle(STD_ERROR_HANDLE));
  if (size.columns != g_size.columns || size.rows != g_size.rows) g_resized = true;
  g_size = size;
}

BOOL WINAPI on_control(DWORD) {
  g_quit.store(true);
  if (g_quit_event != nullptr) SetEvent(g_quit_event);
  return TRUE;  // handled: the tool ends itself
}

// The key presses waiting in the console's input, appended to `keys`.
void read_console_keys(std::string& keys) {
  INPUT_RECORD records[64];
  DWORD count = 0;
  DWORD waiting = 0;
  while (GetNumberOfConsoleInputEvents(g_input, &waiting) && waiting > 0 &&
         ReadConsoleInputW(g_input, records, 64, &count) && count > 0) {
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

TerminalSize terminal_size(std::FILE* stream) {
  return console_size(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

void binary_standard_output() { _setmode(_fileno(stdout), _O_BINARY); }

// DirectSound says nothing on standard error: there is nothing to keep quiet.
QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;

TerminalSession::TerminalSession() {
  g_quit.store(false);
  if (g_quit_event == nullptr) g_quit_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (g_quit_event != nullptr) ResetEvent(g_quit_event);
  SetConsoleCtrlHandler(on_control, TRUE);
  g_size = console_size(GetStdHandle(STD_ERROR_HANDLE));
  g_resized = false;
  // The status line and the pattern view move the cursor and erase with the terminal's escape
  // sequences, which the console reads only when asked to (Windows 10 on; older consoles refuse).
  g_output = GetStdHandle(STD_ERROR_HANDLE);
  g_output_set = g_output != nullptr && g_output != INVALID_HANDLE_VALUE &&
                 GetConsoleMode(g_output, &g_saved_output_mode) &&
                 SetConsoleMode(g_output, g_saved_output_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  g_input = GetStdHandle(STD_INPUT_HANDLE);
  if (g_input != nullptr && g_input != INVALID_HANDLE_VALUE &&
      GetConsoleMode(g_input, &g_saved_mode) &&
      SetConsoleMode(g_input, g_saved_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT |
                                                                 ENABLE_ECHO_INPUT))) {
    g_raw = true;
    FlushConsoleInputBuffer(g_input);
  }
}

TerminalSession::~TerminalSession() {
  if (g_raw) SetConsoleMode(g_input, g_saved_mode);
  g_raw = false;
  if (g_output_set) SetConsoleMode(g_output, g_saved_output_mode);
  g_output_set = false;
  SetConsoleCtrlHandler(on_control, FALSE);
}

// A tool ends with its own exit code after a Ctrl-C: there are no signals to end by.
int TerminalSession::quit_signal() { return 0; }

bool TerminalSession::take_resize() {
  look_at_size();
  const bool resized = g_resized;
  g_resized = false;
  return resized;
}

bool TerminalSession::wait_for_keys(int timeout_ms, std::string& keys) {
  if (g_quit.load()) return true;
  HANDLE waits[2] = {g_quit_event, g_input};
  const DWORD count = g_raw ? 2 : 1;
  const DWORD woke = g_quit_event != nullptr
                         ? WaitForMultipleObjects(count, waits, FALSE, static_cast<DWORD>(timeout_ms))
                         : (Sleep(static_cast<DWORD>(timeout_ms)), WAIT_TIMEOUT);
  if (g_quit.load()) return true;
  if (woke == WAIT_OBJECT_0 + 1) read_console_keys(keys);
  look_at_size();
  return false;
}

}  // namespace platform
