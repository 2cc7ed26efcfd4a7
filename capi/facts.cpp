// The module's facts and the song's length, found on a freshly loaded copy of the state (the
// handle's own song is not touched), walked in place. Caller's thread; these calls allocate a
// scratch state.
#include <algorithm>
#include <memory>

#include "capi/guarded.h"
#include "capi/module_handle.h"
#include "replayer/loader.h"
#include "replayer/song_walk.h"

static_assert(FC14_SAMPLES == replayer::sample_count && FC14_WAVEFORMS == replayer::waveform_count);
static_assert(FC14_VOICES == replayer::voice_count && FC14_TICK_FRAMES == audio::tick_frames);
// The header's units are the one sound format's.
static_assert(FC14_SAMPLE_RATE == platform::sound_rate &&
              FC14_CHANNELS == platform::sound_channels &&
              FC14_FRAME_BYTES == platform::sound_frame_bytes &&
              FC14_TICKS_PER_SECOND == audio::ticks_per_second);
static_assert(FC14_MIN_RATE == audio::min_listening_rate &&
              FC14_MAX_RATE == audio::max_listening_rate);

namespace {

// The module loaded afresh and placed at `entry`.
std::unique_ptr<replayer::ReplayerState> loaded(const fc14_module& m, std::uint32_t entry) {
  auto state = std::make_unique<replayer::ReplayerState>();
  replayer::player_load(*state, m.image);
  replayer::start_at_entry(*state, entry);
  return state;
}

fc14_slot slot(const replayer::SampleSlot& s) {
  return {s.offset, s.words, s.repeat_offset, s.repeat_words};
}

}  // namespace

extern "C" {

fc14_result fc14_get_info(const fc14_module* module, fc14_info* info) {
  if (module == nullptr || info == nullptr) return FC14_ERROR_ARGUMENT;
  return fc14::guarded([&] {
    const auto s = loaded(*module, 0);  // the facts are the whole song's
    fc14_info f{};
    f.size_bytes = module->image.size();
    f.sequence_entries = s->seq_count;
    f.patterns = s->pattern_count;
    f.volume_sequences = s->vol_count;
    f.frequency_sequences = s->freq_count;
    f.sample_data_bytes = replayer::sample_data_bytes(*s);
    f.speed = s->speed;
    std::transform(s->slots, s->slots + FC14_SAMPLES, f.samples, slot);
    std::transform(s->slots + FC14_SAMPLES, s->slots + FC14_SAMPLES + FC14_WAVEFORMS, f.waveforms,
                   slot);
    const replayer::SongWalk pass = replayer::walk_song_through(*s);  // the facts are read first
    f.song_ticks = pass.ticks;
    f.song_wraps = pass.wrapped ? 1 : 0;
    *info = f;
    return FC14_OK;
  });
}

fc14_result fc14_length_ticks(const fc14_module* module, std::uint32_t passes,
                              std::uint64_t* ticks) {
  if (module == nullptr || ticks == nullptr || passes > FC14_MAX_PASSES) return FC14_ERROR_ARGUMENT;
  return fc14::guarded([&] {
    *ticks = replayer::walk_song_through(*loaded(*module, module->start_entry), passes).ticks;
    return FC14_OK;
  });
}

}  // extern "C"
