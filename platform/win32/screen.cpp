// The Windows host's presented screen: the back buffer is a 32-bit top-down DIB the frame is drawn
// into in place, copied stretched (nearest sample) to the window's client area by StretchDIBits,
// then a wait until the display's next refresh, paced on the performance counter
// (platform/frame_pacing.h). Main thread only.
#include <windows.h>
#include <mmsystem.h>

#include "platform/frame_pacing.h"
#include "platform/win32/win32_host.h"
#include "platform/win32/window_system.h"

namespace platform {
namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

int display_refresh_hz(HWND window) {
  HDC dc = GetDC(window);
  if (dc == nullptr) return 0;
  const int hz = GetDeviceCaps(dc, VREFRESH);
  ReleaseDC(window, dc);
  return hz > 1 ? hz : 0;  // 0 and 1 both mean "the hardware's default", not a rate
}

std::int64_t now_ticks() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

// Sleeps until `deadline` on a waitable timer (high resolution where the system has it).
void sleep_until(std::int64_t deadline, std::int64_t ticks_per_second) {
  static HANDLE timer = [] {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    return t != nullptr ? t : CreateWaitableTimerW(nullptr, TRUE, nullptr);
  }();
  const std::int64_t left = deadline - now_ticks();
  if (left <= 0) return;
  LARGE_INTEGER due;
  due.QuadPart = -(left * 10'000'000 / ticks_per_second);  // relative, in 100 ns units
  if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    WaitForSingleObject(timer, INFINITE);
  } else {
    Sleep(static_cast<DWORD>(left * 1000 / ticks_per_second));
  }
}

}  // namespace

void Win32Host::open_windowed_screen(int width, int height) {
  win32::WindowSystem& ws = win32::window_system();
  ws.buffer_width = width;
  ws.buffer_height = height;
  ws.buffer.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  ws.bitmap = {};
  ws.bitmap.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  ws.bitmap.bmiHeader.biWidth = width;
  ws.bitmap.bmiHeader.biHeight = -height;  // top-down: the first row is the top one
  ws.bitmap.bmiHeader.biPlanes = 1;
  ws.bitmap.bmiHeader.biBitCount = 32;
  ws.bitmap.bmiHeader.biCompression = BI_RGB;
  QueryPerformanceFrequency(&ws.ticks_per_second);
  const int hz = ws.window != nullptr ? display_refresh_hz(ws.window) : 0;
  ws.period_ticks = frame_period(ws.ticks_per_second.QuadPart, hz);
  ws.deadline = now_ticks();
  timeBeginPeriod(1);  // for the pacing's sleeps where no high-resolution timer is had
}

// The DIB's own memory, kept from frame to frame.
BackBuffer Win32Host::lend_back_buffer() {
  win32::WindowSystem& ws = win32::window_system();
  if (ws.buffer.empty()) return {};
  return {ws.buffer.data(), PixelOrder::red_high, true};
}

void Win32Host::present_frame(const std::uint32_t* pixels, PixelOrder order) {
  win32::WindowSystem& ws = win32::window_system();
  if (ws.buffer.empty()) return;
  if (pixels != ws.buffer.data())
    convert_pixels(pixels, order, ws.buffer.data(), PixelOrder::red_high, ws.buffer.size());
  if (ws.window != nullptr) {
    RECT client{};
    GetClientRect(ws.window, &client);
    HDC dc = GetDC(ws.window);
    if (dc != nullptr) {
      SetStretchBltMode(dc, COLORONCOLOR);  // nearest sample, no blending
      StretchDIBits(dc, 0, 0, client.right - client.left, client.bottom - client.top, 0, 0,
                    ws.buffer_width, ws.buffer_height, ws.buffer.data(), &ws.bitmap,
                    DIB_RGB_COLORS, SRCCOPY);
      ReleaseDC(ws.window, dc);
    }
  }
  ws.deadline = next_deadline(ws.deadline, now_ticks(), ws.period_ticks);
  sleep_until(ws.deadline, ws.ticks_per_second.QuadPart);
}

}  // namespace platform
