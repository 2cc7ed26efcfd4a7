// The Audacious input plugin fc14: maps Audacious's calls onto libfc14 and nothing more. A file is
// ours when it begins with the module's magic; read_tag opens it for its length (one pass) and its
// facts (what the file-info window shows), play renders it piece by piece until the pass ends or
// Audacious stops it, seeking through the library. The settings interpolation and stereo are the
// library's, read at the start of each song. Audacious calls read_tag from any thread and play on
// its playback thread; each call opens its own handle.
#include <libaudcore/i18n.h>
#include <libaudcore/plugin.h>
#include <libaudcore/preferences.h>
#include <libaudcore/runtime.h>

#include <fc14/fc14.h>

#include "plugins/module_facts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr const char* kSection = "fc14";
constexpr std::size_t kBlockFrames = 4 * FC14_TICK_FRAMES;  // 80 ms

struct Closer {
  void operator()(fc14_module* module) const { fc14_close(module); }
};
using Module = std::unique_ptr<fc14_module, Closer>;

// The whole file into `data`; false when it is larger than any module (known from its size where
// the file says it, else once more than that has come).
bool read_whole(VFSFile& file, std::vector<char>& data) {
  const std::int64_t known = file.fsize();
  if (known > static_cast<std::int64_t>(FC14_MAX_MODULE_BYTES)) return false;
  data.reserve(known > 0 ? static_cast<std::size_t>(known) : 65536);
  char piece[65536];
  for (;;) {
    const std::int64_t got = file.fread(piece, 1, sizeof piece);
    if (got <= 0) return true;
    data.insert(data.end(), piece, piece + got);
    if (data.size() > FC14_MAX_MODULE_BYTES) return false;
  }
}

// Opens the file's module; a refused one is logged with the loader's line and gives null.
Module open_module(const char* filename, VFSFile& file) {
  std::vector<char> data;
  fc14_module* module = nullptr;
  const fc14_result result = read_whole(file, data)
                                 ? fc14_open_memory(data.data(), data.size(), &module)
                                 : FC14_ERROR_TOO_LARGE;
  if (result != FC14_OK) {
    AUDERR("%s: %s\n", filename, fc14_error_text(result));
    return nullptr;
  }
  return Module(module);
}

std::uint64_t pass_frames(fc14_module* module) {
  std::uint64_t ticks = 0;
  fc14_length_ticks(module, 1, &ticks);
  return ticks * FC14_TICK_FRAMES;
}

const char* const kDefaults[] = {"interpolation", "0", "stereo", "100", nullptr};

const ComboItem kInterpolations[] = {
    ComboItem(N_("Exact (bit for bit)"), FC14_INTERPOLATION_EXACT),
    ComboItem(N_("Linear"), FC14_INTERPOLATION_LINEAR),
    ComboItem(N_("Smooth (band-limited)"), FC14_INTERPOLATION_SMOOTH)};

const PreferencesWidget kWidgets[] = {
    WidgetCombo(N_("Interpolation:"), WidgetInt(kSection, "interpolation"), {{kInterpolations}, nullptr}),
    WidgetSpin(N_("Stereo separation:"), WidgetInt(kSection, "stereo"), {0, 100, 1, N_("%")})};

const PluginPreferences kPreferences = {{kWidgets}, nullptr, nullptr, nullptr};

const char kAbout[] =
    N_("Plays FC14 tracker modules through libfc14: one pass of the song, with seeking.\n"
       "Interpolation and stereo separation are set here and apply from the next song on.");

const char* const kExtensions[] = {"fc14", nullptr};
const char* const kMimeTypes[] = {"audio/x-fc14", nullptr};

}  // namespace

// Audacious finds the plugin by the name of this object, which has to be visible outside.
class Fc14Input : public InputPlugin {
 public:
  static constexpr PluginInfo kInfo = {N_("FC14 Module Player"), PACKAGE, kAbout, &kPreferences, 0};

  constexpr Fc14Input()
      : InputPlugin(kInfo, InputInfo().with_exts(kExtensions).with_mimes(kMimeTypes)) {}

  bool init() override {
    aud_config_set_defaults(kSection, kDefaults);
    return true;
  }

  bool is_our_file(const char*, VFSFile& file) override {
    char magic[4];
    return file.fread(magic, 1, sizeof magic) == sizeof magic &&
           std::memcmp(magic, "FC14", sizeof magic) == 0;
  }

  bool read_tag(const char* filename, VFSFile& file, Tuple& tuple, Index<char>*) override {
    const Module module = open_module(filename, file);
    fc14_info info;
    if (module == nullptr || fc14_get_info(module.get(), &info) != FC14_OK) return false;
    tuple.set_int(Tuple::Length,
                  static_cast<int>(std::min<std::uint64_t>(
                      pass_frames(module.get()) * 1000 / FC14_SAMPLE_RATE, INT32_MAX)));
    tuple.set_format("FC14 module", FC14_CHANNELS, FC14_SAMPLE_RATE,
                     FC14_SAMPLE_RATE * FC14_FRAME_BYTES * 8 / 1000);
    char facts[256];
    fc14_facts_line(&info, facts, sizeof facts);
    tuple.set_str(Tuple::Comment, facts);
    return true;
  }

  bool play(const char* filename, VFSFile& file) override {
    const Module module = open_module(filename, file);
    if (module == nullptr) return false;
    const int interpolation = aud_get_int(kSection, "interpolation");
    if (fc14_set_output(module.get(), FC14_SAMPLE_RATE,
                        static_cast<fc14_interpolation>(interpolation)) != FC14_OK)
      AUDWARN("interpolation %d is none of 0 to 2: exact\n", interpolation);
    const int stereo = aud_get_int(kSection, "stereo");
    if (fc14_set_stereo(module.get(), stereo) != FC14_OK)
      AUDWARN("stereo %d is not 0 to 100: the full split is kept\n", stereo);
    const std::uint64_t end = pass_frames(module.get());

    open_audio(FMT_S16_LE, FC14_SAMPLE_RATE, FC14_CHANNELS);
    std::vector<std::int16_t> pcm(kBlockFrames * FC14_CHANNELS);
    while (!check_stop()) {
      const int seek_ms = check_seek();
      if (seek_ms >= 0)
        fc14_seek(module.get(),
                  std::min<std::uint64_t>(std::uint64_t(seek_ms) * FC14_SAMPLE_RATE / 1000, end));
      fc14_status status;
      if (fc14_get_status(module.get(), &status) != FC14_OK || status.frames >= end) break;
      const std::size_t frames = std::min<std::uint64_t>(end - status.frames, kBlockFrames);
      if (fc14_render(module.get(), pcm.data(), frames) != FC14_OK) return false;
      write_audio(pcm.data(), static_cast<int>(frames * FC14_FRAME_BYTES));
    }
    return true;
  }
};

__attribute__((visibility("default"))) Fc14Input aud_plugin_instance;
