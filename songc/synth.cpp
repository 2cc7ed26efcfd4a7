// Sound synthesis for the compiler: waveform cycles and drum or pad samples.
#include "songc/synth.h"

#include <cmath>
#include <set>

#include "replayer/module_format.h"

namespace songc {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr long max_sample_words = replayer::max_sample_words;  // as a long, for the sums below

// sin(2 pi x) by folding x into a quarter turn and a Taylor series to the 11th power.
double sine_turns(double x) {
  x -= std::floor(x);  // 0 <= x < 1
  double sign = 1.0;
  if (x >= 0.5) {
    x -= 0.5;
    sign = -1.0;
  }
  if (x > 0.25) x = 0.5 - x;  // 0 <= x <= 1/4
  const double a = 2.0 * pi * x;
  const double a2 = a * a;
  double term = a, sum = a;
  for (int n = 1; n <= 5; ++n) {
    term *= -a2 / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sign * sum;
}

// A level rounded to the nearest signed byte, clipped to its range.
std::int8_t to_byte(double v) {
  double r = std::floor(v + 0.5);
  if (r > 127) r = 127;
  if (r < -128) r = -128;
  return static_cast<std::int8_t>(r);
}

// base^n by repeated multiplication (exact steps, no library call).
double power(double base, int n) {
  double r = 1.0;
  while (n-- > 0) r *= base;
  return r;
}

// A xorshift generator: the same noise from the same seed everywhere.
struct Noise {
  std::uint32_t state;
  double next() {  // -1 .. 1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state & 0xFFFF) / 32767.5 - 1.0;
  }
};

// Reads options with defaults and reports the first one a shape does not know.
class OptionReader {
 public:
  OptionReader(const Options& options, std::string shape)
      : options_(options), shape_(std::move(shape)) {}
  long integer(const std::string& key, long fallback, long lo, long hi) {
    used_.insert(key);
    const auto it = options_.find(key);
    if (it == options_.end()) return fallback;
    const auto v = parse_int(it->second);
    if (!v || *v < lo || *v > hi) {
      fail("option " + key + " must be a number from " + std::to_string(lo) + " to " +
           std::to_string(hi));
      return fallback;
    }
    return *v;
  }
  bool flag(const std::string& key) {
    used_.insert(key);
    return options_.count(key) != 0;
  }
  std::string finish() {
    for (const auto& [key, value] : options_)
      if (!used_.count(key)) fail("unknown option '" + key + "' for shape '" + shape_ + "'");
    return error_;
  }
  void fail(const std::string& message) {
    if (error_.empty()) error_ = message;
  }

 private:
  const Options& options_;
  std::string shape_;
  std::set<std::string> used_;
  std::string error_;
};

// The "data" shape: the values written in the body, two a word.
void from_raw(SynthResult& sound, const std::vector<long>& raw, OptionReader& options) {
  if (raw.size() < 4 || raw.size() % 2 != 0) {
    options.fail("data needs an even number of values, at least 4");
    return;
  }
  for (long v : raw) {
    if (v < -128 || v > 127) {
      options.fail("data value " + std::to_string(v) + " is outside -128..127");
      return;
    }
    sound.data.push_back(static_cast<std::int8_t>(v));
  }
  sound.words = static_cast<std::uint16_t>(raw.size() / 2);
}

// One cycle of a waveform shape, `bytes` long, at amplitude `amp`; false for a shape that is none.
bool waveform_cycle(const std::string& shape, long bytes, double amp, OptionReader& options,
                    std::vector<std::int8_t>& data) {
  if (shape == "sine") {
    for (long i = 0; i < bytes; ++i) data.push_back(to_byte(amp * sine_turns(double(i) / bytes)));
  } else if (shape == "triangle") {
    for (long i = 0; i < bytes; ++i) {
      const double x = double(i) / bytes;  // rises from 0 to the peak at 1/4, falls to -peak at 3/4
      const double v = x < 0.25 ? 4 * x : (x < 0.75 ? 2 - 4 * x : 4 * x - 4);
      data.push_back(to_byte(amp * v));
    }
  } else if (shape == "saw") {
    for (long i = 0; i < bytes; ++i)
      data.push_back(to_byte(amp * (1.0 - 2.0 * (double(i) + 0.5) / bytes)));
  } else if (shape == "pulse") {
    const long duty = options.integer("duty", 50, 1, 99);
    // Levels chosen so that the cycle has no DC part: a thin pulse is a tall spike over a
    // shallow floor, so that a voice starting or stopping does not thump.
    const long high = std::max(1L, (bytes * duty + 50) / 100);
    const double up = double(bytes - high), down = double(high);
    const double scale = amp / std::max(up, down);
    for (long i = 0; i < bytes; ++i) data.push_back(to_byte(i < high ? up * scale : -down * scale));
  } else if (shape == "noise") {
    Noise noise{static_cast<std::uint32_t>(options.integer("seed", 1, 1, 0x7FFFFFFF))};
    for (long i = 0; i < bytes; ++i) data.push_back(to_byte(amp * noise.next()));
  } else {
    return false;
  }
  return true;
}

// Detuned saws whose cycle counts differ by one over the loop: a slowly beating chorus that
// sounds at the pitch of a `cycle`-byte waveform and loops seamlessly.
void pad_sample(SynthResult& sound, OptionReader& options) {
  const long cycle = options.integer("cycle", 32, 4, 256);
  const long cycles = options.integer("cycles", 64, 2, 1024);
  const long voices = options.integer("voices", 3, 1, 5);
  const double amp = static_cast<double>(options.integer("amp", 120, 1, 127));
  const long bytes = cycle * cycles;
  if (bytes % 2 != 0 || bytes / 2 > max_sample_words) options.fail("pad is too long");
  for (long i = 0; i < bytes && bytes / 2 <= max_sample_words; ++i) {
    double sum = 0;
    for (long v = 0; v < voices; ++v) {
      const double count = static_cast<double>(cycles + v - voices / 2);
      const double phase = double(i) * count / double(bytes);
      sum += 1.0 - 2.0 * (phase - std::floor(phase));
    }
    sound.data.push_back(to_byte(amp * sum / double(voices)));
  }
  sound.words = static_cast<std::uint16_t>(bytes / 2);
}

// A kick (a sine swept down in pitch), a snare (a drum-head tone and noise) or a hat (the highs of
// noise), each fading out over its length.
void drum_sample(const std::string& shape, SynthResult& sound, OptionReader& options) {
  const long rate = options.integer("rate", 16574, 2000, 60000);  // 16574 Hz is note C-4
  const long ms =
      options.integer("ms", shape == "hat" ? 60 : (shape == "kick" ? 160 : 180), 5, 2000);
  const double amp = static_cast<double>(options.integer("amp", 127, 1, 127));
  Noise noise{static_cast<std::uint32_t>(options.integer("seed", 7, 1, 0x7FFFFFFF))};
  const long from = options.integer("from", 170, 20, 5000);  // kick: start and end pitch in Hz
  const long to = options.integer("to", 48, 20, 5000);
  const long tone = options.integer("tone", 185, 20, 5000);  // snare: drum-head pitch in Hz
  long bytes = rate * ms / 1000;
  bytes += bytes % 2;
  if (bytes / 2 > max_sample_words) options.fail("the sound is too long for one sample");
  double phase = 0, last = 0;
  for (long i = 0; i < bytes && bytes / 2 <= max_sample_words; ++i) {
    const double t = double(i) / double(bytes);  // 0..1 over the sound
    double v = 0;
    if (shape == "kick") {
      const double sweep = power(1.0 - std::min(1.0, t * 3.0), 3);
      phase += (to + (from - to) * sweep) / double(rate);
      v = sine_turns(phase) * power(1.0 - t, 2);
    } else if (shape == "snare") {
      phase += double(tone) / double(rate);
      v = 0.55 * sine_turns(phase) * power(1.0 - t, 8) + 0.75 * noise.next() * power(1.0 - t, 3);
    } else {
      const double n = noise.next();
      v = 0.8 * (n - last) * power(1.0 - t, 4);  // a difference of noise: the highs only
      last = n;
    }
    sound.data.push_back(to_byte(amp * v));
  }
  sound.words = static_cast<std::uint16_t>(bytes / 2);
}

// Makes the sample loop from byte `loop_from` to its end, or says why it cannot.
void loop_sample(SynthResult& sound, long loop_from) {
  if (loop_from % 2 != 0 || loop_from + 4 > 2L * sound.words) {
    sound.error = "loop start must be even and at least 2 words before the sample's end";
    return;
  }
  sound.repeat_start = static_cast<std::uint16_t>(loop_from);
  sound.repeat_words = static_cast<std::uint16_t>(sound.words - loop_from / 2);
  // The mixer reads one byte past a region's end: give it the loop's first byte.
  sound.data.push_back(sound.data[static_cast<std::size_t>(loop_from)]);
  sound.data.push_back(0);
}

}  // namespace

SynthResult synth_waveform(const std::string& shape, const Options& options,
                           const std::vector<long>& raw) {
  SynthResult sound;
  OptionReader reader(options, shape);
  if (shape == "data") {
    from_raw(sound, raw, reader);
    if (sound.error.empty() && sound.words > replayer::max_waveform_words)
      reader.fail("a waveform holds at most 128 words");
    sound.error = reader.finish();
    sound.repeat_words = sound.words;
    return sound;
  }
  const long words = reader.integer("words", 16, 2, replayer::max_waveform_words);
  const double amp = static_cast<double>(reader.integer("amp", 127, 1, 127));
  if (!waveform_cycle(shape, 2 * words, amp, reader, sound.data)) {
    sound.error =
        "unknown waveform shape '" + shape + "' (sine, triangle, saw, pulse, noise, data)";
    return sound;
  }
  sound.words = static_cast<std::uint16_t>(words);
  sound.repeat_words = sound.words;
  sound.error = reader.finish();
  return sound;
}

SynthResult synth_sample(const std::string& shape, const Options& options,
                         const std::vector<long>& raw) {
  SynthResult sound;
  OptionReader reader(options, shape);
  bool looped = false;  // loop from `loop_from` to the end
  long loop_from = 0;
  if (shape == "data") {
    from_raw(sound, raw, reader);
    looped = reader.flag("loop");
    if (looped) {
      const auto it = options.find("loop");
      if (!it->second.empty()) loop_from = reader.integer("loop", 0, 0, 2L * max_sample_words - 4);
    }
  } else if (shape == "pad") {
    pad_sample(sound, reader);
    looped = true;
  } else if (shape == "kick" || shape == "snare" || shape == "hat") {
    drum_sample(shape, sound, reader);
  } else {
    sound.error = "unknown sample shape '" + shape + "' (kick, snare, hat, pad, data)";
    return sound;
  }
  sound.error = reader.finish();
  if (!sound.error.empty() || !looped) return sound;
  loop_sample(sound, loop_from);
  return sound;
}

}  // namespace songc
