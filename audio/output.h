// The stream output, the one owner of live playback: a looping device ring of two halves holding
// 400 ms at the output's rate (70,560 bytes at 44,100 Hz), its lead-in (both halves silent before
// the device starts), then every byte pulled from one source it knows nothing of. Device, window
// and what runs the refills come from the host: a refill thread woken every 40 ms through an
// event, or the host's own 40 ms timer calling output_refill. open/start/stop run on the front
// end's thread, the source on the refilling one.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "audio/channels.h"
#include "audio/sound_source.h"
#include "platform/host.h"

namespace audio {

constexpr std::uint32_t ring_bytes = 2 * half_bytes;  // 70,560: 400 ms at the exact rate
// A half of the ring at `rate` frames per second: 200 ms, to the nearest frame. The ring is two.
constexpr std::uint32_t half_bytes_at(std::uint32_t rate) {
  return (rate + 2) / 5 * platform::sound_frame_bytes;
}
constexpr std::uint32_t ring_bytes_at(std::uint32_t rate) { return 2 * half_bytes_at(rate); }
static_assert(ring_bytes_at(platform::sound_rate) == ring_bytes);
constexpr std::uint32_t max_half_bytes = half_bytes_at(platform::max_sound_rate);  // 153,600
constexpr std::uint32_t refill_period_ms = 40;        // timer pulse interval
constexpr std::uint32_t event_wait_ms = 500;          // refill thread's wait for a pulse
constexpr std::uint32_t thread_stop_wait_ms = 2'000;  // output_stop's wait for the thread
// A rewrite leaves alone what the device may take before the rewritten bytes are in the ring: a
// device takes up to ~93 ms at once (a refill may run just before it does).
constexpr std::uint32_t rewrite_margin_ms = 100;

// What every live playback plays first: both halves of the ring, silent, written before the
// device starts (400 ms at the output's rate); then the source from its first byte. The output's
// prefill renders through it without asking the source; an offline copy of what a live output
// plays (a movie's sound) reads it directly.
class LeadIn final : public SoundSource {
 public:
  // At the exact rate.
  static constexpr std::uint32_t bytes = ring_bytes;
  static constexpr std::uint64_t ticks = bytes / tick_bytes;  // 20
  // At any rate.
  static constexpr std::uint32_t bytes_at(std::uint32_t rate) { return ring_bytes_at(rate); }

  // Back to the start of the silence at `rate`, with `source` after it.
  void reset(SoundSource& source, std::uint32_t rate = platform::sound_rate);
  void render(std::span<std::uint8_t> out) override;
  // Into the source only, once the silence is over: the lead-in is never made again.
  bool rewind(std::uint64_t frame) override;

 private:
  SoundSource* source_ = nullptr;
  std::uint32_t silence_left_ = 0;
  std::uint32_t silence_frames_ = 0;
};

// The output's single state block. Its scalars are reset by every output_open that goes ahead.
struct OutputState {
  platform::SoundDevice* device = nullptr;  // null while no device (ring) is held
  platform::Threads* threads = nullptr;     // the host's; null when it runs on one thread
  std::unique_ptr<platform::Event> event;    // pulsed by the timer, waited on by the thread
  std::unique_ptr<platform::Thread> thread;  // the refill thread
  std::unique_ptr<platform::Timer> timer;    // pulses the event, or calls output_refill
  std::atomic<std::uint8_t> quit{0};         // tells the refill thread to end
  std::atomic<std::uint32_t> half{0};  // half most recently chosen for filling (0 or 1)
  LeadIn lead_in;                      // the render callback: the lead-in, then the source
  std::uint32_t rate = platform::sound_rate;  // frames per second the device plays
  std::uint32_t half_size = half_bytes;       // bytes of a half of the ring at that rate
  std::atomic<std::uint32_t> output_ok{0};  // 1 from a successful open until stop
  std::atomic<std::uint32_t> started{0};  // output_start went ahead; refills may run
  // The half being filled: rendered through the lead-in, then copied into the ring by write_half.
  // Room for the largest half; the first half_size bytes are used.
  alignas(8) std::uint8_t half_buffer[max_half_bytes] = {};
  // Late-refill accounting, refilling thread only: the device byte count at which the half being
  // refilled next is due to start playing.
  std::uint64_t next_due = 0;
  std::atomic<std::uint32_t> late_refills{0};
  // A rewrite asked by the front end and not yet tried: the source's frame it starts at, plus
  // one (0: none).
  std::atomic<std::uint64_t> rewrite_asked{0};
};

// What output_open says: 0 when the output is ready, a nonzero reason otherwise.
constexpr int output_ready = 0;
constexpr int output_no_device = 1;   // no device, or nothing to run the refills
constexpr int output_still_open = 2;  // open, or held by a refill thread a stop could not end
constexpr int output_bad_rate = 3;    // neither the exact rate nor a listening one

// output_ready when the output is ready on the host's device, bound to `window`, playing `rate`
// frames per second (the exact rate, or one from platform::min_sound_rate to max_sound_rate);
// otherwise why not: output_bad_rate, output_no_device, or output_still_open when `out` is still
// open or still held by a refill thread that an earlier stop could not end (nothing is touched
// then).
int output_open(OutputState& out, platform::SoundHost& host, platform::WindowToken window,
                SoundSource& source, std::uint32_t rate = platform::sound_rate);
// Writes the lead-in into both halves on the caller's thread, lets the refills run and starts the
// device. False when refused (not open, or already started) or when the device cannot start
// playing; in the latter case the output is closed as by output_stop.
bool output_start(OutputState& out);
// Stops the device, ends the refill thread and releases the device. True when no refill thread
// is left; false when it did not end in time: the device then stays held, since the thread may
// still write to it, until a later open or stop finds the thread ended.
bool output_stop(OutputState& out);
// True when `out` may be opened: not open, and no refill thread left running.
bool output_closed(OutputState& out);

// One wake-up of the refill thread, or one call of a host's timer: reads the play position and,
// when the device has entered the half filled last, has the other half rendered and written.
// A rewrite asked since the last one is tried first.
void output_refill(OutputState& out);
// Asks for the bytes already in the ring from the source's frame `frame` on (frames after the
// lead-in) to be rendered again at the next refill, so that a change of the source is heard
// before the ring has played what was rendered ahead. Front end's thread. The refill leaves the
// ring as it is when the source cannot go back there (SoundSource::rewind), when those bytes are
// not yet rendered, or when the device is within rewrite_margin_ms of reaching them.
void output_rewrite(OutputState& out, std::uint64_t frame);
// Halves that were refilled after the device had already begun to play them (each one an
// audible glitch): counted when a refill finishes after its half began, and for every half that
// the device played again unrefilled because the refill came too late.
std::uint32_t late_refills(const OutputState& out);

}  // namespace audio
