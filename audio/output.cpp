// The stream output's operations and its refill thread. open/start/stop are called by the front
// end's thread; write_half by whichever thread renders (the prefill caller, then the refill
// thread); output_thread is the refill thread. No locks: `half` is handed from the caller to the
// thread by resuming it after the prefill, and `quit` and `output_ok` are single atomic flags.
#include "audio/output.h"

#include <cstring>

namespace audio {

namespace {

void reset(OutputState& out) {
  out.device = nullptr;
  out.timer_period = 0;
  out.quit.store(0);
  out.play_cursor = 0;
  out.half.store(0);
  out.render_callback = nullptr;
  out.render_context = nullptr;
  out.lock = RingRegions{};
  out.output_ok.store(0);
  out.format = WaveFormat{};
  out.thread_started = 0;
  out.next_due = 0;
  out.late_refills.store(0);
}

void render(OutputState& out) {
  if (out.render_callback != nullptr) out.render_callback(out.render_context);
}

}  // namespace

int output_open(OutputState& out, SoundBackend& backend, RenderCallback render_callback,
                void* render_context, void* window) {
  reset(out);
  out.render_callback = render_callback;
  out.render_context = render_context;

  const WaveFormat format{};
  if (backend.create_device()) {
    out.device = &backend;
    if (backend.set_cooperative_level(window) && backend.create_primary_buffer() &&
        backend.create_ring(ring_bytes, format)) {
      out.format = format;
      backend.set_format(out.format);
      backend.create_event();
      backend.create_thread(output_thread, &out);
      backend.set_thread_time_critical();
      out.timer_period = refill_period_ms;
      backend.start_timer(out.timer_period);
      out.output_ok.store(1);
      return 0;
    }
  }
  output_release(out);
  return 1;
}

// Both halves are rendered here, on the caller's thread, before the thread runs or the device
// plays: 400 ms of sound, twenty frame hooks.
void output_start(OutputState& out) {
  if (out.output_ok.load() == 0) return;
  out.half.store(0);
  render(out);
  out.half.store(1);
  render(out);
  out.next_due = ring_bytes;  // the first refill (half 0) plays from byte 70,560 on
  out.device->set_position(0);
  out.thread_started = 1;
  out.device->resume_thread();
  out.device->play_looping();
}

void output_thread(void* state) {
  OutputState& out = *static_cast<OutputState*>(state);
  SoundBackend& device = *out.device;
  for (;;) {
    if (out.quit.load() != 0) return;
    if (!device.wait_event(event_wait_ms)) continue;

    const std::uint64_t played = device.play_position();
    out.play_cursor = static_cast<std::uint32_t>(played % ring_bytes);
    const std::uint32_t playing = (out.play_cursor / half_bytes) & 1u;
    if (playing != out.half.load()) continue;

    // The device has entered the half filled last: refill the other one, which it reaches at
    // the next half boundary.
    out.half.store((playing + 1) & 1u);
    const std::uint64_t due = (played / half_bytes + 1) * half_bytes;
    if (due > out.next_due) {  // halves that played again unrefilled while the thread slept
      out.late_refills.fetch_add(static_cast<std::uint32_t>((due - out.next_due) / half_bytes));
    }
    out.next_due = due + half_bytes;
    render(out);
    if (device.play_position() > due) out.late_refills.fetch_add(1);
  }
}

// A lost ring is restored and locked again, a bounded number of times; any other failure leaves
// the half with what it held, which the device then plays again.
void write_half(OutputState& out, const std::uint8_t* source) {
  if (out.output_ok.load() == 0) return;
  SoundBackend& device = *out.device;
  const std::uint32_t offset = out.half.load() * half_bytes;
  LockResult result = device.lock(offset, half_bytes, out.lock);
  for (int retry = 0; result == LockResult::lost && retry < lost_buffer_retries; ++retry) {
    device.restore();
    result = device.lock(offset, half_bytes, out.lock);
  }
  if (result != LockResult::ok) return;

  // A half never crosses the end of the ring, so the first region normally takes all of it.
  const std::uint32_t first = out.lock.bytes1 < half_bytes ? out.lock.bytes1 : half_bytes;
  std::memcpy(out.lock.ptr1, source, first);
  const std::uint32_t rest = half_bytes - first;
  if (rest > 0 && out.lock.ptr2 != nullptr) {
    std::memcpy(out.lock.ptr2, source + first, rest < out.lock.bytes2 ? rest : out.lock.bytes2);
  }
  device.unlock(out.lock);
}

// The thread is woken at once rather than at the next pulse, and resumed if it never ran so that
// it can see `quit` and end. If it does not end, the device stays held: it must not be released
// while the thread may still write to the ring.
void output_stop(OutputState& out) {
  if (out.output_ok.load() == 0) return;
  SoundBackend& device = *out.device;
  device.stop();
  out.quit.store(1);
  device.resume_thread();
  bool ended = false;
  for (int round = 0; round < stop_wait_rounds && !ended; ++round) {
    device.pulse_event();
    ended = device.join_thread(thread_stop_wait_ms);
  }
  device.stop_timer();
  if (ended) {
    device.close_handles();
    output_release(out);
  }
  out.output_ok.store(0);
}

void output_release(OutputState& out) {
  if (out.device != nullptr) {
    out.device->release_device();
    out.device = nullptr;
  }
}

std::uint32_t late_refills(const OutputState& out) { return out.late_refills.load(); }

}  // namespace audio
