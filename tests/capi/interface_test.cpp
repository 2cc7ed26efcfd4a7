// The C interface's contract: every null or out-of-range argument is refused with
// FC14_ERROR_ARGUMENT and changes nothing; a module or file that cannot be opened says why in the
// loader's and the file reader's words; the facts, lengths and status are those of the song.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/capi/capi_fixtures.h"

// Drives the C functions with bad arguments, broken files and known songs, and compares the
// results, messages, out-parameters and sound with fixed values or the fixture's references.
// Refused calls go to live handles that are rendered only afterwards, so a refusal that altered a
// module shows up as different bytes. The length and status tests move one handle through a series
// of cases, so the order of those cases counts. The function declared here is compiled as C
// because converting an arbitrary int to the enumeration in C++ can be undefined.
extern "C" const char* error_text_of_int(int value);  // any_result.c

namespace fc14::test {
namespace {

using namespace replayer::test;

// The stream is a temporary, destroyed at the end of its statement, so the bytes are flushed and
// the file closed before the path is returned. A second call with the same name replaces the file;
// empty bytes leave an empty one.
std::string write_temp(const std::string& name, const Bytes& bytes) {
  const std::string path = ::testing::TempDir() + "capi_" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(Interface, NullAndOutOfRangeArgumentsAreRefusedAndChangeNothing) {
  const Bytes image = speed_change_song();  // 4 entries
  // Two handles, so that both the exact output and the listening mixer's are shown to survive the
  // refusals.
  Handle h(image), smooth(image);
  ASSERT_EQ(fc14_set_output(smooth.m, 48'000, FC14_INTERPOLATION_SMOOTH), FC14_OK);
  // A null buffer is accepted when no frames are asked for; the same call with one frame is
  // refused below.
  ASSERT_EQ(fc14_render(h.m, nullptr, 0), FC14_OK);
  const std::size_t too_many = std::size_t{FC14_MAX_RENDER_FRAMES} + 1;  // nothing written
  std::uint8_t pcm[16];
  fc14_module* out = reinterpret_cast<fc14_module*>(&pcm);  // must come back NULL
  fc14_info info;
  fc14_status status;
  std::uint64_t ticks;
  // A braced list is evaluated in order, so all the calls have run before the first check. Most
  // numbers sit just outside a limit: stereo 101 over 100, rate 22,049 under 22,050, entry 4 where
  // the last is 3. SIZE_MAX / 2 frames would overflow once multiplied into bytes.
  const fc14_result refused[] = {
      fc14_open_memory(nullptr, 10, &out),
      fc14_open_memory(image.data(), image.size(), nullptr),
      fc14_open_file(nullptr, &out),
      fc14_open_file("x.fc14", nullptr),
      fc14_render(nullptr, pcm, 1),
      fc14_render(h.m, nullptr, 1),
      fc14_render(h.m, pcm, SIZE_MAX / 2),
      fc14_render(h.m, pcm, too_many),
      fc14_render(smooth.m, pcm, too_many),
      fc14_set_stereo(nullptr, 50),
      fc14_set_stereo(h.m, -1),
      fc14_set_stereo(h.m, 101),
      fc14_set_output(nullptr, 44'100, FC14_INTERPOLATION_EXACT),
      fc14_set_output(h.m, 48'000, FC14_INTERPOLATION_EXACT),
      fc14_set_output(h.m, 22'049, FC14_INTERPOLATION_SMOOTH),
      fc14_set_output(h.m, 192'001, FC14_INTERPOLATION_LINEAR),
      fc14_set_output(h.m, 0, FC14_INTERPOLATION_LINEAR),
      fc14_set_output(h.m, 48'000, static_cast<fc14_interpolation>(3)),
      fc14_start_at(nullptr, 0),
      fc14_start_at(h.m, 4),
      fc14_start_at(h.m, UINT32_MAX),
      fc14_seek(nullptr, 0),
      fc14_seek(h.m, (std::uint64_t{1} << 32) + 1),
      fc14_get_info(nullptr, &info),
      fc14_get_info(h.m, nullptr),
      fc14_length_ticks(nullptr, 1, &ticks),
      fc14_length_ticks(h.m, 1, nullptr),
      fc14_length_ticks(h.m, FC14_MAX_PASSES + 1, &ticks),
      fc14_get_status(nullptr, &status),
      fc14_get_status(h.m, nullptr),
  };
  for (std::size_t i = 0; i < std::size(refused); ++i)
    EXPECT_EQ(refused[i], FC14_ERROR_ARGUMENT) << "call " << i;
  EXPECT_EQ(out, nullptr);
  // Closing NULL must do nothing: Handle's destructor does it whenever an open failed.
  fc14_close(nullptr);
  EXPECT_TRUE(library_render(h.m, 20'000) == song_render(image, 0, 20'000));
  EXPECT_TRUE(library_render(smooth.m, 20'000) ==
              listening_render(image, 0, 20'000, 48'000, audio::Interpolation::smooth));
}

TEST(Interface, ModulesAndFilesThatCannotBeOpenedSayWhy) {
  Bytes no_entry = plain_song();
  // A length that is not zero but holds no whole entry, so a test for zero alone would let it
  // through.
  no_entry[7] = 5;  // seq_length 5
  Bytes cut = plain_song();
  // The cut keeps the identifying first bytes, so the refusal comes from the header's length. The
  // three-byte case below is shorter still, yet is reported as not FC14: identity is judged first.
  cut.resize(120);
  struct Case {
    Bytes bytes;
    fc14_result result;
    const char* text;
  };
  const Case cases[] = {
      {{'F', 'C', '1'}, FC14_ERROR_NOT_FC14, "not an FC14 module"},
      {cut, FC14_ERROR_HEADER_TRUNCATED, "header: the module is shorter than its 180-byte header"},
      {no_entry, FC14_ERROR_NO_SEQUENCES, "seq_length: no sequence entry"},
      {{}, FC14_ERROR_EMPTY, "the file is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fc14_module* m = nullptr;
    EXPECT_EQ(fc14_open_file(write_temp("bad.fc14", c.bytes).c_str(), &m), c.result);
    EXPECT_EQ(m, nullptr);
    // An empty vector's data() may be null, so the empty image is tried only as a file.
    if (!c.bytes.empty()) {
      EXPECT_EQ(fc14_open_memory(c.bytes.data(), c.bytes.size(), &m), c.result);
    }
    // rfind from position 0 can match only at the start, so the message may go on after the
    // expected words.
    EXPECT_EQ(std::string(fc14_error_text(c.result)).rfind(c.text, 0), 0u)
        << fc14_error_text(c.result);
  }
  fc14_module* m = nullptr;
  // Cleared first, or an ENOENT left by an earlier call could pass for this one's.
  errno = 0;
  EXPECT_EQ(fc14_open_file((::testing::TempDir() + "capi_missing.fc14").c_str(), &m),
            FC14_ERROR_CANNOT_OPEN);
  EXPECT_EQ(errno, ENOENT) << "the system's reason is left in errno";
  EXPECT_STREQ(fc14_error_text(FC14_ERROR_CANNOT_OPEN), "cannot open the file");
  EXPECT_EQ(fc14_open_file(::testing::TempDir().c_str(), &m), FC14_ERROR_IS_DIRECTORY);
  EXPECT_STREQ(fc14_error_text(FC14_ERROR_IS_DIRECTORY), "is a directory, not a module file");
  std::remove((::testing::TempDir() + "capi_bad.fc14").c_str());
}

// Sizes and files that must be refused before anything is read, allocated or waited for, and
// results no enumerator names.
TEST(Interface, WhatCannotBeAModuleIsRefusedWithoutReadingIt) {
  const Bytes song = plain_song();
  fc14_module* m = nullptr;
  // Only the song's bytes are there: a read of the size claimed would run far past them.
  EXPECT_EQ(fc14_open_memory(song.data(), FC14_MAX_MODULE_BYTES + std::size_t{1}, &m),
            FC14_ERROR_TOO_LARGE);
  // The largest size wraps round if anything is added to it before it is compared with the limit.
  EXPECT_EQ(fc14_open_memory(song.data(), SIZE_MAX, &m), FC14_ERROR_TOO_LARGE);
  EXPECT_EQ(m, nullptr);
  EXPECT_STREQ(fc14_error_text(FC14_ERROR_TOO_LARGE),
               "larger than 64 MiB, far more than any module holds");

  const std::string fifo = ::testing::TempDir() + "capi_pipe.fc14";
  // A pipe left by an interrupted run would make mkfifo fail.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each would go wrong if opened and read as a plain file: the pipe has no writer to wait for,
  // /dev/zero never ends, and /dev/null would look like an empty file.
  for (const std::string& path : {fifo, std::string("/dev/zero"), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(fc14_open_file(path.c_str(), &m), FC14_ERROR_NOT_A_FILE);  // must not block
    EXPECT_EQ(m, nullptr);
  }
  std::remove(fifo.c_str());
  EXPECT_STREQ(fc14_error_text(FC14_ERROR_NOT_A_FILE),
               "not a regular file (a pipe, a device or a socket)");

  // Includes gaps between named results (4 to 19 lie between 0 and 22) and both ends of int, which
  // a bare table lookup would read out of bounds.
  for (const int unknown : {-1, 4, 9, 16, 19, 30, 1'000, INT32_MIN, INT32_MAX})
    EXPECT_STREQ(error_text_of_int(unknown), "unknown result") << unknown;
  EXPECT_STREQ(error_text_of_int(0), "no error");
  EXPECT_STREQ(error_text_of_int(22), "seq_length: no sequence entry");
}

TEST(Interface, FactsAndLengthsAreTheSongs) {
  const Bytes image = speed_change_song();  // speeds 2, 2, 5, 3; one pattern of 32 rows
  Handle h(image);
  fc14_info info;
  ASSERT_EQ(fc14_get_info(h.m, &info), FC14_OK);
  EXPECT_EQ(info.size_bytes, image.size());
  EXPECT_EQ(info.sequence_entries, 4u);
  EXPECT_EQ(info.patterns, 1u);
  EXPECT_EQ(info.volume_sequences, 1u);
  EXPECT_EQ(info.frequency_sequences, 1u);
  EXPECT_EQ(info.sample_data_bytes, 32u);
  EXPECT_EQ(info.speed, 2u);
  EXPECT_EQ(info.song_ticks, speed_change_song_ticks);
  EXPECT_EQ(info.song_wraps, 1);
  EXPECT_EQ(info.waveforms[0].length_words, 16);
  EXPECT_EQ(info.waveforms[0].repeat_length_words, 16);
  // In bytes, unlike the lengths: waveform 0's 16 words fill the first 32.
  EXPECT_EQ(info.waveforms[1].offset, 32u);
  EXPECT_EQ(info.samples[0].length_words, 0);

  struct Case {
    std::uint32_t entry, passes;
    std::uint64_t ticks;
  };
  // The first pass runs from the start entry to the song's end and later ones from entry 0. Entry
  // 2 gives 32 * (5 + 3) = 256 ticks; entry 3 with two passes gives 96 and then the whole song.
  for (const Case c : {Case{0, 1, speed_change_song_ticks}, Case{0, 2, 2 * speed_change_song_ticks},
                       Case{2, 1, 32 * (5 + 3)}, Case{3, 2, 32 * 3 + speed_change_song_ticks},
                       Case{1, 0, 0}}) {
    ASSERT_EQ(fc14_start_at(h.m, c.entry), FC14_OK);
    // Not zero, so the case of no passes proves that its 0 was written.
    std::uint64_t ticks = 1;
    ASSERT_EQ(fc14_length_ticks(h.m, c.passes, &ticks), FC14_OK);
    EXPECT_EQ(ticks, c.ticks) << "entry " << c.entry << ", passes " << c.passes;
    ASSERT_EQ(fc14_get_info(h.m, &info), FC14_OK);
    EXPECT_EQ(info.song_ticks, speed_change_song_ticks) << "the facts are the whole song's";
  }
}

TEST(Interface, StatusFollowsTheTicksRendered) {
  const Bytes image = speed_change_song();
  Handle h(image);
  struct Case {
    std::uint64_t ticks;  // rendered before the look; each tick's first frame runs it
    std::uint32_t entry, row, speed;
  };
  // Entry 0: ticks 1 to 64 (32 rows at speed 2); entry 1 from tick 65; entry 2 from 129, speed 5.
  const Case cases[] = {{0, 0, 0, 2},  {1, 0, 0, 2},   {64, 0, 31, 2},
                        {65, 1, 0, 2}, {129, 2, 0, 5}, {179, 2, 10, 5}};
  std::uint64_t done = 0;
  for (const Case& c : cases) {
    // One frame into tick n is enough to run it, hence n - 1 whole ticks and one frame. Zero is
    // set apart because the unsigned subtraction would wrap.
    const std::uint64_t frames = c.ticks == 0 ? 0 : (c.ticks - 1) * FC14_TICK_FRAMES + 1;
    // Renders only what is new since the last case, so the cases must stay in ascending order.
    library_render(h.m, frames - done, 1'000);
    done = frames;
    fc14_status s;
    ASSERT_EQ(fc14_get_status(h.m, &s), FC14_OK);
    SCOPED_TRACE(c.ticks);
    EXPECT_EQ(s.entry, c.entry);
    EXPECT_EQ(s.row, c.row);
    EXPECT_EQ(s.speed, c.speed);
    EXPECT_EQ(s.frames, frames);
    for (const std::uint8_t level : s.levels) EXPECT_EQ(level, c.ticks == 0 ? 0 : 63);
  }
  // Starting elsewhere also sets the frame count back to 0, after all that was rendered above.
  ASSERT_EQ(fc14_start_at(h.m, 2), FC14_OK);
  fc14_status s;
  ASSERT_EQ(fc14_get_status(h.m, &s), FC14_OK);
  EXPECT_EQ(s.entry, 2u) << "before the first tick: the start entry";
  EXPECT_EQ(s.speed, 5u);
  EXPECT_EQ(s.frames, 0u);
}

}  // namespace
}  // namespace fc14::test
