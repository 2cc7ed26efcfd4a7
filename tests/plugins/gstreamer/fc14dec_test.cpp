// The element fc14dec as GStreamer applications meet it, loaded from the build tree into a fresh
// registry (plugins_main.cpp): the type finder and decodebin picking it, one pass of fcplay's
// bytes and its length, more passes, seeks, the rate downstream takes with the interpolation and
// stereo asked for (and a rate changed while playing), and the loader's reason on the bus for
// broken modules.
#include <fc14/fc14.h>
#include <gst/base/gsttypefindhelper.h>

#include <algorithm>

#include "tests/plugins/gstreamer/gst_runner.h"

namespace fc14dec::test {
namespace {

std::string write_temp(const std::string& name, const std::string& bytes) {
  const std::string path = ::testing::TempDir() + "fc14dec_" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(Fc14Dec, TypeFinderNamesModulesByTheirMagicAndExtension) {
  const std::string song = slurp(module_path("song.fc14"));
  GstTypeFindProbability probability = GST_TYPE_FIND_NONE;
  GstCaps* caps = gst_type_find_helper_for_data(
      nullptr, reinterpret_cast<const guint8*>(song.data()), song.size(), &probability);
  ASSERT_NE(caps, nullptr);
  EXPECT_TRUE(gst_structure_has_name(gst_caps_get_structure(caps, 0), "audio/x-fc14"));
  EXPECT_EQ(probability, GST_TYPE_FIND_MAXIMUM);
  gst_caps_unref(caps);

  // The extension is a hint: typefind tries this finder first for files ending in .fc14.
  GstPluginFeature* finder = gst_registry_lookup_feature(gst_registry_get(), "audio/x-fc14");
  ASSERT_NE(finder, nullptr);
  const gchar* const* extensions =
      gst_type_find_factory_get_extensions(GST_TYPE_FIND_FACTORY(finder));
  ASSERT_NE(extensions, nullptr);
  EXPECT_STREQ(extensions[0], "fc14");
  gst_object_unref(finder);

  std::string other = song;
  other[3] = '5';  // "FC15": not ours
  caps = gst_type_find_helper_for_data(nullptr, reinterpret_cast<const guint8*>(other.data()),
                                       other.size(), nullptr);
  if (caps != nullptr) {
    EXPECT_FALSE(gst_structure_has_name(gst_caps_get_structure(caps, 0), "audio/x-fc14"));
    gst_caps_unref(caps);
  }
}

// decodebin finds the element by itself; one pass, byte for byte fcplay's render, then the end.
TEST(Fc14Dec, DecodebinPlaysOnePassAsFcplayRendersIt) {
  for (const std::string module : {"song.fc14", "commands.fc14"}) {
    SCOPED_TRACE(module);
    Pipeline p(decodebin_pipeline(module_path(module)));
    bool plugged = false;
    g_signal_connect(p.element(), "deep-element-added",
                     G_CALLBACK(+[](GstBin*, GstBin*, GstElement* element, gpointer found) {
                       GstElementFactory* factory = gst_element_get_factory(element);
                       if (factory != nullptr &&
                           g_strcmp0(GST_OBJECT_NAME(factory), "fc14dec") == 0)
                         *static_cast<bool*>(found) = true;
                     }),
                     &plugged);
    const std::string pcm = p.play();
    EXPECT_TRUE(plugged);
    GstCaps* caps = gst_caps_from_string(p.caps.c_str());
    GstCaps* wanted = gst_caps_from_string(
        "audio/x-raw, format=S16LE, layout=interleaved, rate=44100, channels=2");
    EXPECT_TRUE(gst_caps_is_fixed(caps) && gst_caps_is_subset(caps, wanted)) << p.caps;
    gst_caps_unref(caps);
    gst_caps_unref(wanted);
    EXPECT_EQ(p.first_pts, 0u);
    EXPECT_EQ(pcm.size(), fcplay_pcm(module).size());
    EXPECT_TRUE(pcm == fcplay_pcm(module)) << "first difference at byte "
                                           << std::mismatch(pcm.begin(), pcm.end(),
                                                            fcplay_pcm(module).begin())
                                                      .first - pcm.begin();
  }
}

TEST(Fc14Dec, DurationIsOnePassAsFcplayMeasuresIt) {
  for (const std::string module : {"song.fc14", "commands.fc14"}) {
    SCOPED_TRACE(module);
    Pipeline p(decodebin_pipeline(module_path(module)));
    ASSERT_TRUE(p.set_state(GST_STATE_PAUSED));
    const std::uint64_t ticks = fcplay_song_ticks(module);
    ASSERT_GT(ticks, 0u);
    EXPECT_EQ(p.duration(), static_cast<std::int64_t>(frames_to_time(ticks * FC14_TICK_FRAMES)));
  }
}

// What players show: the stream's tags as they reach the sink name the codec and the container,
// the duration of one pass and the tempo at the song's first speed (four rows a beat).
TEST(Fc14Dec, TagsNameCodecContainerDurationAndTempo) {
  struct Case {
    const char* module;
    double beats_per_minute;  // speed 6 and 4
  };
  for (const Case& c : {Case{"song.fc14", 125.0}, Case{"commands.fc14", 187.5}}) {
    SCOPED_TRACE(c.module);
    Pipeline p(decodebin_pipeline(module_path(c.module)));
    ASSERT_TRUE(p.set_state(GST_STATE_PAUSED));
    GstElement* sink = gst_bin_get_by_name(GST_BIN(p.element()), "out");
    GstPad* pad = gst_element_get_static_pad(sink, "sink");
    GstTagList* tags = gst_tag_list_new_empty();
    GstEvent* event;
    for (guint i = 0; (event = gst_pad_get_sticky_event(pad, GST_EVENT_TAG, i)) != nullptr; ++i) {
      GstTagList* some = nullptr;
      gst_event_parse_tag(event, &some);
      gst_tag_list_insert(tags, some, GST_TAG_MERGE_APPEND);
      gst_event_unref(event);
    }
    gchar* codec = nullptr;
    gchar* container = nullptr;
    guint64 duration = 0;
    gdouble beats = 0;
    EXPECT_TRUE(gst_tag_list_get_string(tags, GST_TAG_AUDIO_CODEC, &codec));
    EXPECT_TRUE(gst_tag_list_get_string(tags, GST_TAG_CONTAINER_FORMAT, &container));
    EXPECT_TRUE(gst_tag_list_get_uint64(tags, GST_TAG_DURATION, &duration));
    EXPECT_TRUE(gst_tag_list_get_double(tags, GST_TAG_BEATS_PER_MINUTE, &beats));
    EXPECT_STREQ(codec, "FC14 tracker module");
    EXPECT_STREQ(container, "FC14");
    EXPECT_EQ(duration, frames_to_time(fcplay_song_ticks(c.module) * FC14_TICK_FRAMES));
    EXPECT_EQ(beats, c.beats_per_minute);
    g_free(codec);
    g_free(container);
    gst_tag_list_unref(tags);
    gst_object_unref(pad);
    gst_object_unref(sink);
  }
}

TEST(Fc14Dec, NumLoopsAsksForMorePasses) {
  for (const int loops : {1, 2}) {
    SCOPED_TRACE(loops);
    Pipeline p("filesrc location=\"" + module_path("commands.fc14") + "\" ! fc14dec num-loops=" +
               std::to_string(loops) + " ! appsink name=out sync=false");
    const std::string pcm = p.play();
    const std::string& expected =
        fcplay_pcm("commands.fc14", "--loops " + std::to_string(loops + 1));
    EXPECT_EQ(pcm.size(), expected.size());
    EXPECT_TRUE(pcm == expected);
  }
}

// Seeks forward, back to an earlier point, and to the end: the output resumes at the frame asked
// for with exactly the bytes of an uninterrupted render from there. Each seek comes after the
// element has sent the end of the stream into a paused sink that still holds unread sound, the
// moment a seek must not wait for the decoder forever.
TEST(Fc14Dec, SeekLandsWhereAsked) {
  const std::string& reference = fcplay_pcm("song.fc14");
  const std::uint64_t total_frames = reference.size() / FC14_FRAME_BYTES;
  Pipeline p(decodebin_pipeline(module_path("song.fc14")));
  ASSERT_TRUE(p.set_state(GST_STATE_PAUSED));
  struct Case {
    GstClockTime at;
    std::size_t bytes;
  };
  for (const Case c : {Case{61 * GST_SECOND + 300 * GST_MSECOND, 352'800},
                       Case{5 * GST_SECOND + 1, 200'000}, Case{frames_to_time(total_frames), 0}}) {
    SCOPED_TRACE(c.at);
    if (p.first_pts != GST_CLOCK_TIME_NONE) {
      ASSERT_TRUE(p.wait_for_end_sent("fc14dec"));
    }
    ASSERT_TRUE(p.set_state(GST_STATE_PAUSED));
    ASSERT_TRUE(p.seek(c.at));
    p.first_pts = GST_CLOCK_TIME_NONE;
    const std::string pcm = p.play(c.bytes == 0 ? SIZE_MAX : c.bytes);
    // The frame playing at c.at.
    const std::uint64_t frame = gst_util_uint64_scale_int(c.at, 44100, GST_SECOND);
    if (c.bytes == 0) {
      EXPECT_EQ(pcm.size(), 0u);  // nothing after the end of the pass
      continue;
    }
    ASSERT_EQ(pcm.size(), c.bytes);
    EXPECT_EQ(p.first_offset, frame);
    EXPECT_EQ(p.first_pts, frames_to_time(frame));
    EXPECT_TRUE(pcm == reference.substr(frame * FC14_FRAME_BYTES, c.bytes));
  }
}

// The rate is what downstream takes (44,100 Hz when it takes that), exact turning smooth at any
// other; the interpolation and stereo properties are fcplay's options; one pass lasts as long,
// and a seek lands on the frame of that rate.
TEST(Fc14Dec, RateFromDownstreamAndPropertiesGiveFcplaysOutput) {
  struct Case {
    const char* element;
    std::uint32_t rate;
    const char* options;
  };
  const Case cases[] = {
      {"fc14dec ! audio/x-raw,rate=48000", 48'000, "--rate 48000 --interpolation smooth"},
      {"fc14dec interpolation=linear stereo=60", 44'100, "--interpolation linear --stereo 60"},
      {"fc14dec interpolation=smooth ! audio/x-raw,rate=[8000,22050]", 22'050,
       "--rate 22050 --interpolation smooth"},
      {"fc14dec interpolation=linear stereo=0 ! audio/x-raw,rate=96000", 96'000,
       "--rate 96000 --interpolation linear --stereo 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Pipeline p("filesrc location=\"" + module_path("commands.fc14") + "\" ! " + c.element +
               " ! appsink name=out sync=false");
    ASSERT_TRUE(p.set_state(GST_STATE_PAUSED));
    const std::uint64_t frames = fcplay_song_ticks("commands.fc14") * c.rate / 50;
    EXPECT_EQ(p.duration(),
              static_cast<std::int64_t>(gst_util_uint64_scale_int_ceil(frames, GST_SECOND, c.rate)));
    const std::string pcm = p.play();
    EXPECT_NE(p.caps.find("rate=(int)" + std::to_string(c.rate)), std::string::npos) << p.caps;
    const std::string& expected = fcplay_pcm("commands.fc14", c.options);
    EXPECT_EQ(pcm.size(), frames * FC14_FRAME_BYTES);
    EXPECT_TRUE(pcm == expected);
    // A seek counts in frames of this rate too.
    ASSERT_TRUE(p.wait_for_end_sent("fc14dec"));
    ASSERT_TRUE(p.set_state(GST_STATE_PAUSED));
    ASSERT_TRUE(p.seek(GST_SECOND + GST_SECOND / 2));
    p.first_pts = GST_CLOCK_TIME_NONE;
    const std::string after = p.play(4'000);
    EXPECT_EQ(p.first_offset, c.rate * 3 / 2);
    EXPECT_TRUE(after == expected.substr(c.rate * 3 / 2 * FC14_FRAME_BYTES, 4'000));
  }
}

// Downstream changes the rate it takes while the song plays (a capsfilter's caps set anew): the
// element follows at the next buffer, from where the song was, at the new rate, time running on
// without a jump, and the sound after the change is what fcplay renders at that rate from there;
// a rate it cannot give ends the stream with a line saying so.
TEST(Fc14Dec, ARateChangedDownstreamWhilePlayingIsFollowedOrRefused) {
  struct Case {
    int rate;
    const char* refusal;  // the first error on the bus; nullptr when the change is followed
  };
  for (const Case& c : {Case{48'000, nullptr}, Case{22'050, nullptr},
                        Case{8'000, "downstream takes no rate from 22,050 to 192,000 Hz"}}) {
    SCOPED_TRACE(c.rate);
    Pipeline p("filesrc location=\"" + module_path("commands.fc14") +
               "\" ! fc14dec ! capsfilter name=rate caps=audio/x-raw,rate=44100 ! "
               "appsink name=out sync=false max-buffers=4");
    ASSERT_TRUE(p.set_state(GST_STATE_PLAYING));
    GstElement* sink = gst_bin_get_by_name(GST_BIN(p.element()), "out");
    GstElement* filter = gst_bin_get_by_name(GST_BIN(p.element()), "rate");
    struct Piece {
      int rate, caps_rate;
      GstClockTime pts, duration;
      std::string bytes;
    };
    std::vector<Piece> pieces;
    // Pulls `count` pieces, or up to the end of the stream (or an error).
    const auto pull = [&](std::size_t count) {
      for (std::size_t i = 0; i < count; ++i) {
        GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 10 * GST_SECOND);
        if (sample == nullptr) return;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        Piece piece{0, 0, GST_BUFFER_PTS(buffer), GST_BUFFER_DURATION(buffer), {}};
        gst_structure_get_int(gst_caps_get_structure(gst_sample_get_caps(sample), 0), "rate",
                              &piece.caps_rate);
        GstMapInfo map;
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
          piece.bytes.assign(reinterpret_cast<const char*>(map.data), map.size);
          gst_buffer_unmap(buffer, &map);
        }
        // The rate a piece was made at, from its frames and duration: appsink may hand out the
        // last piece before a change with the caps that follow it.
        if (piece.duration > 0)
          piece.rate = static_cast<int>(gst_util_uint64_scale_round(
              piece.bytes.size() / FC14_FRAME_BYTES, GST_SECOND, piece.duration));
        gst_sample_unref(sample);
        pieces.push_back(std::move(piece));
      }
    };
    pull(10);
    ASSERT_EQ(pieces.size(), 10u);
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "rate", G_TYPE_INT, c.rate, nullptr);
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    pull(SIZE_MAX);
    const bool ended = gst_app_sink_is_eos(GST_APP_SINK(sink));
    GstBus* bus = gst_element_get_bus(p.element());
    GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    std::string first_error;
    if (error != nullptr) {
      GError* e = nullptr;
      gst_message_parse_error(error, &e, nullptr);
      first_error = e->message;
      g_error_free(e);
      gst_message_unref(error);
    }
    gst_object_unref(bus);
    gst_object_unref(filter);
    gst_object_unref(sink);
    if (c.refusal != nullptr) {
      EXPECT_EQ(first_error, c.refusal);
      for (const Piece& piece : pieces) EXPECT_EQ(piece.caps_rate, 44'100);
      continue;
    }
    EXPECT_EQ(first_error, "");
    EXPECT_TRUE(ended) << "the stream stopped before its end";
    std::size_t first = 0;  // the first piece at the new rate
    while (first < pieces.size() && pieces[first].rate == 44'100) ++first;
    ASSERT_LT(first + 5, pieces.size()) << "the rate never changed, or too late";
    for (std::size_t i = first; i < pieces.size(); ++i) EXPECT_EQ(pieces[i].rate, c.rate) << i;
    EXPECT_EQ(pieces.back().caps_rate, c.rate);
    // Time goes on: each piece starts where the one before ended (to within a frame).
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const GstClockTime end = pieces[i - 1].pts + pieces[i - 1].duration;
      EXPECT_LE(pieces[i].pts, end + GST_SECOND / 22'050) << i;
      EXPECT_GE(pieces[i].pts + GST_SECOND / 22'050, end) << i;
    }
    // And the sound is fcplay's at the new rate from the frame that time is at, to the end.
    const std::string& played =
        fcplay_pcm("commands.fc14", "--rate " + std::to_string(c.rate) + " --interpolation smooth");
    const std::uint64_t from = gst_util_uint64_scale_int_round(pieces[first].pts, c.rate, GST_SECOND);
    std::string after;
    for (std::size_t i = first; i < pieces.size(); ++i) after += pieces[i].bytes;
    ASSERT_EQ(played.size(), from * FC14_FRAME_BYTES + after.size());
    EXPECT_TRUE(after == played.substr(from * FC14_FRAME_BYTES)) << "the sound differs";
  }
}

// A refused module ends on the bus with the loader's own line, whether decodebin found the element
// (the magic is there) or the element was named. An empty file never reaches the library: the base
// class refuses it with an error of its own.
TEST(Fc14Dec, BrokenModulesGiveTheLoadersReasonOnTheBus) {
  const std::string song = slurp(module_path("song.fc14"));
  struct Case {
    const char* name;
    std::string bytes;
    bool decodebin;
  };
  const Case cases[] = {
      {"short_header.fc14", song.substr(0, 100), true},
      {"cut_short.fc14", song.substr(0, song.size() / 2), true},
      {"not_ours.bin", "RIFF" + song.substr(4, 400), false},
      {"three_bytes.bin", "FC1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fc14_module* m = nullptr;
    const fc14_result refused = fc14_open_memory(c.bytes.data(), c.bytes.size(), &m);
    ASSERT_NE(refused, FC14_OK);
    const std::string path = write_temp(c.name, c.bytes);
    Pipeline p(c.decodebin ? decodebin_pipeline(path)
                           : "filesrc location=\"" + path + "\" ! fc14dec ! appsink name=out");
    EXPECT_EQ(p.error_when_played(), fc14_error_text(refused));
  }
  Pipeline empty("filesrc location=\"" + write_temp("empty.bin", "") +
                 "\" ! fc14dec ! appsink name=out");
  EXPECT_NE(empty.error_when_played(), "");
}

}  // namespace
}  // namespace fc14dec::test
