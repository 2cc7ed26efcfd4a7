// The terminal on Windows (see platform/terminal.h): console input without line editing or echo,
// Ctrl-C, Ctrl-Break or the console closing turned into the request to quit by a console control
// handler, UTF-8 output, the console window's size (looked at after every wait), and drawing in
// place: escape sequences where the console takes them once
// its virtual-terminal mode is on (Windows 10 and later), else the console's cursor and fill calls.
// Wine's console accepts the mode but prints the sequences, so the session asks the console what
// a harmless sequence did to the cursor before it trusts the mode. The handler runs on a thread of
// the system's; it only sets a flag and an event.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/terminal.h"

namespace platform {

namespace {

std::atomic<bool> quit_asked{false};
HANDLE quit_event = nullptr;  // set by the handler, so that a wait ends at once
HANDLE console_input = nullptr;
DWORD saved_console_mode = 0;
bool raw_mode = false;

// The console the session draws on, found at its first drawing call.
enum class Drawing { unknown, escapes, console_calls, none };
Drawing session_drawing = Drawing::unknown;
HANDLE console_output = nullptr;
DWORD saved_output_mode = 0;
bool output_mode_changed = false;

UINT saved_output_code_page = 0;

TerminalSize last_size;  // the console window's, when last looked at
bool size_changed = false;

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
  if (size.columns != last_size.columns || size.rows != last_size.rows) size_changed = true;
  last_size = size;
}

void restore_output_code_page() {
  if (saved_output_code_page != 0) SetConsoleOutputCP(saved_output_code_page);
}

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

// Whether the console behind `display` takes escape sequences: its virtual-terminal mode is
// switched on, and the SGR reset (which shows nothing) must leave the cursor where it was; where it
// moved, the sequence was printed, and its characters are blanked again.
Drawing find_drawing(std::FILE* display) {
  std::fflush(display);
  console_output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(display)));
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (!GetConsoleMode(console_output, &saved_output_mode) ||
      !GetConsoleScreenBufferInfo(console_output, &before))
    return Drawing::none;
  if (!SetConsoleMode(console_output, saved_output_mode | ENABLE_PROCESSED_OUTPUT |
                                     ENABLE_VIRTUAL_TERMINAL_PROCESSING))
    return Drawing::console_calls;
  output_mode_changed = true;
  constexpr wchar_t probe[] = L"\x1b[0m";
  constexpr DWORD probe_length = sizeof probe / sizeof probe[0] - 1;
  DWORD written = 0;
  CONSOLE_SCREEN_BUFFER_INFO after{};
  if (WriteConsoleW(console_output, probe, probe_length, &written, nullptr) &&
      GetConsoleScreenBufferInfo(console_output, &after) &&
      after.dwCursorPosition.X == before.dwCursorPosition.X &&
      after.dwCursorPosition.Y == before.dwCursorPosition.Y)
    return Drawing::escapes;
  DWORD blanked = 0;
  FillConsoleOutputCharacterW(console_output, L' ', probe_length, before.dwCursorPosition, &blanked);
  SetConsoleCursorPosition(console_output, before.dwCursorPosition);
  SetConsoleMode(console_output, saved_output_mode);
  output_mode_changed = false;
  return Drawing::console_calls;
}

Drawing drawing_on(std::FILE* display) {
  if (session_drawing == Drawing::unknown) session_drawing = find_drawing(display);
  std::fflush(display);
  return session_drawing;
}

// `cells` character cells from `at` on, blanked in the console's present colours.
void blank_cells(HANDLE console, COORD at, DWORD cells, WORD attributes) {
  DWORD done = 0;
  FillConsoleOutputCharacterW(console, L' ', cells, at, &done);
  FillConsoleOutputAttribute(console, attributes, cells, at, &done);
}

}  // namespace

