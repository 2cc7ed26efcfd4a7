// fc14._fc14: libfc14's calls for the Python package, one to one. Each call gives back the
// library's result (fc14/__init__.py turns a refusal into an exception) with what it fills in as
// plain tuples. A handle serialises its calls with a lock of its own, taken with Python's lock
// let go: rendering, seeking and measuring run while other Python threads go on, and two threads
// that share a handle take turns. Called from any Python thread.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <fc14/fc14.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// Sole owner of one fc14_module: open_file and open_memory hand it the pointer they were given,
// and close() or the destructor gives it back. A null module_ is the closed state, and it is
// final, since no method sets a pointer again. Copying is deleted because two owners would close
// the same module twice.
class Handle {
 public:
  explicit Handle(fc14_module* module) : module_(module) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  // Takes no lock: it runs when the last reference is gone, so no other call can be using the
  // handle. After close() the pointer passed here is null.
  ~Handle() { fc14_close(module_); }

  // Runs `call(module)` with the handle's lock held and Python's let go. A closed handle raises
  // ValueError, as a closed file does.
  template <typename Call>
  auto with_module(Call&& call) {
    // The order of these two lines matters. Waiting for lock_ with Python's lock still held could
    // deadlock with a thread that holds lock_ and wants Python's lock back. Destruction runs in
    // reverse, so lock_ is free before Python's lock is awaited again. `call` therefore must not
    // touch Python objects.
    py::gil_scoped_release unlocked;
    std::lock_guard<std::mutex> hold(lock_);
    // Tested under lock_, so a close() on another thread cannot come between the test and the
    // call. Throwing here is allowed without Python's lock: this is a plain C++ exception, which
    // pybind11 turns into the Python one after unwinding has taken the lock back.
    if (module_ == nullptr) throw py::value_error("the module is closed");
    return call(module_);
  }

  void close() {
    // Waits for a call already running on the handle, so the module is not closed under a render.
    py::gil_scoped_release unlocked;
    std::lock_guard<std::mutex> hold(lock_);
    fc14_close(module_);
    module_ = nullptr;
  }

  bool closed() {
    py::gil_scoped_release unlocked;
    std::lock_guard<std::mutex> hold(lock_);
    return module_ == nullptr;
  }

 private:
  std::mutex lock_;
  fc14_module* module_;
};

py::tuple slot_tuple(const fc14_slot& s) {
  return py::make_tuple(s.offset, s.length_words, s.repeat_start_bytes, s.repeat_length_words);
}

py::tuple info_tuple(const fc14_info& info) {
  // A tuple made by size starts with empty places, so each one must be filled before Python sees
  // it.
  py::tuple samples(FC14_SAMPLES), waveforms(FC14_WAVEFORMS);
  for (int i = 0; i < FC14_SAMPLES; ++i) samples[i] = slot_tuple(info.samples[i]);
  for (int i = 0; i < FC14_WAVEFORMS; ++i) waveforms[i] = slot_tuple(info.waveforms[i]);
  // Callers read these values by position, so a reordering here must be matched wherever the tuple
  // is unpacked.
  return py::make_tuple(info.size_bytes, info.sequence_entries, info.patterns,
                        info.volume_sequences, info.frequency_sequences, info.sample_data_bytes,
                        info.speed, info.song_ticks, info.song_wraps, samples, waveforms);
}

py::tuple status_tuple(const fc14_status& s) {
  return py::make_tuple(s.entry, s.row, s.speed,
                        py::make_tuple(s.levels[0], s.levels[1], s.levels[2], s.levels[3]),
                        s.frames);
}

py::tuple pattern_tuple(const fc14_pattern& p) {
  py::tuple rows(32);
  for (int i = 0; i < 32; ++i) {
    const fc14_row& r = p.rows[i];
    rows[i] = py::make_tuple(r.note, r.instrument, r.portamento, r.porta_value, r.played != 0);
  }
  return py::make_tuple(p.pattern, p.note_transpose, p.sound_transpose, rows);
}

// (result, errno, handle or None) for a file; errno is the system's reason for the two results
// that have one.
py::tuple open_file(const std::string& path) {
  fc14_module* module = nullptr;
  fc14_result result;
  int error;
  {
    py::gil_scoped_release unlocked;
    // Cleared first so that a failure which sets no errno reports 0 and not a leftover from an
    // earlier call.
    errno = 0;
    result = fc14_open_file(path.c_str(), &module);
    // Copied before the block ends, because taking Python's lock back may itself change errno.
    error = errno;
  }
  if (result != FC14_OK) return py::make_tuple(static_cast<int>(result), error, py::none());
  // The unique_ptr passes ownership to the Python object, whose end runs ~Handle.
  return py::make_tuple(0, 0, std::make_unique<Handle>(module));
}

// (result, handle or None) for the bytes of any object with the buffer interface.
py::tuple open_memory(const py::buffer& data) {
  // Keeps the object's buffer exported, and so its memory in place, while Python's lock is let go.
  // It must outlive the inner block, as releasing the buffer needs that lock.
  const py::buffer_info view = data.request();
  fc14_module* module = nullptr;
  // view.size counts items, not bytes: 100 items of 2 bytes give 200.
  const auto size = static_cast<std::size_t>(view.size) * static_cast<std::size_t>(view.itemsize);
  fc14_result result;
  {
    py::gil_scoped_release unlocked;
    result = fc14_open_memory(view.ptr, size, &module);
  }
  if (result != FC14_OK) return py::make_tuple(static_cast<int>(result), py::none());
  return py::make_tuple(0, std::make_unique<Handle>(module));
}

}  // namespace

