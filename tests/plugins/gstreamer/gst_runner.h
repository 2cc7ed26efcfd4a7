// Test support for the GStreamer element: pipelines from gst_parse_launch run to an appsink named
// "out" (prerolled, optionally sought, then played to the end or to a byte count), the bus's
// first error, and fcplay's own renders and song length as the references.
#pragma once
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fc14dec::test {

inline std::string module_path(const std::string& name) {
  return name == "song.fc14" ? SOURCE_DIR "/assets/song.fc14"
                             : SOURCE_DIR "/fuzz/corpus/module/" + name;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string run_command(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char chunk[65536];
  for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
  pclose(pipe);
  return out;
}

// `fcplay --wav -` of a module (with extra options), without the 44-byte WAV header.
inline const std::string& fcplay_pcm(const std::string& module, const std::string& options = "") {
  static std::map<std::string, std::string> cache;
  std::string& pcm = cache[module + " " + options];
  if (pcm.empty()) {
    pcm = run_command(FCPLAY_EXE " --wav - " + options + " " + module_path(module));
    EXPECT_GT(pcm.size(), 44u) << module;
    pcm.erase(0, 44);
  }
  return pcm;
}

// The song's length in ticks as `fcplay --info --json` reports it.
inline std::uint64_t fcplay_song_ticks(const std::string& module) {
  const std::string json = run_command(FCPLAY_EXE " --info --json " + module_path(module));
  const std::string key = "\"song_length_ticks\":";
  const std::size_t at = json.find(key);
  EXPECT_NE(at, std::string::npos) << json;
  return at == std::string::npos ? 0 : std::stoull(json.substr(at + key.size()));
}

inline GstClockTime frames_to_time(std::uint64_t frames) {
  return gst_util_uint64_scale_int_ceil(frames, GST_SECOND, 44100);
}

// A pipeline ending in `appsink name=out`, torn down when it goes out of scope.
class Pipeline {
 public:
  explicit Pipeline(const std::string& description) {
    GError* error = nullptr;
    pipeline_ = gst_parse_launch(description.c_str(), &error);
    EXPECT_EQ(error, nullptr) << (error ? error->message : "");
    if (error != nullptr) g_error_free(error);
    if (pipeline_ != nullptr) sink_ = gst_bin_get_by_name(GST_BIN(pipeline_), "out");
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() {
    if (sink_ != nullptr) gst_object_unref(sink_);
    if (pipeline_ != nullptr) {
      gst_element_set_state(pipeline_, GST_STATE_NULL);
      gst_object_unref(pipeline_);
    }
  }

  GstElement* element() const { return pipeline_; }

  // Waits for the pipeline to reach `state`; false when it fails (see error()).
  bool set_state(GstState state) {
    if (pipeline_ == nullptr) return false;
    gst_element_set_state(pipeline_, state);
    return gst_element_get_state(pipeline_, nullptr, nullptr, 10 * GST_SECOND) ==
           GST_STATE_CHANGE_SUCCESS;
  }

  bool seek(GstClockTime position) {
    return gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                   GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                   static_cast<gint64>(position)) &&
           gst_element_get_state(pipeline_, nullptr, nullptr, 10 * GST_SECOND) ==
               GST_STATE_CHANGE_SUCCESS;
  }

  std::int64_t duration() const {
    gint64 d = -1;
    return gst_element_query_duration(pipeline_, GST_FORMAT_TIME, &d) ? d : -1;
  }

  // Plays and gathers what reaches the sink: `limit` bytes, or everything up to the end. The
  // first sample's timestamp, offset and caps are kept.
  std::string play(std::size_t limit = SIZE_MAX) {
    std::string bytes;
    if (sink_ == nullptr || !set_state(GST_STATE_PLAYING)) return bytes;
    while (bytes.size() < limit) {
      GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 10 * GST_SECOND);
      if (sample == nullptr) break;  // the end of the stream, an error or a stall
      GstBuffer* buffer = gst_sample_get_buffer(sample);
      if (first_pts == GST_CLOCK_TIME_NONE) {
        first_pts = GST_BUFFER_PTS(buffer);
        first_offset = GST_BUFFER_OFFSET(buffer);
        gchar* text = gst_caps_to_string(gst_sample_get_caps(sample));
        caps = text;
        g_free(text);
      }
      GstMapInfo map;
      if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        bytes.append(reinterpret_cast<const char*>(map.data), map.size);
        gst_buffer_unmap(buffer, &map);
      }
      gst_sample_unref(sample);
    }
    return bytes.size() > limit ? bytes.substr(0, limit) : bytes;
  }

  // Waits until the element made by `factory` has sent the end of the stream downstream (where a
  // sink that is not consuming holds it); false if it does not within ten seconds.
  bool wait_for_end_sent(const char* factory) const {
    GstIterator* it = gst_bin_iterate_all_by_element_factory_name(GST_BIN(pipeline_), factory);
    GValue item = G_VALUE_INIT;
    const bool found = gst_iterator_next(it, &item) == GST_ITERATOR_OK;
    gst_iterator_free(it);
    if (!found) return false;
    GstPad* src = gst_element_get_static_pad(GST_ELEMENT(g_value_get_object(&item)), "src");
    g_value_unset(&item);
    bool ended = false;
    for (int waited = 0; !ended && waited < 10'000; ++waited) {
      GstEvent* eos = gst_pad_get_sticky_event(src, GST_EVENT_EOS, 0);
      ended = eos != nullptr;
      if (eos != nullptr) gst_event_unref(eos);
      if (!ended) g_usleep(1000);
    }
    gst_object_unref(src);
    return ended;
  }

  // Starts playing and waits for the first error or the end of the stream: the error's text,
  // "" for the end (or nothing within ten seconds).
  std::string error_when_played() {
    if (pipeline_ == nullptr) return "";
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline_);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, 10 * GST_SECOND, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
    std::string text;
    if (message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      text = error->message;
      g_error_free(error);
    }
    if (message != nullptr) gst_message_unref(message);
    gst_object_unref(bus);
    return text;
  }

  GstClockTime first_pts = GST_CLOCK_TIME_NONE;
  std::uint64_t first_offset = 0;
  std::string caps;

 private:
  GstElement* pipeline_ = nullptr;
  GstElement* sink_ = nullptr;
};

inline std::string decodebin_pipeline(const std::string& path) {
  return "filesrc location=\"" + path + "\" ! decodebin ! appsink name=out sync=false";
}

}  // namespace fc14dec::test
