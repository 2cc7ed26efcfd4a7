// Drives an accepted module through the C library's calls in an order the input picks, against a
// straight render of the same bytes: renders of any length, seeks forwards and back (inside a
// tick or on its edge), status, pattern and scope reads, scopes switched on and off. The input's
// last byte picks the output, the bytes before it (read backwards) are the calls, and the whole
// input is the module. Every render must give the straight render's bytes at the frames it
// covers, the status must count the frames the song stands at, a pattern read must succeed
// exactly for the entries and voices the module has, and a scope must show the straight render's
// voices for the frames kept since the scopes came on or the song was last placed, and 0 for
// every other frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fc14/fc14.h"

namespace {

constexpr std::size_t most_calls = 48;
constexpr std::uint32_t span_ticks = 40;  // the calls stay within the song's first 800 ms

void fail(const char* what) {
  std::fprintf(stderr, "the C library %s\n", what);
  std::abort();
}

struct Output {
  std::uint32_t rate;
  fc14_interpolation interpolation;
};

// Reads the calls from the end of the input towards its start.
class Calls {
 public:
  Calls(const std::uint8_t* data, std::size_t size)
      : data_(data), left_(std::min(size - 1, most_calls * 3)) {}
  bool more() const { return left_ > 0; }
  std::uint32_t next() { return left_ > 0 ? data_[--left_] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fc14_module* straight = nullptr;
  if (fc14_open_memory(data, size, &straight) != FC14_OK) return 0;
  constexpr Output outputs[] = {{44'100, FC14_INTERPOLATION_EXACT},
                                {44'100, FC14_INTERPOLATION_LINEAR},
                                {22'050, FC14_INTERPOLATION_SMOOTH},
                                {48'000, FC14_INTERPOLATION_SMOOTH},
                                {96'000, FC14_INTERPOLATION_LINEAR}};
  const Output o = outputs[data[size - 1] % std::size(outputs)];
  const std::uint32_t tick = o.rate / FC14_TICKS_PER_SECOND;
  const std::uint64_t span = std::uint64_t{span_ticks} * tick;

  // The straight render of the span, with every voice's scope beside it.
  static std::vector<std::uint8_t> sound;
  static std::vector<std::int16_t> scopes[FC14_VOICES];
  sound.assign(span * FC14_FRAME_BYTES, 0);
  if (fc14_set_output(straight, o.rate, o.interpolation) != FC14_OK ||
      fc14_set_scopes(straight, 1) != FC14_OK ||
      fc14_render(straight, sound.data(), span) != FC14_OK)
    fail("refuses the straight render");
  for (std::uint32_t v = 0; v < FC14_VOICES; ++v) {
    scopes[v].assign(span, 0);
    if (fc14_get_scope(straight, v, span, scopes[v].data(), span) != FC14_OK)
      fail("refuses the straight render's scope");
  }
  fc14_info info{};
  fc14_get_info(straight, &info);
  fc14_close(straight);

  fc14_module* m = nullptr;
  if (fc14_open_memory(data, size, &m) != FC14_OK) fail("opens the same bytes once only");
  if (fc14_set_output(m, o.rate, o.interpolation) != FC14_OK) fail("refuses the output");
  static std::vector<std::uint8_t> piece;
  static std::vector<std::int16_t> points;
  std::uint64_t at = 0;         // the frame the song stands at
  bool scoped = false;          // scopes on
  std::uint64_t kept_from = 0;  // the first frame the scopes keep
  Calls calls(data, size);
  while (calls.more()) {
    const std::uint32_t call = calls.next();
    const std::uint32_t a = calls.next(), b = calls.next();
    switch (call % 6) {
      case 0: {  // render, up to four ticks
        const std::uint64_t n = std::min<std::uint64_t>((a * 256 + b) % (4 * tick + 1), span - at);
        piece.assign(n * FC14_FRAME_BYTES, 0);
        if (fc14_render(m, piece.data(), n) != FC14_OK) fail("refuses to render");
        if (n > 0 &&
            std::memcmp(piece.data(), sound.data() + at * FC14_FRAME_BYTES, piece.size()) != 0)
          fail("renders other sound than the straight render");
        at += n;
        break;
      }
      case 1: {  // seek: onto a tick's edge, or inside a tick
        const std::uint64_t to = std::min<std::uint64_t>(
            std::uint64_t{a % span_ticks} * tick + (b % 2 == 0 ? 0 : b * 7 % tick), span);
        if (fc14_seek(m, to) != FC14_OK) fail("refuses to seek");
        at = to;
        kept_from = to;
        break;
      }
      case 2: {  // status
        fc14_status s{};
        if (fc14_get_status(m, &s) != FC14_OK || s.frames != at)
          fail("gives a status at another frame than the song's");
        if (s.entry >= info.sequence_entries || s.row > 31)
          fail("gives a status outside the song");
        break;
      }
      case 3: {  // pattern, also for entries and voices the module does not have
        fc14_pattern p{};
        const std::uint32_t entry = a % (info.sequence_entries + 2), voice = b % 6;
        const bool there = entry < info.sequence_entries && voice < FC14_VOICES;
        if ((fc14_get_pattern(m, entry, voice, &p) == FC14_OK) != there)
          fail("reads a pattern it should refuse, or refuses one it has");
        break;
      }
      case 4: {  // scopes on or off
        const int on = a % 2;
        if (fc14_set_scopes(m, on) != FC14_OK) fail("refuses the scopes");
        if (on && !scoped) kept_from = at;
        scoped = on;
        break;
      }
      case 5: {  // a scope window ending near the frame the song stands at
        const std::uint32_t voice = a % FC14_VOICES;
        const std::uint64_t end = at + b % 8 >= 4 ? at + b % 8 - 4 : 0;  // up to 3 ahead
        const std::size_t count = (a * 131 + b) % 2049;
        points.assign(count, 1);
        const fc14_result r = fc14_get_scope(m, voice, end, points.data(), count);
        if (r != (scoped ? FC14_OK : FC14_ERROR_ARGUMENT)) fail("answers a scope wrongly");
        if (!scoped) break;
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint64_t frame = end + i - count;  // wraps below frame 0: never kept
          const bool kept = end + i >= count && frame >= kept_from && frame < at &&
                            at - frame <= FC14_SCOPE_FRAMES;
          if (points[i] != (kept ? scopes[voice][frame] : 0))
            fail("shows a scope other than the straight render's voices");
        }
        break;
      }
    }
  }
  fc14_close(m);
  return 0;
}
