// The stream output's operations and its refill thread. open/start/stop are called by the front
// end's thread; the source and write_half by whichever thread renders (the prefill caller, then
// the refill thread). No locks: `half` is handed from the caller to the thread by resuming it
// after the prefill, and `quit` and `output_ok` are single atomic flags.
#include "audio/output.h"

namespace audio {

namespace {

void reset(OutputState& out) {
  out.device = nullptr;
  out.quit.store(0);
  out.half.store(0);
  out.source = nullptr;
  out.output_ok.store(0);
  out.started.store(0);
  out.next_due = 0;
  out.late_refills.store(0);
}

// Copies half_buffer into half `half` of the ring; a failed write leaves the half as it was, and
// the device plays it again.
void write_half(OutputState& out) {
  if (out.output_ok.load() == 0) return;
  out.device->write(out.half.load() * half_bytes, out.half_buffer);
}

// The render callback of the output's design: the source renders the half, write_half copies it.
void fill_half(OutputState& out) {
  out.source->render(out.half_buffer);
  write_half(out);
}

void output_release(OutputState& out) {
  if (out.device != nullptr) {
    out.device->close();
    out.device = nullptr;
  }
}

// One pass of the refill thread (output_thread): end when told to, else wait for a pulse and
// refill.
bool output_thread_pass(void* state) {
  OutputState& out = *static_cast<OutputState*>(state);
  if (out.quit.load() != 0) return false;
  if (out.event.wait_for(event_wait_ms)) output_refill(out);
  return true;
}

// Ends a thread that was never resumed, or that is told to end now; true once it has ended.
bool end_thread(OutputState& out) {
  out.quit.store(1);
  out.thread.resume();  // a thread never resumed can now see `quit`
  out.event.pulse();    // a thread waiting for a pulse sees it at once
  return out.thread.join_for(thread_stop_wait_ms);
}

}  // namespace

bool output_closed(OutputState& out) {
  if (out.output_ok.load() != 0 || !out.thread.join_for(0)) return false;
  output_release(out);  // a ring kept for a thread that has ended since
  return true;
}

// The steps of opening, in order. Those with no meaning for the devices here are named and skip:
// the sound output is not tied to a window (cooperative level), and the device runs the one ring
// format itself (primary buffer, format set).
int output_open(OutputState& out, platform::SoundDevice& device, SoundSource& source) {
  if (!output_closed(out)) return 2;  // nothing may revive a thread or take its ring away
  reset(out);
  out.source = &source;
  // The device; the cooperative level (nothing to set); the primary buffer (none); the ring.
  if (!device.open(ring_bytes)) return 1;
  out.device = &device;
  // The format (fixed by the device); the event (lives with the state); the thread, suspended,
  // at time-critical priority where the system grants it; the timer pulsing the event.
  if (!out.thread.create_suspended(output_thread_pass, &out)) {
    output_release(out);
    return 1;
  }
  out.thread.raise_priority();
  if (!out.timer.start(refill_period_ms, out.event)) {
    end_thread(out);  // never resumed: it ends at once
    output_release(out);
    return 1;
  }
  out.output_ok.store(1);
  return 0;
}

// Both halves are rendered here, on the caller's thread, before the thread runs or the device
// plays: 400 ms of sound, twenty frame hooks. The device starts before the thread is resumed, so
// a device that cannot play leaves no thread running.
bool output_start(OutputState& out) {
  if (out.output_ok.load() == 0 || out.started.exchange(1) != 0) return false;
  out.half.store(0);
  fill_half(out);
  out.half.store(1);
  fill_half(out);
  out.next_due = ring_bytes;  // the first refill (half 0) plays from byte 70,560 on
  // Position 0 and looping playback; the timer period needs no raising here.
  if (!out.device->start()) {
    output_stop(out);
    return false;
  }
  out.thread.resume();
  return true;
}

void output_refill(OutputState& out) {
  platform::SoundDevice& device = *out.device;
  const std::uint64_t played = device.play_position();
  const std::uint32_t playing = static_cast<std::uint32_t>(played % ring_bytes / half_bytes) & 1u;
  if (playing != out.half.load()) return;

  // The device has entered the half filled last: refill the other one, which it reaches at the
  // next half boundary.
  out.half.store((playing + 1) & 1u);
  const std::uint64_t due = (played / half_bytes + 1) * half_bytes;
  if (due > out.next_due) {  // halves that played again unrefilled while the thread slept
    out.late_refills.fetch_add(static_cast<std::uint32_t>((due - out.next_due) / half_bytes));
  }
  out.next_due = due + half_bytes;
  fill_half(out);
  if (device.play_position() > due) out.late_refills.fetch_add(1);
}

// The device stops first, then the timer; the thread is woken at once rather than at the next
// pulse. If it does not end, the device stays held: it must not be released while the thread may
// still write to the ring, and `quit` stays set so that nothing revives it.
bool output_stop(OutputState& out) {
  if (out.output_ok.load() == 0) return output_closed(out);
  out.device->stop();
  out.timer.stop();
  const bool ended = end_thread(out);
  if (ended) output_release(out);
  out.output_ok.store(0);
  out.started.store(0);
  return ended;
}

std::uint32_t late_refills(const OutputState& out) { return out.late_refills.load(); }

}  // namespace audio
