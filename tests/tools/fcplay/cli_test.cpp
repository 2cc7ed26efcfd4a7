// The command-line contract of the built fcplay program: exit codes and one-line messages, the
// WAV header and lengths for --seconds, --loops and --from, --stereo, --rate and --interpolation,
// standard output as a pipe, the JSON shape of --info, and exit code 1 with one line where no
// sound device opens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "fc14/fc14.h"

#include "tests/tools/fcplay/cli_runner.h"

namespace fcplay::test {
namespace {


// These failures depend on the arguments, so the module written here is a good one, and each run
// must leave standard output empty. The --rate 22049 case pins the lower bound, since a later test
// renders at 22050. The --from 3 case is refused because of this module: speed_change_song, used
// further down, accepts the same option.
TEST(FcplayCli, WrongArgumentsGiveAUsageLineAndExitCode2) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  // The first element is spelled std::string("") because a braced list in a range-for needs one
  // common element type, and the others are std::string sums. It stands for a call with no
  // arguments at all.
  for (const std::string& args :
       {std::string(""), "--bogus " + module, "--loops 2 --seconds 1 " + module,
        "--json " + module, "--stereo 101 " + module, "--loops 0 " + module,
        "--seconds -1 " + module, "--info --wav x.wav " + module, "--from 3 " + module,
        "--rate 22049 --wav x.wav " + module, "--rate 192001 --wav x.wav " + module,
        "--interpolation cubic " + module}) {
    SCOPED_TRACE(args);
    const Result r = fcplay(args);
    EXPECT_EQ(r.code, 2);
    // rfind with position 0 can match only at the start, so this is a prefix test. One line is not
    // demanded here, because a usage text may follow the message.
    EXPECT_EQ(r.err.rfind("fcplay: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // Help that was asked for is a success: exit code 0, with the text on standard output rather
  // than standard error.
  const Result help = fcplay("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--wav", "--seconds", "--loops", "--from", "--stereo", "--rate",
                             "--interpolation", "--info", "--json", "q, Escape or Ctrl-C",
                             "Exit codes"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// Whole numbers are decimal, as people read them: leading zeros are zeros (the library's octal
// reading took --rate 060000 as 24,576 Hz and --from 010 as entry 8); a sign, a base's prefix,
// an exponent or spaces are refused in one line.
TEST(FcplayCli, WholeNumbersAreDecimal) {
  // Voice 0 of each added entry plays its own pattern, built from 12 + 3 * e. The entry added for
  // e = 8 gets full_pattern(36) and the one for e = 10 gets full_pattern(42), so a start at the
  // wrong entry changes the rendered bytes.
  replayer::ModuleSpec spec = basic_module();
  spec.patterns.clear();
  for (int e = 0; e < 12; ++e) {  // each entry its own note, so that entries sound apart
    spec.patterns.push_back(full_pattern(12 + 3 * e));
    spec.sequences.push_back(
        replayer::sequence_entry({static_cast<std::uint8_t>(e), 0, 0, 0}, e == 0 ? 3 : 0));
  }
  const std::string module = write_module_file("twelve.fc14", replayer::write_module(spec));
  // With "--wav -" the whole WAV arrives in r.out, so two renders can be compared as strings. The
  // lambda returns a value, which rules out ASSERT macros (they return void). After a failed run
  // it therefore still hands back whatever was written.
  const auto render = [&](const std::string& args) {
    const Result r = fcplay("--wav - " + args + " " + module);
    EXPECT_EQ(r.code, 0) << args << ": " << r.err;
    return r.out;
  };
  struct Same {
    const char* written;
    const char* meant;
  };
  for (const Same c : {Same{"--seconds 0.5 --rate 060000", "--seconds 0.5 --rate 60000"},
                       Same{"--seconds 0.5 --rate 048000", "--seconds 0.5 --rate 48000"},
                       Same{"--seconds 0.5 --from 010", "--seconds 0.5 --from 10"},
                       Same{"--seconds 0.5 --stereo 010", "--seconds 0.5 --stereo 10"},
                       Same{"--from 11 --loops 01", "--from 11 --loops 1"}})
    EXPECT_TRUE(render(c.written) == render(c.meant)) << c.written;
  // This guards the --from 010 comparison above: if entries 8 and 10 sounded alike, that
  // comparison would also hold under an octal reading.
  EXPECT_FALSE(render("--seconds 0.5 --from 010") == render("--seconds 0.5 --from 8"));
  // Apart from --from -1, each value would be in range if its notation were understood: 0x5622 is
  // 22050, 4.8e4 is 48000 and 0b1 is 1. The refusal is thus about the spelling and not the size.
  // The inner quotes carry the leading space through the shell.
  for (const char* args : {"--rate 0x5622", "--rate 4.8e4", "--stereo +5", "--from -1",
                           "--loops 0b1", "--rate ' 48000'"}) {
    SCOPED_TRACE(args);
    const Result r = fcplay("--wav - " + std::string(args) + " " + module);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(" is not a whole number from "), std::string::npos) << r.err;
    // The line break inside the searched text requires the message to end right there and the
    // usage to start on the next line.
    EXPECT_NE(r.err.find(" in decimal digits\nusage: fcplay "), std::string::npos) << r.err;
  }
}

TEST(FcplayCli, BadModulesGiveOneLineNamingTheFileAndExitCode2) {
  // Each image breaks one thing. The first has a full-length body with a changed first byte. The
  // second keeps its magic but stops at 120 bytes, short of the 180-byte header, so it must get
  // past the magic check to earn its own message.
  auto wrong_magic = plain_song();
  wrong_magic[0] = 'X';
  auto truncated = plain_song();
  truncated.resize(120);
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {{temp("missing.fc14"), "cannot open the file"},
                        {write_module_file("empty.fc14", {}), "the file is empty"},
                        {write_module_file("magic.fc14", wrong_magic), "not an FC14 module"},
                        {write_module_file("cut.fc14", truncated), "180-byte header"}};
  for (const Case& c : cases) {
    // The three modes are playback, --info and rendering. A bad module has to be reported the same
    // way in each, before a sound device or an output file comes into play.
    for (const std::string& mode : {std::string(), std::string("--info "), "--wav " + temp("never.wav") + " "}) {
      SCOPED_TRACE(mode + c.path);
      const Result r = fcplay(mode + c.path);
      EXPECT_EQ(r.code, 2);
      EXPECT_TRUE(one_line(r.err)) << r.err;
      EXPECT_NE(r.err.find(c.path + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
  }
  // One check after the loops is enough, because every --wav run above names this same file.
  EXPECT_FALSE(std::ifstream(temp("never.wav")).good());
}

TEST(FcplayCli, RenderLengthsFollowSecondsLoopsAndFrom) {
  const std::string module = write_module_file("speeds.fc14", speed_change_song());
  const std::string wav = temp("out.wav");
  struct Case {
    std::string args;
    std::uint32_t samples;
  };
  // Lengths are in stereo frames, and one tick is 44100 / 50 = 882 of them. "--from 2" plays 32
  // rows at speed 5 and 32 at speed 3: 256 ticks, or 225,792 frames. With "--from 3 --loops 2"
  // only the first pass is shortened, to 32 * 3 ticks, and the second is the whole song. 0.25
  // seconds is 12.5 ticks, so a render may stop inside a tick.
  const Case cases[] = {
      {"", speed_change_song_ticks * 882},  // one pass by default
      {"--loops 2", 2 * speed_change_song_ticks * 882},
      {"--seconds 0.25", 11'025},
      {"--seconds 0", 0},
      {"--from 2", 32 * (5 + 3) * 882},
      {"--from 3 --loops 2", (32 * 3 + speed_change_song_ticks) * 882},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = fcplay("--wav " + wav + " " + c.args + " " + module);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << "no progress bar when standard error is not a terminal";
    const std::string w = slurp(wav);
    // A frame is 4 bytes after a 44-byte header. This has to be an ASSERT, because le32 below
    // indexes the string without a bounds check. With --seconds 0 the header alone remains, and
    // the last field read, at bytes 40 to 43, still fits.
    ASSERT_EQ(w.size(), 44u + 4 * c.samples);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data.
    EXPECT_EQ(le32(w, 4), 36 + 4 * c.samples);
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(w, 16), 16u);
    // Two 16-bit fields are read as one little-endian number: the format tag is the low half and
    // the channel count the high half. Offset 32 below is read the same way.
    EXPECT_EQ(le32(w, 20), 1u | (2u << 16));  // integer PCM, two channels
    EXPECT_EQ(le32(w, 24), 44'100u);
    EXPECT_EQ(le32(w, 28), 176'400u);
    EXPECT_EQ(le32(w, 32), 4u | (16u << 16));  // block align 4, 16 bits
    EXPECT_EQ(w.substr(36, 4), "data");
    EXPECT_EQ(le32(w, 40), 4 * c.samples);
  }
  // The first passes of "--from 3 --loops 2" and "--from 3" are the same sound.
  ASSERT_EQ(fcplay("--wav " + wav + " --from 3 " + module).code, 0);
  // The next run overwrites the same path, so the shorter render is kept in memory first.
  const std::string from3 = slurp(wav);
  ASSERT_EQ(fcplay("--wav " + wav + " --from 3 --loops 2 " + module).code, 0);
  // The headers are skipped because their size fields differ between the two renders.
  EXPECT_EQ(slurp(wav).substr(44, from3.size() - 44), from3.substr(44));
}

TEST(FcplayCli, RatesAndInterpolationsRenderTheLibrarysSound) {
  const auto image = speed_change_song();
  const std::string module = write_module_file("speeds.fc14", image);
  struct Case {
    std::string args;
    std::uint32_t rate;
    fc14_interpolation q;
  };
  // The rows also pin the defaults: with neither option the output is exact at 44100 Hz, while
  // another rate without --interpolation gives smooth. The rate 96001 does not divide by 50, so
  // the frame count below is rounded down: 320 * 96001 / 50 = 614,406.4 becomes 614,406.
  const Case cases[] = {{"", 44'100, FC14_INTERPOLATION_EXACT},
                        {"--interpolation exact --rate 44100", 44'100, FC14_INTERPOLATION_EXACT},
                        {"--interpolation smooth", 44'100, FC14_INTERPOLATION_SMOOTH},
                        {"--rate 48000", 48'000, FC14_INTERPOLATION_SMOOTH},
                        {"--rate 22050 --interpolation linear", 22'050, FC14_INTERPOLATION_LINEAR},
                        {"--rate 96001 --interpolation smooth", 96'001, FC14_INTERPOLATION_SMOOTH}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = fcplay("--wav - --from 1 --loops 1 --stereo 70 " + c.args + " " + module);
    ASSERT_EQ(r.code, 0) << r.err;
    // One pass from entry 1 is 32 x (2 + 5 + 3) ticks; tick k starts at floor(k x rate / 50).
    const std::uint64_t frames = std::uint64_t{32 * 10} * c.rate / 50;
    ASSERT_EQ(r.out.size(), 44 + 4 * frames);
    EXPECT_EQ(le32(r.out, 24), c.rate);
    EXPECT_EQ(le32(r.out, 28), 4 * c.rate);
    fc14_module* m = nullptr;
    // The reference sound comes from the library with the same entry, stereo width, rate and
    // interpolation as the command line. Any setting changed in one place must be changed in the
    // other.
    ASSERT_EQ(fc14_open_memory(image.data(), image.size(), &m), FC14_OK);
    fc14_start_at(m, 1);
    fc14_set_stereo(m, 70);
    ASSERT_EQ(fc14_set_output(m, c.rate, c.q), FC14_OK);
    std::string pcm(4 * frames, '\0');
    fc14_render(m, pcm.data(), frames);
    fc14_close(m);
    EXPECT_TRUE(r.out.compare(44, std::string::npos, pcm) == 0);
  }
}

TEST(FcplayCli, RatesThatDoNotGoWithTheOutputAreRefusedInOneLine) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  struct Case {
    std::string args;
    const char* says;
  };
  // The pairs are given in both option orders and for files as well as playback. Opus with exact
  // is refused even though no rate is written, since Opus files are 48000 Hz and exact needs
  // 44100.
  const Case cases[] = {
      {"--interpolation exact --rate 48000 --wav " + temp("x.wav"), "exact plays at 44100 Hz only"},
      {"--out " + temp("x.opus") + " --rate 44100", "Opus files are 48000 Hz"},
      {"--out " + temp("x.opus") + " --interpolation exact", "exact plays at 44100 Hz only"},
      {"--rate 48000 --interpolation exact", "exact plays at 44100 Hz only"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = fcplay(c.args + " " + module);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(one_line(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::ifstream(temp("x.wav")).good());
  EXPECT_FALSE(std::ifstream(temp("x.opus")).good());
}

TEST(FcplayCli, StandardOutputAndStereoNarrowing) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  const std::string wav = temp("plain.wav");
  ASSERT_EQ(fcplay("--wav " + wav + " --seconds 1 " + module).code, 0);
  const std::string file = slurp(wav);
  const Result piped = fcplay("--wav - --seconds 1 " + module);
  ASSERT_EQ(piped.code, 0);
  // Equality covers the header too, so its size fields must be right on standard output, and no
  // other text may be mixed into the stream.
  EXPECT_EQ(piped.out, file);
  EXPECT_EQ(fcplay("--wav - --seconds 1 --stereo 100 " + module).out, file);

  // The fixture's voices 0 and 3 (left) and 1 and 2 (right) play different notes.
  const std::string mono = fcplay("--wav - --seconds 1 --stereo 0 " + module).out;
  // The loop below is bounded by file.size() but also reads mono, so the sizes must match first.
  ASSERT_EQ(mono.size(), file.size());
  bool sides_differ = false;
  for (std::size_t i = 44; i + 4 <= file.size(); i += 4) {
    ASSERT_EQ(mono.compare(i, 2, mono, i + 2, 2), 0) << "mono at byte " << i;
    sides_differ |= file.compare(i, 2, file, i + 2, 2) != 0;
    // The low half of a frame is the left sample and the high half the right. The cast to int16_t
    // restores the sign, so 0xFFFE becomes -2.
    const auto l = static_cast<std::int16_t>(le32(file, i) & 0xFFFF);
    const auto r = static_cast<std::int16_t>(le32(file, i) >> 16);
    const auto m = static_cast<std::int16_t>(le32(mono, i) & 0xFFFF);
    // At width 0 both sides carry the average, and integer division rounds it toward zero: l = -3
    // and r = 0 give -300 / 200 = -1, where a right shift would give -2.
    ASSERT_EQ(m, (l * 100 + r * 100) / 200);
  }
  EXPECT_TRUE(sides_differ) << "the fixture should not be mono already";
}

TEST(FcplayCli, InfoPrintsTheFactsAsTextAndJson) {
  const std::string module = write_module_file("early.fc14", early_end_song());
  const Result text = fcplay("--info " + module);
  ASSERT_EQ(text.code, 0) << text.err;
  // The runs of spaces are part of the expected text, so a change to the column width fails here.
  // The 2.40 s are 120 ticks at 50 a second.
  for (const char* fact : {"sequence entries     3", "patterns             2", "speed                3",
                           "song length          2.40 s", "waveform  0"})
    EXPECT_NE(text.out.find(fact), std::string::npos) << fact << "\n" << text.out;

  const Result r = fcplay("--info --json " + module);
  ASSERT_EQ(r.code, 0) << r.err;
  // j is const, so operator[] cannot insert a missing key. A renamed field trips the JSON
  // library's own assertion or is undefined behaviour, not an ordinary test failure.
  const nlohmann::json j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["file"], module);
  EXPECT_EQ(j["size_bytes"], early_end_song().size());
  EXPECT_EQ(j["sequence_entries"], 3);
  EXPECT_EQ(j["patterns"], 2);
  EXPECT_EQ(j["volume_sequences"], 1);
  EXPECT_EQ(j["frequency_sequences"], 1);
  EXPECT_EQ(j["speed"], 3);
  EXPECT_EQ(j["song_length_ticks"], early_end_song_ticks);
  EXPECT_DOUBLE_EQ(j["song_length_seconds"].get<double>(), 2.4);
  EXPECT_EQ(j["song_wraps"], true);
  ASSERT_EQ(j["samples"].size(), 10u);
  // The size is asserted before element 0 is used. The fields below mix units: lengths are in
  // words of two bytes, while the repeat start is in bytes.
  ASSERT_EQ(j["waveforms"].size(), 80u);
  const auto& w0 = j["waveforms"][0];
  EXPECT_EQ(w0["index"], 0);
  EXPECT_EQ(w0["length_words"], 16);
  EXPECT_EQ(w0["repeat_start_bytes"], 0);
  EXPECT_EQ(w0["repeat_length_words"], 16);
  EXPECT_EQ(w0["offset"], 0);
  EXPECT_EQ(j["sample_data_bytes"], 32);
}

TEST(FcplayCli, NoSoundDeviceOrUnwritableOutputGiveOneLineAndExitCode1) {
  const std::string module = write_module_file("plain.fc14", plain_song());
  // The module and arguments are good here, so the failure belongs to the machine and gives exit
  // code 1, where a bad module or option gives 2.
  const Result r = fcplay(module, "SDL_AUDIODRIVER=no-such-driver");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(one_line(r.err)) << r.err;
  EXPECT_NE(r.err.find("no sound device"), std::string::npos) << r.err;
  // A device that can be probed but fails as playback starts: the same line, at once, even when
  // the playback is bounded and would otherwise wait for the device to play it.
  const Result late = fcplay("--seconds 1 " + module,
                             "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=verify_asan_link_order=0 "
                             "LD_PRELOAD=" FAILING_AUDIO_START);
  // The preloaded library comes ahead of the address sanitizer's runtime, which would stop the
  // program at startup without verify_asan_link_order=0. The helper sets no time limit, so a wait
  // for the failed device would hang this test.
  EXPECT_EQ(late.code, 1);
  EXPECT_TRUE(one_line(late.err)) << late.err;
  EXPECT_NE(late.err.find("no sound device"), std::string::npos) << late.err;
  // The slashes in the name lead into folders that do not exist, so opening the output fails after
  // the module has been accepted.
  const Result w = fcplay("--wav " + temp("no/such/folder.wav") + " " + module);
  EXPECT_EQ(w.code, 1);
  EXPECT_TRUE(one_line(w.err)) << w.err;
  EXPECT_NE(w.err.find("cannot open for writing"), std::string::npos) << w.err;
}

}  // namespace
}  // namespace fcplay::test
