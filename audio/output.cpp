// The stream output's operations, step by step in their order. open/start/stop run on the front
// end's thread; the lead-in, the source and write_half on whichever renders (the caller for the
// prefill, then the refill thread or the host's timer). No locks: `half` is handed to the thread by resuming it after the prefill;
// `quit`, `output_ok` and `started` are single atomic flags.
#include "audio/output.h"

#include <algorithm>

namespace audio {

void LeadIn::reset(SoundSource& source, std::uint32_t rate) {
  source_ = &source;
  silence_left_ = bytes_at(rate);
  silence_frames_ = silence_left_ / platform::sound_frame_bytes;
}

bool LeadIn::rewind(std::uint64_t frame) {
  if (silence_left_ != 0 || frame < silence_frames_) return false;
  return source_->rewind(frame - silence_frames_);
}

void LeadIn::render(std::span<std::uint8_t> out) {
  const std::size_t silent = std::min<std::size_t>(silence_left_, out.size());
  std::fill_n(out.data(), silent, std::uint8_t{0});
  silence_left_ -= static_cast<std::uint32_t>(silent);
  if (silent < out.size()) source_->render(out.subspan(silent));
}

namespace {

void reset(OutputState& out) {
  out.device = nullptr;
  out.threads = nullptr;
  out.timer.reset();
  out.thread.reset();
  out.event.reset();
  out.quit.store(0);
  out.half.store(0);
  out.output_ok.store(0);
  out.started.store(0);
  out.next_due = 0;
  out.late_refills.store(0);
  out.rewrite_asked.store(0);
}

// Copies half_buffer into half `half` of the ring (Lock, copy, Unlock); a failed write leaves the
// half as it was, and the device plays it again.
void write_half(OutputState& out) {
  if (out.output_ok.load() == 0) return;
  out.device->write(out.half.load() * out.half_size, std::span(out.half_buffer, out.half_size));
}

// The render callback: the lead-in (then the source) renders the half, write_half copies it.
void fill_half(OutputState& out) {
  out.lead_in.render(std::span(out.half_buffer, out.half_size));
  write_half(out);
}

// Renders the ring again from the source's frame `frame` up to where the refills have written
// (next_due), when the device is far enough from it and the source can go back there; in pieces
// of at most a half, split where the ring wraps.
void rewrite(OutputState& out, std::uint64_t frame) {
  if (out.output_ok.load() == 0) return;
  platform::SoundDevice& device = *out.device;
  const std::uint64_t lead_in = LeadIn::bytes_at(out.rate);
  const std::uint64_t from = lead_in + frame * platform::sound_frame_bytes;
  const std::uint64_t margin =
      std::uint64_t{out.rate} * rewrite_margin_ms / 1'000 * platform::sound_frame_bytes;
  if (from >= out.next_due || from < device.play_position() + margin) return;
  if (!out.lead_in.rewind(from / platform::sound_frame_bytes)) return;
  const std::uint64_t ring = 2 * std::uint64_t{out.half_size};
  for (std::uint64_t at = from; at < out.next_due;) {
    const auto place = static_cast<std::uint32_t>(at % ring);
    const auto n = static_cast<std::uint32_t>(
        std::min({out.next_due - at, ring - place, std::uint64_t{out.half_size}}));
    out.lead_in.render(std::span(out.half_buffer, n));
    device.write(place, std::span(out.half_buffer, n));
    at += n;
  }
  if (device.play_position() > from) out.late_refills.fetch_add(1);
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
  if (out.event->wait_for(event_wait_ms)) output_refill(out);
  return true;
}

// A call of the host's own timer, on a host without threads: a refill once the output has
// started (until then the thread it stands for would still be suspended).
void refill_step(void* state) {
  OutputState& out = *static_cast<OutputState*>(state);
  if (out.started.load() != 0) output_refill(out);
}

// Ends a thread that was never resumed, or that is told to end now; true once it has ended (or
// when there is none).
bool end_thread(OutputState& out) {
  if (out.thread == nullptr) return true;
  out.quit.store(1);
  out.thread->resume();  // a thread never resumed can now see `quit`
  out.event->pulse();    // a thread waiting for a pulse sees it at once
  return out.thread->join_for(thread_stop_wait_ms);
}

}  // namespace

bool output_closed(OutputState& out) {
  if (out.output_ok.load() != 0) return false;
  if (out.thread != nullptr && !out.thread->join_for(0)) return false;
  output_release(out);  // a ring kept for a thread that has ended since
  out.thread.reset();
  out.event.reset();
  return true;
}

int output_open(OutputState& out, platform::SoundHost& host, platform::WindowToken window,
                SoundSource& source, std::uint32_t rate) {
  if (!output_closed(out)) return output_still_open;  // no thread revived, no ring taken away
  if (rate != platform::sound_rate &&
      (rate < platform::min_sound_rate || rate > platform::max_sound_rate))
    return output_bad_rate;
  reset(out);
  out.rate = rate;
  out.half_size = half_bytes_at(rate);
  out.lead_in.reset(source, rate);
  // The device's looping ring of two halves, bound to `window` (a DirectSound device sets its
  // cooperative level with it and its primary buffer's format on the way).
  platform::SoundDevice& device = host.sound_device();
  if (!device.open(rate, 2 * out.half_size, window)) return output_no_device;
  out.device = &device;
  out.threads = host.threads();
  if (out.threads != nullptr) {
    out.event = out.threads->create_event();  // auto-reset, not signalled
    if (out.event != nullptr) out.thread = out.threads->create_suspended(output_thread_pass, &out);
    if (out.thread == nullptr) {
      output_release(out);
      return output_no_device;
    }
    out.thread->raise_priority();  // time-critical where the system grants it
    out.timer = out.threads->pulse_every(refill_period_ms, *out.event);  // periodic, pulsing
  } else {
    out.timer = host.call_every(refill_period_ms, refill_step, &out);
  }
  if (out.timer == nullptr) {
    end_thread(out);  // never resumed: it ends at once
    output_release(out);
    return output_no_device;
  }
  out.output_ok.store(1);
  return output_ready;
}

// The lead-in's two halves are written here, on the caller's thread, before the thread runs or
// the device plays; the source is first asked for the half after them.
bool output_start(OutputState& out) {
  if (out.output_ok.load() == 0 || out.started.load() != 0) return false;
  out.half.store(0);
  fill_half(out);
  out.half.store(1);
  fill_half(out);
  out.next_due = 2 * out.half_size;  // the first refill (half 0) plays after the ring's first pass
  // The play position stands at 0 until the device starts. The thread resumes (or the host's
  // timer begins to refill), the timers' resolution is asked for, and the ring plays in a loop.
  out.started.store(1);
  if (out.thread != nullptr) out.thread->resume();
  if (out.threads != nullptr) out.threads->begin_timer_period(refill_period_ms);
  if (!out.device->start()) {
    output_stop(out);
    return false;
  }
  return true;
}

void output_refill(OutputState& out) {
  platform::SoundDevice& device = *out.device;
  if (const std::uint64_t asked = out.rewrite_asked.exchange(0); asked != 0)
    rewrite(out, asked - 1);
  const std::uint64_t played = device.play_position();
  const std::uint64_t half = out.half_size;
  const std::uint32_t playing = static_cast<std::uint32_t>(played % (2 * half) / half) & 1u;
  if (playing != out.half.load()) return;

  // The device has entered the half filled last: refill the other one, which it reaches at the
  // next half boundary.
  out.half.store((playing + 1) & 1u);
  const std::uint64_t due = (played / half + 1) * half;
  if (due > out.next_due) {  // halves that played again unrefilled while the refills slept
    out.late_refills.fetch_add(static_cast<std::uint32_t>((due - out.next_due) / half));
  }
  out.next_due = due + half;
  fill_half(out);
  if (device.play_position() > due) out.late_refills.fetch_add(1);
}

// The device stops first, then the timers; the thread is woken at once rather than at the next
// pulse. If it does not end, the device stays held: it must not be released while the thread may
// still write to the ring, and `quit` stays set so that nothing revives it.
bool output_stop(OutputState& out) {
  if (out.output_ok.load() == 0) return output_closed(out);
  out.device->stop();
  if (out.started.load() != 0 && out.threads != nullptr)
    out.threads->end_timer_period(refill_period_ms);
  out.timer.reset();  // no pulse, and no call of the host's timer, follows
  const bool ended = end_thread(out);
  if (ended) output_release(out);
  out.output_ok.store(0);
  out.started.store(0);
  return ended;
}

std::uint32_t late_refills(const OutputState& out) { return out.late_refills.load(); }

void output_rewrite(OutputState& out, std::uint64_t frame) { out.rewrite_asked.store(frame + 1); }

}  // namespace audio
