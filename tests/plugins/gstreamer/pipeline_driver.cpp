// Drives the element through GStreamer as applications do, with the hostile cases of its edges:
// a program waits on the bus for an error or the end, then sets the pipeline to NULL; asks for
// seeks the element must refuse and expects playback to go on as it was; seeks far into an
// endless song; opens a stream larger than any module and an empty one; and cycles the states.
// One line per case ("ok NAME (N ms)" or "FAIL NAME: why"); exit code 0 when every case held.
//   pipeline_driver SONG WORK_DIR [--repeat N] [--only CASE]
// ctest runs it once; scripts/gst_hostile_runs.sh runs it many times, each run a fresh process.
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/pbutils/pbutils.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fc14/fc14.h"

namespace {

using Clock = std::chrono::steady_clock;

// Why a case failed; empty while it holds.
struct Verdict {
  std::string why;
  void fail(const std::string& text) {
    if (why.empty()) why = text;
  }
};

long elapsed_ms(Clock::time_point since) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The process's peak resident memory so far, in MiB.
long peak_resident_mib() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kib = 0;
  while (status >> key)
    if (key == "VmHWM:" && status >> kib) break;
  return kib / 1024;
}

GstClockTime frames_to_time(std::uint64_t frames) {
  return gst_util_uint64_scale_int_ceil(frames, GST_SECOND, FC14_SAMPLE_RATE);
}

// A pipeline from a description, set to NULL and released at the end of its scope, as an
// application does once the bus has said what it had to say.
class Pipeline {
 public:
  explicit Pipeline(const std::string& description) {
    GError* error = nullptr;
    element_ = gst_parse_launch(description.c_str(), &error);
    if (error != nullptr) {
      made_ = error->message;
      g_error_free(error);
    }
    if (element_ != nullptr) sink_ = gst_bin_get_by_name(GST_BIN(element_), "out");
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() {
    if (sink_ != nullptr) {
      let_sink_drop();
      gst_object_unref(sink_);
    }
    if (element_ != nullptr) {
      gst_element_set_state(element_, GST_STATE_NULL);
      gst_object_unref(element_);
    }
  }

  bool ok(Verdict& v) const {
    if (element_ == nullptr || !made_.empty()) v.fail("cannot make the pipeline: " + made_);
    return v.why.empty();
  }

  bool play(Verdict& v) {
    gst_element_set_state(element_, GST_STATE_PLAYING);
    if (gst_element_get_state(element_, nullptr, nullptr, 10 * GST_SECOND) !=
        GST_STATE_CHANGE_SUCCESS)
      v.fail("did not reach PLAYING within 10 s");
    return v.why.empty();
  }

  // The bus's first error (its text) or the end of the stream (""); "(nothing)" after `seconds`.
  std::string first_error_or_end(int seconds) {
    GstBus* bus = gst_element_get_bus(element_);
    GstMessage* message = gst_bus_timed_pop_filtered(
        bus, seconds * GST_SECOND, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_EOS));
    std::string text = "(nothing)";
    if (message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
      GError* error = nullptr;
      gst_message_parse_error(message, &error, nullptr);
      text = error->message;
      g_error_free(error);
    } else if (message != nullptr) {
      text = "";
    }
    if (message != nullptr) gst_message_unref(message);
    gst_object_unref(bus);
    return text;
  }

  // The next buffer's timestamp, or GST_CLOCK_TIME_NONE when none comes within two seconds.
  GstClockTime next_pts() {
    GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), 2 * GST_SECOND);
    if (sample == nullptr) return GST_CLOCK_TIME_NONE;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    last_end_ = pts + GST_BUFFER_DURATION(buffer);
    gst_sample_unref(sample);
    return pts;
  }
  GstClockTime last_end() const { return last_end_; }

  // Sends a seek to the pipeline; its answer, and how long the call held the caller.
  bool seek(GstEvent* event, long& held_ms) {
    const auto started = Clock::now();
    const bool accepted = gst_element_send_event(element_, event) != FALSE;
    held_ms = elapsed_ms(started);
    return accepted;
  }

  GstElement* element() const { return element_; }

  // An appsink whose queue is full holds the streaming thread, and GStreamer 1.22 can then wait
  // forever in a change from PLAYING to PAUSED (its unlock races with the wait; GStreamer's own
  // audiotestsrc does it too, about once in 10,000 changes): before a state change, let the sink
  // drop old buffers instead of holding.
  void let_sink_drop() {
    if (sink_ != nullptr) gst_app_sink_set_drop(GST_APP_SINK(sink_), TRUE);
  }

 private:
  GstElement* element_ = nullptr;
  GstElement* sink_ = nullptr;
  std::string made_;
  GstClockTime last_end_ = GST_CLOCK_TIME_NONE;
};

struct Files {
  std::string song, oversized, empty;
};

std::string endless(const std::string& path) {
  return "filesrc location=\"" + path +
         "\" ! fc14dec num-loops=-1 ! appsink name=out sync=false max-buffers=2";
}

