// The Windows host's window: a borderless popup centred on the primary screen, its messages
// (a close request is ignored, button and key presses are recorded for the next examination) and the
// normal/maximised state asked for every frame through ShowWindow. Main thread only.
#include "platform/win32/win32_host.h"
#include "platform/win32/window_system.h"

namespace platform {
namespace win32 {

WindowSystem& window_system() {
  static WindowSystem system;
  return system;
}

namespace {

constexpr wchar_t class_name[] = L"tunnel_intro";

KeyMessages* key_of(WindowSystem& ws, WPARAM virtual_key) {
  if (virtual_key == VK_SPACE) return &ws.space;
  if (virtual_key == VK_ESCAPE) return &ws.escape;
  return nullptr;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowSystem& ws = window_system();
  switch (message) {
    case WM_CLOSE:  // Alt-F4 and the like: the intro ends only on Escape or the left button
      return 0;
    case WM_LBUTTONDOWN: ws.button_pressed_since[1] = true; return 0;
    case WM_RBUTTONDOWN: ws.button_pressed_since[2] = true; return 0;
    case WM_MBUTTONDOWN: ws.button_pressed_since[3] = true; return 0;
    case WM_KEYDOWN:
      if ((lparam & (1 << 30)) == 0) {  // not the system's repeat of a held key
        if (KeyMessages* key = key_of(ws, wparam)) {
          note_key_press(key->presses);
          key->held = true;
        }
      }
      break;
    case WM_KEYUP:
      if (KeyMessages* key = key_of(ws, wparam)) key->held = false;
      break;
    case WM_KILLFOCUS:  // a release after this goes to another window
      ws.space.held = ws.escape.held = false;
      break;
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        SetCursor(nullptr);  // no pointer over the picture
        return TRUE;
      }
      break;
    case WM_ERASEBKGND:  // the frame covers the whole client area
      return 1;
    default: break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void service_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;  // nothing ends the intro but its own inputs
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace win32

WindowOpen Win32Host::open_window(int width, int height) {
  win32::WindowSystem& ws = win32::window_system();
  if (ws.window != nullptr) return WindowOpen::opened;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = win32::window_procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = win32::class_name;
  window_class.hCursor = nullptr;
  // The program's own icon (its resource 1), which the taskbar and Alt+Tab show; none without it.
  window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (RegisterClassW(&window_class) == 0) return WindowOpen::no_window;
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  ws.normal_width = screen_width > 0 && width > screen_width ? screen_width : width;
  ws.normal_height = screen_height > 0 && height > screen_height ? screen_height : height;
  ws.normal_x = (screen_width - ws.normal_width) / 2;
  ws.normal_y = (screen_height - ws.normal_height) / 2;
  ws.window = CreateWindowExW(WS_EX_APPWINDOW, win32::class_name, L"", WS_POPUP, ws.normal_x,
                              ws.normal_y, ws.normal_width, ws.normal_height, nullptr, nullptr,
                              instance, nullptr);
  if (ws.window == nullptr) return WindowOpen::no_window;
  ShowWindow(ws.window, SW_SHOWNORMAL);
  SetForegroundWindow(ws.window);
  UpdateWindow(ws.window);
  return WindowOpen::opened;
}

// ShowWindow only when the state asked for changes, or when the window was put in another state
// from outside (maximised, restored or minimised), so asking every frame costs two queries.
void Win32Host::show_window(WindowState state) {
  win32::WindowSystem& ws = win32::window_system();
  if (ws.window == nullptr) return;
  const bool want_maximised = state == WindowState::maximised;
  if (want_maximised == ws.maximised && (IsZoomed(ws.window) != FALSE) == want_maximised &&
      IsIconic(ws.window) == FALSE)
    return;
  ws.maximised = want_maximised;
  if (want_maximised) {
    ShowWindow(ws.window, SW_MAXIMIZE);
    return;
  }
  ShowWindow(ws.window, SW_RESTORE);
  SetWindowPos(ws.window, nullptr, ws.normal_x, ws.normal_y, ws.normal_width, ws.normal_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform
