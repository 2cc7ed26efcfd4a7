// The stream output: a looping 70,560-byte device ring of two halves, refilled by a thread that a
// periodic 40 ms timer wakes. The render callback fills the half that is due through write_half.
// The sound device, timer, event and thread come from a SoundBackend (audio/sound_backend.h),
// which the platform implements over the real device and tests replace with a fake.
// open/start/stop run on the front end's thread; the render callback on the prefilling caller,
// then on the refill thread only.
#pragma once
#include <atomic>
#include <cstdint>

#include "audio/channels.h"
#include "audio/sound_backend.h"

namespace audio {

constexpr std::uint32_t ring_bytes = 2 * half_bytes;  // 70,560: 400 ms
constexpr std::uint32_t refill_period_ms = 40;        // timer pulse interval
constexpr std::uint32_t event_wait_ms = 500;          // refill thread's wait for a pulse
constexpr std::uint32_t thread_stop_wait_ms = 2'000;  // output_stop's wait for the thread
constexpr int stop_wait_rounds = 5;        // waits of 2 s before the device is left unreleased
constexpr int lost_buffer_retries = 8;     // restores of a lost ring per write_half

using RenderCallback = void (*)(void* context);

// The output's single state block; reset at the start of every output_open. The backend stands
// in for the device with its two buffers, the event, the timer and the thread.
struct OutputState {
  SoundBackend* device;              // null while no device is held
  std::uint32_t timer_period;        // 40 ms
  std::atomic<std::uint8_t> quit;    // tells the refill thread to end
  std::uint32_t play_cursor;         // play position in the ring, bytes, as last read
  std::atomic<std::uint32_t> half;   // half most recently chosen for filling (0 or 1)
  RenderCallback render_callback;
  void* render_context;
  RingRegions lock;                  // the regions of the last lock
  std::atomic<std::uint32_t> output_ok;  // 1 while the device and the ring exist
  WaveFormat format;
  std::uint8_t thread_started;       // the refill thread was resumed
  // Late-refill accounting, refill thread only: the device byte count at which the half being
  // refilled next is due to start playing.
  std::uint64_t next_due;
  std::atomic<std::uint32_t> late_refills;
};

// 0 when the output is ready, nonzero when opening failed (then nothing else runs).
int output_open(OutputState& out, SoundBackend& backend, RenderCallback render_callback,
                void* render_context, void* window);
void output_start(OutputState& out);
void output_stop(OutputState& out);
void write_half(OutputState& out, const std::uint8_t* source);

// The refill thread's procedure; `state` is the OutputState.
void output_thread(void* state);
void output_release(OutputState& out);

// Halves that were refilled after the device had already begun to play them (each one an
// audible glitch): counted when a refill finishes after its half began, and for every half that
// the device played again unrefilled because the thread woke too late.
std::uint32_t late_refills(const OutputState& out);

}  // namespace audio