void utf8_console_text() {
  // The C library hands the bytes to the console, which reads them in its output code page.
  // (Wine's C library converts them as Latin-1 on its own, so there the names outside ASCII in a
  // message come out wrong on the console; redirected, the bytes are exact.)
  const UINT now = GetConsoleOutputCP();
  if (now == 0 || now == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;  // no console, or UTF-8
  saved_output_code_page = now;
  std::atexit(restore_output_code_page);
}

bool console_is_own() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_key_press() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
  FlushConsoleInputBuffer(input);
  INPUT_RECORD record{};
  DWORD count = 0;
  while (ReadConsoleInputW(input, &record, 1, &count) && count == 1)
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
}

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

TerminalSize terminal_size(std::FILE* stream) {
  return console_size(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

void binary_standard_output() { _setmode(_fileno(stdout), _O_BINARY); }

// DirectSound says nothing on standard error: there is nothing to keep quiet.
QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;

TerminalSession::TerminalSession() {
  quit_asked.store(false);
  if (quit_event == nullptr) quit_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (quit_event != nullptr) ResetEvent(quit_event);
  SetConsoleCtrlHandler(on_control, TRUE);
  last_size = console_size(GetStdHandle(STD_ERROR_HANDLE));
  size_changed = false;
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
  if (output_mode_changed) SetConsoleMode(console_output, saved_output_mode);
  output_mode_changed = false;
  session_drawing = Drawing::unknown;
  SetConsoleCtrlHandler(on_control, FALSE);
}

// A tool ends with its own exit code after a Ctrl-C: there are no signals to end by.
int TerminalSession::quit_signal() { return 0; }

bool TerminalSession::take_resize() {
  look_at_size();
  const bool resized = size_changed;
  size_changed = false;
  return resized;
}

bool TerminalSession::wait_for_keys(int timeout_ms, std::string& keys) {
  if (quit_asked.load()) return true;
  HANDLE waits[2] = {quit_event, console_input};
  const DWORD count = raw_mode ? 2 : 1;
  const DWORD woke = quit_event != nullptr
                         ? WaitForMultipleObjects(count, waits, FALSE, static_cast<DWORD>(timeout_ms))
                         : (Sleep(static_cast<DWORD>(timeout_ms)), WAIT_TIMEOUT);
  if (quit_asked.load()) return true;
  if (woke == WAIT_OBJECT_0 + 1) read_console_keys(keys);
  look_at_size();
  return false;
}

void TerminalSession::clear_below(std::FILE* display) {
  const Drawing drawing = drawing_on(display);
  if (drawing == Drawing::escapes || drawing == Drawing::none) {
    std::fputs("\x1b[J", display);
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_output, &info)) return;
  const COORD at = info.dwCursorPosition;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X - at.X) +
                      static_cast<DWORD>(info.dwSize.X) *
                          static_cast<DWORD>(std::max(0, info.srWindow.Bottom - at.Y));
  blank_cells(console_output, at, cells, info.wAttributes);
}

void TerminalSession::cursor_up(std::FILE* display, int lines) {
  const Drawing drawing = drawing_on(display);
  if (drawing == Drawing::escapes || drawing == Drawing::none) {
    if (lines > 0) std::fprintf(display, "\x1b[%dA", lines);
    std::fputs("\r", display);
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_output, &info)) return;
  COORD at = info.dwCursorPosition;
  at.X = 0;
  at.Y = static_cast<SHORT>(std::max(0, at.Y - lines));
  SetConsoleCursorPosition(console_output, at);
}

void TerminalSession::clear_screen(std::FILE* display) {
  const Drawing drawing = drawing_on(display);
  if (drawing == Drawing::escapes || drawing == Drawing::none) {
    std::fputs("\x1b[H\x1b[2J", display);
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console_output, &info)) return;
  const COORD top{0, info.srWindow.Top};
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) *
                      static_cast<DWORD>(info.srWindow.Bottom - info.srWindow.Top + 1);
  blank_cells(console_output, top, cells, info.wAttributes);
  SetConsoleCursorPosition(console_output, top);
}

}  // namespace platform
