// fcplay --out through libsndfile: each format's file decodes back to stereo of the render's
// length, WAV and FLAC to exactly the render (the FLAC round trip), Ogg Vorbis close to it, Opus
// close to the 48 kHz render; an extension with no format is refused with the known ones, before
// anything is written.
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/tools/fcplay/cli_runner.h"

namespace fcplay::test {
namespace {

struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<short> samples;  // interleaved
};

// A file that does not open is recorded as a failure and returned with rate 0 and no samples: the
// ASSERT macros cannot be used in a function that returns a value.
Decoded decode(const std::string& path) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (f == nullptr) {
    ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
    return d;
  }
  d.rate = info.samplerate;
  d.channels = info.channels;
  d.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
  // Cut to the frames really read, so a header that promises more than the file holds shows up as
  // a wrong length instead of trailing zeros.
  d.samples.resize(
      static_cast<std::size_t>(sf_readf_short(f, d.samples.data(), info.frames) * info.channels));
  sf_close(f);
  return d;
}

// The divisor is at least 1, so no samples give 0 and not a division by zero.
double rms(const std::vector<short>& samples) {
  double sum = 0;
  for (const short v : samples) sum += double(v) * v;
  return std::sqrt(sum / std::max<std::size_t>(samples.size(), 1));
}

// The signal-to-error ratio of `decoded` against `reference`, in dB.
double snr_db(const std::vector<short>& reference, const std::vector<short>& decoded) {
  // Only the length both have is compared, so callers check the sizes themselves. The error is
  // held to at least 1, which keeps the ratio finite for identical samples. An error with a
  // sixteenth of the signal's energy gives 10 × log10(16), about 12.04 dB, just over the limit of
  // 12 used below.
  double signal = 0, error = 0;
  for (std::size_t k = 0; k < reference.size() && k < decoded.size(); ++k) {
    const double r = reference[k], e = decoded[k] - r;
    signal += r * r;
    error += e * e;
  }
  return 10 * std::log10(signal / std::max(error, 1.0));
}

TEST(FcplayOut, EachFormatDecodesToTheRenderWavAndFlacExactly) {
  const std::string module = write_module_file("speeds.fc14", speed_change_song());
  // Shared by the references and each --out run, so that they differ in format and rate alone.
  const std::string args = " --seconds 0.5 --from 1 --stereo 60 " + module;
  const std::string wav = temp("reference.wav");
  ASSERT_EQ(fcplay("--wav " + wav + args).code, 0);
  const std::string pcm = slurp(wav).substr(44);
  std::vector<short> reference(pcm.size() / 2);
  std::memcpy(reference.data(), pcm.data(), pcm.size());  // little-endian host
  ASSERT_EQ(reference.size(), 2u * 22'050);

  // Opus is rendered at 48,000 Hz, where samples do not line up with those at 44,100 Hz, so it
  // needs a reference of its own: half a second is 24,000 frames.
  const std::string wav48 = temp("reference48.wav");
  ASSERT_EQ(fcplay("--wav " + wav48 + " --rate 48000" + args).code, 0);
  const std::string pcm48 = slurp(wav48).substr(44);
  std::vector<short> reference48(pcm48.size() / 2);
  std::memcpy(reference48.data(), pcm48.data(), pcm48.size());
  ASSERT_EQ(reference48.size(), 2u * 24'000);

  // The kind picks the check: equal samples, a signal-to-error ratio against the 44,100 Hz
  // reference, or the same ratio against the 48,000 Hz one.
  enum Kind { exact, lossy, at_48000 };
  struct Case {
    const char* name;
    Kind kind;
  };
  for (const Case& c : {Case{"out.wav", exact}, Case{"out.flac", exact}, Case{"OUT.FLAC", exact},
                        Case{"out.ogg", lossy}, Case{"out.opus", at_48000}}) {
    SCOPED_TRACE(c.name);
    const std::string path = temp(c.name);
    const Result r = fcplay("--out " + path + args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    const Decoded d = decode(path);
    EXPECT_EQ(d.channels, 2);
    if (c.kind == at_48000) {  // rendered at 48 kHz (smooth), then encoded
      EXPECT_EQ(d.rate, 48'000);
      EXPECT_EQ(d.samples.size(), reference48.size());
      // The mean level does not depend on the number of samples, so it can be held against the
      // 44,100 Hz render: within 20 percent.
      EXPECT_NEAR(rms(d.samples) / rms(reference), 1.0, 0.2);
      EXPECT_GT(snr_db(reference48, d.samples), 12) << "the lossy file still sounds like the render";
      continue;
    }
    EXPECT_EQ(d.rate, 44'100);
    EXPECT_EQ(d.samples.size(), reference.size());
    if (c.kind == exact) {
      EXPECT_TRUE(d.samples == reference);
    } else {
      EXPECT_GT(snr_db(reference, d.samples), 12) << "the lossy file still sounds like the render";
    }
  }
  // The loop's first case left this file behind. Whole files are compared here, headers included,
  // where the loop compared decoded samples.
  EXPECT_EQ(slurp(temp("out.wav")), slurp(wav)) << "--out's WAV is --wav's file";
}

// The names cover an unknown extension, none at all, a dot that belongs to the folder, and a bare
// dash. Each must give exit code 2 and one line that repeats the name and lists the formats.
TEST(FcplayOut, UnknownExtensionsAreRefusedWithTheKnownOnesAndBadPathsWithTheReason) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  for (const std::string& name :
       {temp("song.mp4"), temp("song"), temp("flac.d/song"), std::string("-")}) {
    SCOPED_TRACE(name);
    const Result r = fcplay("--out " + name + " " + module);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(one_line(r.err)) << r.err;
    EXPECT_NE(r.err.find("--out " + name + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("known: .wav (WAV), .flac (FLAC), .ogg (Ogg Vorbis), .opus (Opus)"),
              std::string::npos)
        << r.err;
    // The dash is not a path made by `temp`, so there is no file to look for.
    if (name != "-") {
      EXPECT_FALSE(std::ifstream(name).good());
    }
  }
  // Two outputs in one command are refused, although each would do alone.
  const Result both = fcplay("--out " + temp("a.flac") + " --wav " + temp("a.wav") + " " + module);
  EXPECT_EQ(both.code, 2);
  // The extension is known here, so the command gets as far as opening the file; that failure ends
  // with code 1, not the 2 of a refused command line.
  const std::string unwritable = temp("missing_folder") + "/song.flac";
  const Result r = fcplay("--out " + unwritable + " " + module);
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(one_line(r.err)) << r.err;
  EXPECT_NE(r.err.find(unwritable + ": cannot open for writing"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace fcplay::test
