// Offline rendering: a module played through the very source chain of the live player (the song,
// then the stereo narrowing), with no sound device, from the song's first tick (without the live
// start's 400 ms of silence), so the bytes equal what the live output plays after its lead-in.
// Caller's thread; StereoBlend::render on whichever thread renders the chain.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "audio/sound_source.h"
#include "replayer/loader.h"
#include "replayer/song.h"

namespace fcplay {

// Stereo samples in `seconds` of sound, to the nearest sample; none for what is not a number.
std::uint64_t samples_for_seconds(double seconds);
// Stereo samples in `ticks` song ticks: one 20 ms mixer frame per tick.
std::uint64_t samples_for_ticks(std::uint64_t ticks);

// Receives rendered 16-bit stereo PCM, one half (200 ms) at a time, the last one cut to the
// exact length; returns false to stop.
using PcmSink = std::function<bool(std::span<const std::uint8_t>)>;

// Loads a checked `image` into `song` for offline playback, starting at sequence entry `from`.
replayer::LoadError prepare_render(replayer::Song& song, std::span<const std::uint8_t> image,
                                   std::uint32_t from = 0);

// Renders the next `samples` stereo samples of a prepared song into `sink`, blended to
// `stereo_percent` (100 leaves the mixer's output untouched). One render at a time per process.
void render_samples(replayer::Song& song, std::uint64_t samples, int stereo_percent,
                    const PcmSink& sink);

// prepare_render from entry 0 and render_samples at full stereo. Returns the loader's verdict;
// nothing is rendered for a rejected module.
replayer::LoadError render_module(replayer::Song& song, std::span<const std::uint8_t> image,
                                  std::uint64_t samples, const PcmSink& sink);

// The stereo narrowing (audio::blend_stereo) as a link of a source chain: the inner source's
// bytes, blended to `percent`.
class StereoBlend final : public audio::SoundSource {
 public:
  StereoBlend(audio::SoundSource& inner, int percent) : inner_(inner), percent_(percent) {}
  void render(std::span<std::uint8_t> bytes) override;

 private:
  audio::SoundSource& inner_;
  int percent_;
};

}  // namespace fcplay
