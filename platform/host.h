// The one seam between the programs and the system they run on. A Host is a window with its
// presented screen, keyboard and mouse polling, the system-wide Escape state, a sound device with
// what refilling it takes (threads, or the host's own timer), memory for large tables, the
// processor's instruction-set level and the process's end. SoundHost is the part the sound output
// and a player without a window use. Backends: platform/desktop (SDL2 and X11), platform/win32
// (the Win32 API), platform/web (the browser), platform/null (nothing to show or hear); tests make
// recording fakes. Main thread only, except what a SoundHost's threads do.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/cpu_level.h"
#include "platform/memory_block.h"
#include "platform/pixels.h"
#include "platform/sound_device.h"
#include "platform/threads.h"

namespace platform {

enum class WindowState { normal, maximised };
enum class MouseButton { left = 1, right = 2, middle = 3 };
// The keys the intro reads, numbered by their keyboard scan code (set 1), as key_down knows keys.
enum class Key : std::uint8_t { escape = 1, space = 57 };
enum class WindowOpen {
  opened,
  no_window,   // the display is there but gives no window
  no_display,  // no display can be reached at all (the host has said why on standard error)
};

// The memory of the next frame where the screen can lend it, so that the frame is drawn in place:
// `width` x `height` pixels in `order`, each row right after the one before. Null pixels when it
// cannot. `kept`: the same memory, lent again, still holds the last frame drawn into it.
struct BackBuffer {
  std::uint32_t* pixels = nullptr;
  PixelOrder order = PixelOrder::red_low;
  bool kept = false;
};

class SoundHost {
 public:
  using Step = TimerStep;

  virtual ~SoundHost() = default;

  // The device the sound plays on.
  virtual SoundDevice& sound_device() = 0;
  // The window in the foreground now, for the sound device to tie the sound to.
  virtual WindowToken foreground_window() { return WindowToken::none; }
  // Threads, events and timers; null where the program runs on one thread.
  virtual Threads* threads();
  // Calls step(arg) every period_ms on the program's thread, from the host's own event loop, until
  // the timer is destroyed: how a host without threads keeps the sound refilled. Null on hosts
  // with threads (they wait on an event instead).
  virtual std::unique_ptr<Timer> call_every(std::uint32_t period_ms, Step step, void* arg);
};

class Host : public SoundHost {
 public:
  // A borderless window of the given inner size (clamped to the primary screen) with an empty
  // title, centred on the primary screen and shown at once.
  virtual WindowOpen open_window(int width, int height) = 0;
  // A back buffer of the given size presented stretched to the window's inner size, aspect ratio
  // not kept.
  virtual void open_windowed_screen(int width, int height) = 0;
  // Asked every frame, so cheap while the state holds. Back to normal puts the window at its
  // centred place with its opened size.
  virtual void show_window(WindowState state) = 0;
  // Before each frame is drawn; by default nothing is lent and the frame is drawn elsewhere.
  virtual BackBuffer lend_back_buffer() { return {}; }
  // Shows the frame, the memory lend_back_buffer lent or a buffer of the screen's size in
  // `order`, and waits for the display's next refresh.
  virtual void present_frame(const std::uint32_t* pixels, PixelOrder order) = 0;

  virtual void init_keyboard() = 0;
  // Reads every key while the window has the focus (1); otherwise every key reads as up (0). No
  // press is lost between examinations: one pressed and released since the last examination reads
  // as down once, one released and pressed again reads as up once, then down (key_presses.h).
  virtual int examine_keyboard() = 0;
  virtual bool key_down(Key key) = 0;  // down at the last examination
  // Hides the pointer and keeps it inside the window while the window has the focus.
  virtual void init_mouse() = 0;
  // Services the window's messages, then records the buttons: 1 when read, 0 without the focus
  // (every button then up). A press since the last examination counts as held.
  virtual int examine_mouse() = 0;
  virtual bool mouse_button(MouseButton button) = 0;  // held at the last examination
  // Escape down now or pressed since the last query, whatever window has the focus.
  virtual bool escape_state() = 0;

  // A block of `bytes` bytes, all zero; an empty block when there is no memory.
  virtual MemoryBlock zeroed_block(std::size_t bytes);
  virtual CpuLevel cpu_level();

  // Releases the keyboard, the mouse, the screen and the window. The sound is left alone.
  virtual void release_all() = 0;
  // Ends the process with `exit_code`, every thread with it (the sound's refill thread too). In
  // the browser the page's program stops instead: its timers and its sound end, and it returns.
  virtual void end_process(int exit_code) = 0;
};

}  // namespace platform
