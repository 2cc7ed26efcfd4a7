// The stream output: a looping 70,560-byte device ring of two halves, refilled by a thread that a
// periodic 40 ms timer wakes. The render callback fills the half that is due through write_half.
// The sound device, timer, event and thread come from a SoundBackend (audio/sound_backend.h),
// which the platform implements over the real device and tests replace with a fake.
#pragma once
#include <atomic>
#include <cstdint>

#include "audio/channels.h"

namespace audio {

class SoundBackend;
constexpr std::uint32_t ring_bytes = 2 * half_bytes;  // 70,560

using RenderCallback = void (*)(void* context);

// The output's single state block; zeroed at the start of every output_open. The backend
// handles stand in for the device, its two buffers, the event, the timer and the thread.
struct OutputState {
  SoundBackend* device;          // null while closed
  std::uint32_t timer_period;    // 40 ms
  std::atomic<std::uint8_t> quit;  // tells the refill thread to end
  std::uint32_t play_cursor;     // play position in bytes, as last read
  std::atomic<std::uint32_t> half;  // half most recently chosen for filling (0 or 1)
  RenderCallback render_callback;
  void* render_context;
  std::uint8_t* lock_ptr1;
  std::uint32_t lock_bytes1;
  std::uint8_t* lock_ptr2;
  std::uint32_t lock_bytes2;
  std::uint32_t output_ok;       // 1 while the device and the ring exist
  std::atomic<std::uint32_t> late_refills;
};

// 0 when the output is ready, nonzero when opening failed (then nothing else runs).
int output_open(OutputState& out, SoundBackend& backend, RenderCallback render_callback,
                void* render_context, void* window);
void output_start(OutputState& out);
void output_stop(OutputState& out);
void write_half(OutputState& out, const std::uint8_t* source);

// Halves that were refilled after the device had already begun to play them.
std::uint32_t late_refills(const OutputState& out);

}  // namespace audio
