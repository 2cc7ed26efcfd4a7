// Opening and closing handles, and the one-line texts of the results. Each call runs on the
// caller's thread and catches everything: no exception leaves the library.
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "capi/guarded.h"
#include "capi/module_handle.h"
#include "replayer/loader.h"
#include "replayer/module_file.h"
#include "replayer/song_walk.h"

// Turns a module image, from memory or from a file, into a playing handle, and turns results into
// text. Both ways of opening clear the caller's handle, get the bytes into a vector and join in
// open_image, which checks them, makes the handle and starts the song at entry 0. Loader and file
// errors map one to one onto results, and fc14_error_text searches the same maps backwards to
// fetch the text. The restart used for a new handle also serves seeks, start entries and output
// changes.
static_assert(FC14_MAX_MODULE_BYTES == replayer::max_module_file_bytes);

namespace fc14 {

namespace {

fc14_result from_load_error(replayer::LoadError e) {
  using replayer::LoadError;
  switch (e) {
    case LoadError::none: return FC14_OK;
    case LoadError::not_fc14: return FC14_ERROR_NOT_FC14;
    case LoadError::header_truncated: return FC14_ERROR_HEADER_TRUNCATED;
    case LoadError::no_sequences: return FC14_ERROR_NO_SEQUENCES;
    case LoadError::too_many_sequences: return FC14_ERROR_TOO_MANY_SEQUENCES;
    case LoadError::sequences_outside: return FC14_ERROR_SEQUENCES_OUTSIDE;
    case LoadError::patterns_outside: return FC14_ERROR_PATTERNS_OUTSIDE;
    case LoadError::freq_seqs_outside: return FC14_ERROR_FREQ_SEQS_OUTSIDE;
    case LoadError::vol_seqs_outside: return FC14_ERROR_VOL_SEQS_OUTSIDE;
    case LoadError::sample_data_too_big: return FC14_ERROR_SAMPLE_DATA_TOO_BIG;
    case LoadError::sample_data_outside: return FC14_ERROR_SAMPLE_DATA_OUTSIDE;
  }
  // Reached only by a value with no case above. Without a default label, a compiler can warn when
  // a new error is left out of the switch.
  return FC14_ERROR_INTERNAL;
}

fc14_result from_file_error(platform::FileError e) {
  using platform::FileError;
  switch (e) {
    case FileError::none: return FC14_OK;
    case FileError::cannot_open: return FC14_ERROR_CANNOT_OPEN;
    case FileError::is_directory: return FC14_ERROR_IS_DIRECTORY;
    case FileError::cannot_read: return FC14_ERROR_CANNOT_READ;
    case FileError::too_large: return FC14_ERROR_TOO_LARGE;
    case FileError::empty: return FC14_ERROR_EMPTY;
    case FileError::not_regular: return FC14_ERROR_NOT_A_FILE;
  }
  return FC14_ERROR_INTERNAL;
}

// The loader's error behind a result, or none when the result is not the loader's.
replayer::LoadError load_error_of(fc14_result r) {
  // Tries each error in turn through from_load_error, so the mapping is written once. The search
  // stops at sample_data_outside: an error numbered after it would not be found until this bound
  // moves.
  for (int e = 1; e <= static_cast<int>(replayer::LoadError::sample_data_outside); ++e)
    if (from_load_error(static_cast<replayer::LoadError>(e)) == r)
      return static_cast<replayer::LoadError>(e);
  return replayer::LoadError::none;
}

platform::FileError file_error_of(fc14_result r) {
  // The same backward search over the file errors, with not_regular as its last value.
  for (int e = 1; e <= static_cast<int>(platform::FileError::not_regular); ++e)
    if (from_file_error(static_cast<platform::FileError>(e)) == r)
      return static_cast<platform::FileError>(e);
  return platform::FileError::none;
}

// Takes the image over: checks it, then makes the handle at the song's first tick.
fc14_result open_image(std::vector<std::uint8_t>&& image, fc14_module** out) {
  // Checked before the handle exists, so a refused image leaves nothing to free and *out stays
  // null.
  if (const replayer::LoadError e = replayer::check_module(image); e != replayer::LoadError::none)
    return from_load_error(e);
  fc14_module* m = new (std::nothrow) fc14_module;
  if (m == nullptr) return FC14_ERROR_NO_MEMORY;
  // The image must be in the handle before restart, which starts the song from m.image.
  m->image = std::move(image);
  restart(*m, 0);
  *out = m;
  return FC14_OK;
}

// Runs an open (guarded), with the handle null unless it succeeds.
template <typename Open>
fc14_result guarded_open(fc14_module** out, Open open) {
  // Without a place for the handle there is nothing to clear or fill, so this is refused before
  // the write below.
  if (out == nullptr) return FC14_ERROR_ARGUMENT;
  *out = nullptr;
  return guarded(open);
}

}  // namespace

// Keeps the repeat that seeks have found, since a backward seek restarts at the same entry and
// rate and can still use it.
void restart(fc14_module& m, std::uint32_t entry) {
  replayer::song_start(m.song, m.image);
  if (m.interpolation != audio::Interpolation::exact)
    audio::listening_reset(m.listening, m.rate, m.interpolation);
  replayer::start_at_entry(m.song.replayer, entry);
  m.start_entry = entry;
  m.frames = 0;
  // Last, because it reads m.frames: before the zeroing above, the capture would start at the old
  // position.
  attach_scopes(m);
}

void start_over(fc14_module& m, std::uint32_t entry) {
  restart(m, entry);
  // Both are frames at the output's rate, counted from the start entry, so neither survives a
  // change of either. At repeat_frames 0 a seek folds nothing, and clearing repeat_looked lets the
  // next long seek search again.
  m.repeat_from = m.repeat_frames = 0;
  m.repeat_looked = false;
}

}  // namespace fc14