// Seeks the base class or the library cannot carry out: each is refused at once, and the buffers
// that follow go on from where the last one ended.
void refused_seeks_leave_playback_going(const Files& f, Verdict& v) {
  const GstClockTime far = frames_to_time(FC14_MAX_SEEK_FRAMES + FC14_SAMPLE_RATE);
  struct Seek {
    const char* what;
    std::function<GstEvent*(GstClockTime now)> make;
  };
  const GstSeekFlags flush = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
  const Seek seeks[] = {
      {"backwards (rate -1), flushing", [&](GstClockTime now) {
         return gst_event_new_seek(-1.0, GST_FORMAT_TIME, flush, GST_SEEK_TYPE_SET, 0,
                                   GST_SEEK_TYPE_SET, static_cast<gint64>(now));
       }},
      {"backwards (rate -1), not flushing", [&](GstClockTime now) {
         return gst_event_new_seek(-1.0, GST_FORMAT_TIME, GST_SEEK_FLAG_NONE, GST_SEEK_TYPE_SET, 0,
                                   GST_SEEK_TYPE_SET, static_cast<gint64>(now));
       }},
      {"in bytes", [&](GstClockTime) {
         return gst_event_new_seek(1.0, GST_FORMAT_BYTES, flush, GST_SEEK_TYPE_SET, 1000,
                                   GST_SEEK_TYPE_NONE, -1);
       }},
      {"start after stop", [&](GstClockTime) {
         return gst_event_new_seek(1.0, GST_FORMAT_TIME, flush, GST_SEEK_TYPE_SET,
                                   10 * GST_SECOND, GST_SEEK_TYPE_SET, 5 * GST_SECOND);
       }},
      {"past the farthest seek", [&](GstClockTime) {
         return gst_event_new_seek(1.0, GST_FORMAT_TIME, flush, GST_SEEK_TYPE_SET,
                                   static_cast<gint64>(far), GST_SEEK_TYPE_NONE, -1);
       }},
  };
  Pipeline p(endless(f.song));
  if (!p.ok(v) || !p.play(v)) return;
  for (int i = 0; i < 3; ++i) p.next_pts();
  for (const Seek& s : seeks) {
    long held = 0;
    const GstClockTime expected = p.last_end();
    if (p.seek(s.make(expected), held)) v.fail(std::string(s.what) + ": accepted");
    if (held > 1000) v.fail(std::string(s.what) + ": held the caller " + std::to_string(held) + " ms");
    const GstClockTime next = p.next_pts();
    if (next == GST_CLOCK_TIME_NONE)
      v.fail(std::string(s.what) + ": playback stopped");
    else if (next != expected)
      v.fail(std::string(s.what) + ": playback jumped");
    p.next_pts();
    if (!v.why.empty()) return;
  }
  long held = 0;
  if (!p.seek(gst_event_new_seek(1.0, GST_FORMAT_TIME, flush, GST_SEEK_TYPE_SET, 10 * GST_SECOND,
                                 GST_SEEK_TYPE_NONE, -1),
              held))
    v.fail("a good seek afterwards was refused");
  else if (p.next_pts() != 10 * GST_SECOND)
    v.fail("a good seek afterwards did not land at 10 s");
}

// Twenty hours into an endless song: the seek returns at once and the output goes on from there.
void far_seeks_return_at_once(const Files& f, Verdict& v) {
  Pipeline p(endless(f.song));
  if (!p.ok(v) || !p.play(v)) return;
  p.next_pts();
  for (const GstClockTime at : {20 * 3600 * GST_SECOND, 7 * GST_SECOND, 26 * 3600 * GST_SECOND}) {
    long held = 0;
    const bool accepted = p.seek(
        gst_event_new_seek(1.0, GST_FORMAT_TIME,
                           GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                           GST_SEEK_TYPE_SET, static_cast<gint64>(at), GST_SEEK_TYPE_NONE, -1),
        held);
    const std::string where = std::to_string(at / GST_SECOND) + " s";
    if (!accepted) v.fail("seek to " + where + " refused");
    if (held > 2000) v.fail("seek to " + where + " held the caller " + std::to_string(held) + " ms");
    const std::uint64_t frame = gst_util_uint64_scale_int(at, FC14_SAMPLE_RATE, GST_SECOND);
    if (accepted && p.next_pts() != frames_to_time(frame))
      v.fail("seek to " + where + " did not land there");
  }
}

// What one pipeline's bus said first, and how long it took to say it and then reach NULL.
std::string error_then_null(const std::string& description, long& ms) {
  const auto started = Clock::now();
  std::string text;
  {
    Pipeline p(description);
    gst_element_set_state(p.element(), GST_STATE_PLAYING);
    text = p.first_error_or_end(10);
  }
  ms = elapsed_ms(started);
  return text;
}

