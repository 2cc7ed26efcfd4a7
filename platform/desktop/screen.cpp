// The desktop host's presented screen: a streaming texture of the back buffer's size, which the
// frame is drawn into in place where it can be lent (the texture itself, locked until presented;
// else a buffer is copied into it, converted to the texture's order), copied stretched to the whole
// window, then a wait for the display's next refresh. Where the presentation does not wait for a
// real retrace (software rendering, a virtual display reporting 0 Hz, a driver that returns at
// once) the pacer keeps the frame rate at the display's rate. Main thread only.
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/window_system.h"
#include "platform/frame_pacing.h"

namespace platform {
namespace detail = desktop::detail;
namespace {

using desktop::monotonic_ns;

// Frames over which a renderer that claims vsync is checked for really waiting.
constexpr int vsync_check_frames = 30;

int display_refresh_hz(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
  return mode.refresh_rate;
}

PixelOrder order_of(Uint32 texture_format) {
  return texture_format == SDL_PIXELFORMAT_XRGB8888 ? PixelOrder::red_high : PixelOrder::red_low;
}

// Copies a frame into the texture, converting it to the texture's order on the way.
void upload(const std::uint32_t* pixels, PixelOrder order, void* target, int pitch,
            Uint32 texture_format, int width, int height) {
  auto* out = static_cast<std::uint8_t*>(target);
  for (int y = 0; y < height; ++y)
    convert_pixels(pixels + y * width, order, reinterpret_cast<std::uint32_t*>(out + y * pitch),
                   order_of(texture_format), static_cast<std::size_t>(width));
}

}  // namespace

void DesktopHost::open_windowed_screen(int width, int height) {
  detail::WindowSystem& ws = detail::window_system();
  ws.buffer_width = width;
  ws.buffer_height = height;
  const int refresh = ws.window != nullptr ? display_refresh_hz(ws.window) : 0;
  ws.pacer.start(refresh);
  if (ws.window == nullptr) return;
  // A display that reports no refresh rate is virtual (no retrace to wait for): the software
  // renderer then starts fastest and costs least. Otherwise the accelerated one with vsync.
  if (refresh > 0) {
    ws.renderer = SDL_CreateRenderer(ws.window, -1,
                                     SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info{};
    if (ws.renderer != nullptr && SDL_GetRendererInfo(ws.renderer, &info) == 0)
      ws.trust_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                       (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  }
  if (ws.renderer == nullptr) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ws.renderer = SDL_CreateRenderer(ws.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (ws.renderer == nullptr) return;
  SDL_RendererInfo info{};
  ws.texture_kept = SDL_GetRendererInfo(ws.renderer, &info) == 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const Uint32 window_format = SDL_GetWindowPixelFormat(ws.window);
  ws.texture_format = (window_format == SDL_PIXELFORMAT_XBGR8888 ||
                       window_format == SDL_PIXELFORMAT_ABGR8888)
                          ? SDL_PIXELFORMAT_XBGR8888
                          : SDL_PIXELFORMAT_XRGB8888;
  ws.texture = SDL_CreateTexture(ws.renderer, ws.texture_format, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
}

BackBuffer DesktopHost::lend_back_buffer() {
  detail::WindowSystem& ws = detail::window_system();
  if (ws.texture == nullptr) return {};
  if (ws.lent == nullptr) {
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(ws.texture, nullptr, &target, &pitch) != 0) return {};
    if (pitch != ws.buffer_width * 4) {
      SDL_UnlockTexture(ws.texture);
      return {};
    }
    ws.lent = static_cast<std::uint32_t*>(target);
  }
  return {ws.lent, order_of(ws.texture_format), ws.texture_kept};
}

void DesktopHost::present_frame(const std::uint32_t* pixels, PixelOrder order) {
  detail::WindowSystem& ws = detail::window_system();
  if (ws.renderer != nullptr && ws.texture != nullptr) {
    const bool drawn_in_place = ws.lent != nullptr && pixels == ws.lent;
    if (ws.lent != nullptr) SDL_UnlockTexture(ws.texture);
    ws.lent = nullptr;
    void* target = nullptr;
    int pitch = 0;
    if (!drawn_in_place && SDL_LockTexture(ws.texture, nullptr, &target, &pitch) == 0) {
      upload(pixels, order, target, pitch, ws.texture_format, ws.buffer_width, ws.buffer_height);
      SDL_UnlockTexture(ws.texture);
    }
    SDL_RenderCopy(ws.renderer, ws.texture, nullptr, nullptr);  // stretched to the window
    SDL_RenderPresent(ws.renderer);
  }
  if (!ws.trust_vsync) {
    ws.pacer.wait();
    return;
  }
  // A renderer that claims vsync but presents faster than the display's rate is not waiting for
  // a real retrace: from then on the pacer keeps the rate.
  const std::int64_t now = monotonic_ns();
  if (ws.measured_frames == 0) ws.measure_start_ns = now;
  if (++ws.measured_frames == vsync_check_frames + 1) {
    const std::int64_t period = frame_period(desktop::ns_per_second, display_refresh_hz(ws.window));
    const std::int64_t spent = now - ws.measure_start_ns;
    if (spent < vsync_check_frames * period * 9 / 10) {
      ws.trust_vsync = false;
      ws.pacer.start(display_refresh_hz(ws.window));
    }
  }
}

}  // namespace platform