extern "C" {

const char* fc14_error_text(fc14_result given) {
  // From C any int may arrive here; its bits are read as an int, never as the enumeration, whose
  // C++ type holds only the values it names.
  static_assert(sizeof(fc14_result) == sizeof(int));
  int value = 0;
  std::memcpy(&value, &given, sizeof value);
  // Values outside these three ranges are turned away before the cast below.
  const bool named = (value >= FC14_OK && value <= FC14_ERROR_INTERNAL) ||
                     (value >= FC14_ERROR_CANNOT_OPEN && value <= FC14_ERROR_NOT_A_FILE) ||
                     (value >= FC14_ERROR_NOT_FC14 && value <= FC14_ERROR_SAMPLE_DATA_OUTSIDE);
  if (!named) return "unknown result";
  const auto result = static_cast<fc14_result>(value);
  switch (result) {
    case FC14_OK: return "no error";
    case FC14_ERROR_ARGUMENT: return "a null or out-of-range argument";
    case FC14_ERROR_NO_MEMORY: return "out of memory";
    case FC14_ERROR_INTERNAL: return "an unexpected failure inside the library";
    default: break;
  }
  // FC14_ERROR_EMPTY, for example, finds no loader error here, then matches FileError::empty below
  // and gets that error's reason.
  if (const auto e = fc14::load_error_of(result); e != replayer::LoadError::none)
    return replayer::load_error_text(e);
  if (const auto e = fc14::file_error_of(result); e != platform::FileError::none)
    return replayer::file_error_reason(e);
  return "unknown result";
}

// The bytes are copied into the handle's own image, so the caller's buffer is not needed after the
// call. Size is tested before the copy, and a copy that runs out of memory comes back as
// FC14_ERROR_NO_MEMORY through the guard.
fc14_result fc14_open_memory(const void* data, std::size_t size, fc14_module** module) {
  return fc14::guarded_open(module, [&] {
    if (data == nullptr) return FC14_ERROR_ARGUMENT;
    if (size > replayer::max_module_file_bytes) return FC14_ERROR_TOO_LARGE;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return fc14::open_image(std::vector<std::uint8_t>(bytes, bytes + size), module);
  });
}

fc14_result fc14_open_file(const char* path, fc14_module** module) {
  return fc14::guarded_open(module, [&] {
    if (path == nullptr) return FC14_ERROR_ARGUMENT;
    platform::WholeFile file = replayer::read_module_file(path);
    if (file.error != platform::FileError::none) {
      // Hands the system's own error code to the caller beside the broader result.
      errno = file.system_error;
      return fc14::from_file_error(file.error);
    }
    return fc14::open_image(std::move(file.bytes), module);
  });
}

// Frees the image and the scope rings with the handle; null does nothing.
void fc14_close(fc14_module* module) { delete module; }

}  // extern "C"