// A gigabyte whose first bytes are a good song: refused with the library's line, quickly, and
// without the process growing anywhere near the file's size, named or found by decodebin.
void oversized_stream_is_refused_unread(const Files& f, Verdict& v) {
  const std::string line = fc14_error_text(FC14_ERROR_TOO_LARGE);
  const std::string source = "filesrc location=\"" + f.oversized + "\" ! ";
  for (const std::string& rest : {std::string("fc14dec ! fakesink"), std::string("decodebin ! fakesink")}) {
    long ms = 0;
    const std::string said = error_then_null(source + rest, ms);
    if (said != line) v.fail(rest + ": the bus said \"" + said + "\"");
    if (ms > 5000) v.fail(rest + ": took " + std::to_string(ms) + " ms");
  }
  GError* error = nullptr;
  GstDiscoverer* discoverer = gst_discoverer_new(10 * GST_SECOND, &error);
  if (discoverer == nullptr) {
    v.fail(std::string("no discoverer: ") + (error != nullptr ? error->message : ""));
    if (error != nullptr) g_error_free(error);
    return;
  }
  gchar* uri = gst_filename_to_uri(f.oversized.c_str(), nullptr);
  GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri, &error);
  if (info != nullptr && gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK)
    v.fail("the discoverer took it for a song");
  if (info != nullptr) gst_discoverer_info_unref(info);
  if (error != nullptr) g_error_free(error);
  g_free(uri);
  g_object_unref(discoverer);
  if (const long peak = peak_resident_mib(); peak > 256)
    v.fail("the process grew to " + std::to_string(peak) + " MiB");
}

// An empty file: the bus's first error is the library's line, not the base class's general one.
void empty_stream_says_so(const Files& f, Verdict& v) {
  long ms = 0;
  const std::string said =
      error_then_null("filesrc location=\"" + f.empty + "\" ! fc14dec ! fakesink", ms);
  if (said != fc14_error_text(FC14_ERROR_EMPTY)) v.fail("the bus said \"" + said + "\"");
}

// Start, a few buffers, pause, play, stop, again and again: every change completes.
void state_cycles_complete(const Files& f, Verdict& v) {
  Pipeline p(endless(f.song));
  if (!p.ok(v)) return;
  p.let_sink_drop();
  for (int cycle = 0; cycle < 20 && v.why.empty(); ++cycle) {
    for (const GstState s : {GST_STATE_PLAYING, GST_STATE_PAUSED, GST_STATE_PLAYING}) {
      gst_element_set_state(p.element(), s);
      if (gst_element_get_state(p.element(), nullptr, nullptr, 5 * GST_SECOND) ==
          GST_STATE_CHANGE_FAILURE)
        v.fail("cycle " + std::to_string(cycle) + ": a state change failed");
    }
    if (p.next_pts() == GST_CLOCK_TIME_NONE) v.fail("cycle " + std::to_string(cycle) + ": no sound");
    if (gst_element_set_state(p.element(), GST_STATE_NULL) == GST_STATE_CHANGE_FAILURE)
      v.fail("cycle " + std::to_string(cycle) + ": NULL failed");
  }
}

struct Case {
  const char* name;
  void (*run)(const Files&, Verdict&);
};

constexpr Case cases[] = {
    {"refused_seeks_leave_playback_going", refused_seeks_leave_playback_going},
    {"far_seeks_return_at_once", far_seeks_return_at_once},
    {"oversized_stream_is_refused_unread", oversized_stream_is_refused_unread},
    {"empty_stream_says_so", empty_stream_says_so},
    {"state_cycles_complete", state_cycles_complete},
};

}  // namespace

int main(int argc, char** argv) {
  gst_init(&argc, &argv);
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: pipeline_driver SONG WORK_DIR [--repeat N] [--only CASE]\n");
    return 2;
  }
  int repeat = 1;
  std::string only;
  for (int a = 3; a + 1 < argc; a += 2) {
    if (std::string(argv[a]) == "--repeat") repeat = std::atoi(argv[a + 1]);
    if (std::string(argv[a]) == "--only") only = argv[a + 1];
  }
  Files f{argv[1], std::string(argv[2]) + "/oversized.fc14", std::string(argv[2]) + "/empty.fc14"};
  {
    // A sparse copy: the song, then a hole up to a gigabyte, no room taken on the disk.
    std::ifstream in(f.song, std::ios::binary);
    std::ofstream out(f.oversized, std::ios::binary);
    out << in.rdbuf();
    std::ofstream{f.empty};
  }
  if (truncate(f.oversized.c_str(), 1L << 30) != 0) {
    std::fprintf(stderr, "pipeline_driver: cannot make %s\n", f.oversized.c_str());
    return 2;
  }
  int failures = 0;
  for (int r = 0; r < repeat; ++r) {
    for (const Case& c : cases) {
      if (!only.empty() && only != c.name) continue;
      Verdict v;
      const auto started = Clock::now();
      c.run(f, v);
      if (v.why.empty()) {
        if (repeat == 1) std::printf("ok   %s (%ld ms)\n", c.name, elapsed_ms(started));
      } else {
        ++failures;
        std::printf("FAIL %s: %s\n", c.name, v.why.c_str());
      }
      std::fflush(stdout);
    }
  }
  std::remove(f.oversized.c_str());
  std::remove(f.empty.c_str());
  if (repeat > 1) std::printf("%d runs of %zu cases: %d failed\n", repeat, std::size(cases), failures);
  gst_deinit();
  return failures == 0 ? 0 : 1;
}
