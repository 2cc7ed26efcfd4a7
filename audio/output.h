// The stream output: a looping 70,560-byte device ring of two halves, refilled by a thread that a
// periodic 40 ms timer wakes through an auto-reset event. It pulls every byte from one source and
// knows nothing of what the source is. The device is a platform::SoundDevice; the event, timer
// and thread are the platform's primitives. open/start/stop run on the front end's thread; the
// source renders on that thread for the prefill, then on the refill thread only.
#pragma once
#include <atomic>
#include <cstdint>

#include "audio/channels.h"
#include "audio/sound_source.h"
#include "platform/event.h"
#include "platform/sound_device.h"
#include "platform/thread.h"
#include "platform/timer.h"

namespace audio {

constexpr std::uint32_t ring_bytes = 2 * half_bytes;  // 70,560: 400 ms
constexpr std::uint32_t refill_period_ms = 40;        // timer pulse interval
constexpr std::uint32_t event_wait_ms = 500;          // refill thread's wait for a pulse
constexpr std::uint32_t thread_stop_wait_ms = 2'000;  // output_stop's wait for the thread

// The output's single state block. Its scalars are reset by every output_open that goes ahead;
// the event, timer and thread objects live as long as the block.
struct OutputState {
  platform::SoundDevice* device = nullptr;  // null while no device (ring) is held
  platform::Thread thread;        // the refill thread
  std::atomic<std::uint8_t> quit{0};  // tells the refill thread to end
  platform::Event event;          // pulsed by the timer, waited on by the refill thread
  platform::PeriodicTimer timer;
  std::atomic<std::uint32_t> half{0};  // half most recently chosen for filling (0 or 1)
  SoundSource* source = nullptr;
  std::atomic<std::uint32_t> output_ok{0};  // 1 from a successful open until stop
  std::atomic<std::uint32_t> started{0};  // output_start went ahead; a second one is refused
  // The half being filled: rendered by the source, then copied into the ring by write_half.
  alignas(8) std::uint8_t half_buffer[half_bytes] = {};
  // Late-refill accounting, refill thread only: the device byte count at which the half being
  // refilled next is due to start playing.
  std::uint64_t next_due = 0;
  std::atomic<std::uint32_t> late_refills{0};
};

// 0 when the output is ready; nonzero when there is no device, or when `out` is still open or
// still held by a refill thread that an earlier stop could not end (nothing is touched then).
int output_open(OutputState& out, platform::SoundDevice& device, SoundSource& source);
// Renders both halves on the caller's thread, starts the device and resumes the refill thread.
// False when refused (not open, or already started) or when the device cannot start playing;
// in the latter case the output is closed as by output_stop.
bool output_start(OutputState& out);
// Stops the device, ends the refill thread and releases the device. True when no refill thread
// is left; false when it did not end in time: the device then stays held, since the thread may
// still write to it, until a later open or stop finds the thread ended.
bool output_stop(OutputState& out);
// True when `out` may be opened: not open, and no refill thread left running.
bool output_closed(OutputState& out);

// One wake-up of the refill thread: reads the play position and, when the device has entered the
// half filled last, has the other half rendered and written. A backend without threads calls it
// from its own 40 ms callback.
void output_refill(OutputState& out);
// Halves that were refilled after the device had already begun to play them (each one an
// audible glitch): counted when a refill finishes after its half began, and for every half that
// the device played again unrefilled because the thread woke too late.
std::uint32_t late_refills(const OutputState& out);

}  // namespace audio