PYBIND11_MODULE(_fc14, m) {
  m.doc() = "libfc14's calls, one to one; use the package fc14.";
  m.attr("SAMPLE_RATE") = FC14_SAMPLE_RATE;
  m.attr("TICK_FRAMES") = FC14_TICK_FRAMES;
  m.attr("TICKS_PER_SECOND") = FC14_TICKS_PER_SECOND;
  m.attr("MIN_RATE") = FC14_MIN_RATE;
  m.attr("MAX_RATE") = FC14_MAX_RATE;
  m.attr("MAX_PASSES") = FC14_MAX_PASSES;
  m.attr("MAX_SEEK_FRAMES") = FC14_MAX_SEEK_FRAMES;
  m.attr("MAX_MODULE_BYTES") = FC14_MAX_MODULE_BYTES;
  m.attr("ERROR_ARGUMENT") = static_cast<int>(FC14_ERROR_ARGUMENT);
  m.attr("ERROR_CANNOT_OPEN") = static_cast<int>(FC14_ERROR_CANNOT_OPEN);
  m.attr("ERROR_CANNOT_READ") = static_cast<int>(FC14_ERROR_CANNOT_READ);
  m.attr("INTERPOLATIONS") = py::make_tuple("exact", "linear", "smooth");

  m.def("version", &fc14_version, "fc14_version()");
  // Results and interpolations cross as plain ints because the C enums are not registered with
  // pybind11, which could not convert them.
  m.def("error_text", [](int result) { return fc14_error_text(static_cast<fc14_result>(result)); },
        "fc14_error_text(result)");
  m.def("open_file", &open_file, "fc14_open_file(path) -> (result, errno, handle or None)");
  m.def("open_memory", &open_memory, "fc14_open_memory(data) -> (result, handle or None)");

  // No constructor is bound, so Python code gets a Handle only from open_file or open_memory.
  py::class_<Handle>(m, "Handle", "An open fc14_module, its calls serialised.")
      .def("close", &Handle::close, "fc14_close(); the handle is closed from then on")
      .def_property_readonly("closed", &Handle::closed)
      .def(
          "render",
          [](Handle& h, std::size_t frames) {
            // Allocated while Python's lock is still held, as NumPy requires. The samples start
            // uninitialised and the array is returned even when the call is refused, so the result
            // must be looked at first.
            py::array_t<std::int16_t> pcm(
                std::vector<py::ssize_t>{static_cast<py::ssize_t>(frames), FC14_CHANNELS});
            // Fetched before Python's lock is let go. Rendering can then write through the bare
            // pointer: pcm keeps the memory alive, and no other thread has seen the array yet.
            std::int16_t* out = pcm.mutable_data();
            const int result = h.with_module([&](fc14_module* module) {
              return static_cast<int>(fc14_render(module, out, frames));
            });
            return py::make_tuple(result, std::move(pcm));
          },
          "fc14_render(frames) -> (result, int16 array of shape (frames, 2))")
      .def(
          "set_stereo",
          [](Handle& h, int percent) {
            return h.with_module([&](fc14_module* module) {
              return static_cast<int>(fc14_set_stereo(module, percent));
            });
          },
          "fc14_set_stereo(percent) -> result")
      .def(
          "set_output",
          [](Handle& h, std::uint32_t rate, int interpolation) {
            return h.with_module([&](fc14_module* module) {
              return static_cast<int>(
                  fc14_set_output(module, rate, static_cast<fc14_interpolation>(interpolation)));
            });
          },
          "fc14_set_output(rate, interpolation) -> result")
      .def(
          "start_at",
          [](Handle& h, std::uint32_t entry) {
            return h.with_module(
                [&](fc14_module* module) { return static_cast<int>(fc14_start_at(module, entry)); });
          },
          "fc14_start_at(entry) -> result")
      .def(
          "seek",
          [](Handle& h, std::uint64_t frame) {
            return h.with_module(
                [&](fc14_module* module) { return static_cast<int>(fc14_seek(module, frame)); });
          },
          "fc14_seek(frame) -> result")
      .def(
          "length_ticks",
          [](Handle& h, std::uint32_t passes) {
            // Gives a refused call a defined value to return.
            std::uint64_t ticks = 0;
            const int result = h.with_module([&](fc14_module* module) {
              return static_cast<int>(fc14_length_ticks(module, passes, &ticks));
            });
            return py::make_tuple(result, ticks);
          },
          "fc14_length_ticks(passes) -> (result, ticks)")
      .def(
          "info",
          [](Handle& h) {
            // Zeroed because info_tuple reads the fields whatever the result; status and pattern
            // below do the same for their structs.
            fc14_info info{};
            const int result = h.with_module(
                [&](fc14_module* module) { return static_cast<int>(fc14_get_info(module, &info)); });
            // The tuple is built from the local copy after with_module has returned, when Python's
            // lock is held again and the handle is free for other threads.
            return py::make_tuple(result, info_tuple(info));
          },
          "fc14_get_info() -> (result, facts as a tuple)")
      .def(
          "status",
          [](Handle& h) {
            fc14_status status{};
            // Filled in one locked call, so the values belong to one moment between renders.
            // Another thread may move the song on before the caller reads them.
            const int result = h.with_module([&](fc14_module* module) {
              return static_cast<int>(fc14_get_status(module, &status));
            });
            return py::make_tuple(result, status_tuple(status));
          },
          "fc14_get_status() -> (result, status as a tuple)")
      .def(
          "pattern",
          [](Handle& h, std::uint32_t entry, std::uint32_t voice) {
            fc14_pattern pattern{};
            const int result = h.with_module([&](fc14_module* module) {
              return static_cast<int>(fc14_get_pattern(module, entry, voice, &pattern));
            });
            return py::make_tuple(result, pattern_tuple(pattern));
          },
          "fc14_get_pattern(entry, voice) -> (result, pattern as a tuple)");
}
