// The Windows host's sound device, window token, release and end (see win32_host.h); its window,
// screen and input calls are defined beside their state in window.cpp, screen.cpp and input.cpp.
// Main thread only.
#include "platform/win32/win32_host.h"

#include <windows.h>
#include <mmsystem.h>

#include "platform/native_host.h"
#include "platform/win32/direct_sound_device.h"
#include "platform/win32/window_system.h"

namespace platform {

SoundDevice& Win32Host::sound_device() {
  static auto* device = new win32::DirectSoundDevice;
  return *device;
}

WindowToken Win32Host::foreground_window() {
  HWND window = win32::window_system().window;
  if (window == nullptr) window = GetForegroundWindow();
  if (window == nullptr) window = GetDesktopWindow();
  return static_cast<WindowToken>(reinterpret_cast<std::uintptr_t>(window));
}

void Win32Host::release_all() {
  win32::WindowSystem& ws = win32::window_system();
  ClipCursor(nullptr);
  if (ws.window != nullptr) DestroyWindow(ws.window);
  ws.window = nullptr;
  if (!ws.buffer.empty()) timeEndPeriod(1);
  ws.buffer.clear();
}

void Win32Host::end_process(int exit_code) { ExitProcess(static_cast<UINT>(exit_code)); }

std::unique_ptr<Host> native_host(const char*) { return std::make_unique<Win32Host>(); }

}  // namespace platform
