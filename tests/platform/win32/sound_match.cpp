// sound_match: checks a recording of live playback against the offline render (both raw 44.1 kHz
// 16-bit stereo): from the first sound on, every recorded frame must be the render's next frame,
// for at least MIN_SECONDS of the render. A sound server under load may drop a stretch or insert
// silence (a gap): past the silence, the check finds where the recording picks the render up
// again, within two seconds, on a stretch of sound (512 frames, or 32 up to the next silence),
// and reports it;
// a frame that is neither the render's next one nor the start of such a stretch is an altered
// sample and fails.
// Usage: sound_match RECORDING.raw RENDER.raw MIN_SECONDS   (exit 0 pass, 1 fail, 2 usage)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Frame = std::uint32_t;  // left and right samples as one word
constexpr long rate = 44'100;
constexpr long resync_frames = 512;
constexpr long min_stretch_frames = 32;
constexpr long search_frames = 2 * rate;

std::vector<Frame> read_frames(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<Frame> frames(bytes.size() / 4);
  if (!frames.empty()) std::memcpy(frames.data(), bytes.data(), frames.size() * 4);
  return frames;
}

long first_sound(const std::vector<Frame>& f) {
  for (long i = 0; i < static_cast<long>(f.size()); ++i)
    if (f[i] != 0) return i;
  return -1;
}

// Frames of sound from `i` up to the next stretch of silence a gap would make (64 frames or
// more), at most resync_frames.
long stretch_length(const std::vector<Frame>& a, long i) {
  long n = 0, zeros = 0;
  while (n < resync_frames && i + n < static_cast<long>(a.size()) && zeros < 64) {
    zeros = a[i + n] == 0 ? zeros + 1 : 0;
    ++n;
  }
  return n - zeros;
}

bool same_stretch(const std::vector<Frame>& a, long i, const std::vector<Frame>& b, long j) {
  const long length = stretch_length(a, i);
  if (length < min_stretch_frames || i < 0 || j < 0 || i + length > static_cast<long>(a.size()) ||
      j + length > static_cast<long>(b.size()))
    return false;
  bool sound = false;
  for (long k = 0; k < length; ++k) {
    if (a[i + k] != b[j + k]) return false;
    sound = sound || a[i + k] != 0;
  }
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: sound_match RECORDING.raw RENDER.raw MIN_SECONDS\n");
    return 2;
  }
  const std::vector<Frame> rec = read_frames(argv[1]), render = read_frames(argv[2]);
  const long wanted = std::atol(argv[3]) * rate;
  long i = first_sound(rec), j = first_sound(render);
  if (i < 0 || j < 0) {
    std::printf("FAIL: %s\n", i < 0 ? "the recording is silent" : "the render is silent");
    return 1;
  }
  std::printf("silence before the first sound: %.3f s recorded, %.3f s in the render\n",
              static_cast<double>(i) / rate, static_cast<double>(j) / rate);
  const long start = j;
  int gaps = 0;
  while (j - start < wanted) {
    if (i >= static_cast<long>(rec.size()) || j >= static_cast<long>(render.size())) {
      std::printf("FAIL: the recording ends %.3f s into the song (%ld s wanted)\n",
                  static_cast<double>(j - start) / rate, wanted / rate);
      return 1;
    }
    if (rec[i] == render[j]) {
      ++i;
      ++j;
      continue;
    }
    // A gap: past any silence the sound server put in, the recording's next stretch of sound
    // must be a stretch of the render near where it stood; otherwise a sample was altered.
    long next = i;
    while (next < static_cast<long>(rec.size()) && next - i < search_frames && rec[next] == 0)
      ++next;
    // The nearest place first: on (frames dropped), then back (a half played again); the song's
    // repeated bars sound alike far away.
    long found = -1;
    for (long d = 0; d < search_frames && found < 0; ++d) {
      if (same_stretch(rec, next, render, j + d)) found = j + d;
      else if (d > 0 && j - d >= start && same_stretch(rec, next, render, j - d)) found = j - d;
    }
    if (found < 0) {
      std::printf("FAIL: altered sample %.6f s into the song (recorded %08x, rendered %08x)\n",
                  static_cast<double>(j - start) / rate, rec[i], render[j]);
      return 1;
    }
    ++gaps;
    std::printf("gap %.3f s into the song: %ld silent frames recorded, the song %s %ld frames\n",
                static_cast<double>(j - start) / rate, next - i,
                found >= j ? "went on by" : "went back by", found >= j ? found - j : j - found);
    i = next;
    j = found;
  }
  std::printf("PASS: %.3f s of the song recorded exactly as rendered, %d gap(s)\n",
              static_cast<double>(j - start) / rate, gaps);
  return 0;
}
