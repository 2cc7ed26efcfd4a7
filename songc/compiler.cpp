// The compiler's driver: declares every name, builds the sounds, sequences, patterns and song in
// declaration order, applies the format's limits, and writes the image with the module writer.
#include "songc/compiler.h"

#include <algorithm>
#include <memory>

#include "replayer/loader.h"
#include "replayer/song_walk.h"
#include "songc/context.h"
#include "songc/synth.h"
#include "songc/words.h"

namespace songc {

// These words go into error messages; the return after the switch answers for a value outside the
// enumerators.
const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::Sample: return "sample";
    case Kind::Waveform: return "waveform";
    case Kind::Freq: return "frequency sequence";
    case Kind::Instrument: return "instrument";
    case Kind::Pattern: return "pattern";
    case Kind::Song: return "song";
  }
  return "name";
}

// The key pairs the kind's name space with the text, so a pattern and an instrument may share a
// name. The index returned is the declaration's position among its kind, which is also its place
// in the module's table because compile_source builds the tables in that order. Names are
// registered before any body is compiled, so a name may be used above its declaration.
std::optional<int> Context::lookup(const Statement& st, const Token& name, Kind kind) {
  const auto it = names.find({name_space(kind), name.text});
  if (it == names.end()) {
    error(st, name.line, std::string("unknown ") + kind_name(kind) + " '" + name.text + "'");
    return std::nullopt;
  }
  return it->second.index;
}

// One search covers both kinds, since samples and waveforms share a name space; the stored kind
// then picks the numbering. With 10 sample slots, waveform 3 becomes slot 13.
std::optional<int> Context::lookup_slot(const Statement& st, const Token& name) {
  const auto it = names.find({name_space(Kind::Sample), name.text});
  if (it == names.end()) {
    error(st, name.line, "unknown sample or waveform '" + name.text + "'");
    return std::nullopt;
  }
  const int index = it->second.index;
  return it->second.kind == Kind::Sample ? index : replayer::sample_count + index;
}

namespace {

const std::map<std::string, Kind> kKeywords = {
    {"sample", Kind::Sample},         {"waveform", Kind::Waveform}, {"freq", Kind::Freq},
    {"instrument", Kind::Instrument}, {"pattern", Kind::Pattern},   {"song", Kind::Song}};

// `most` is the largest count accepted for the kind, and `why` is the reason quoted in the error
// message.
struct Limit {
  Kind kind;
  int most;
  const char* why;
};
// Song has no entry here because compile_source reports a second song block itself. The waveform
// limit is what a slot number can address once the samples have taken theirs: 64 - 10 = 54, so
// waveforms 0 to 53.
constexpr Limit kLimits[] = {
    {Kind::Sample, replayer::sample_count, "the module has 10 sample slots"},
    {Kind::Waveform, replayer::slot_mask + 1 - replayer::sample_count,
     "frequency sequences reach waveforms 0 to 53 only"},
    {Kind::Freq, 127, "note starts compare the number as a signed byte"},
    {Kind::Instrument, 127, "note starts compare the number as a signed byte"},
    {Kind::Pattern, 255, "the count is stored modulo 256"},
};

// Splits a sound declaration's words after the shape into options, and its body into values.
void sound_inputs(const Statement& st, Context& ctx, Options& options, std::vector<long>& raw) {
  // Words 0 to 2 are the keyword, the name and the shape; the caller has already checked that they
  // are there.
  for (std::size_t i = 3; i < st.head.size(); ++i) {
    const std::string& w = st.head[i].text;
    // The split is at the first '='. A word without one becomes an option with an empty value, and
    // an option given twice keeps its last value.
    const auto eq = w.find('=');
    options[w.substr(0, eq)] = eq == std::string::npos ? std::string() : w.substr(eq + 1);
  }
  for (const auto& line : st.body)
    for (const Token& t : line) {
      // A bad value is reported and left out of `raw`, and the loop goes on so that one run
      // reports every bad value in the body.
      const auto v = parse_int(t.text);
      if (!v) ctx.error(st, t.line, "'" + t.text + "' is not a number");
      else raw.push_back(*v);
    }
}

// A note plus its entry's transpose must land on a real period: indices 48-59 and 120-127 all
// hold the top period, and a sum below 0 wraps round to the top of the table.
void check_transposed_notes(const Statement& song, Context& ctx, const replayer::ModuleSpec& spec) {
  // compile_song makes one entry for each body line, so index e finds both the entry and the
  // source line to blame.
  for (std::size_t e = 0; e < spec.sequences.size() && e < song.body.size(); ++e) {
    for (int v = 0; v < replayer::voice_count; ++v) {
      const std::size_t at = replayer::sequence_voice_bytes * v;
      const unsigned pattern = spec.sequences[e][at];
      // The transpose was stored as the low 8 bits of a signed number; the cast brings the sign
      // back, so byte 254 reads as -2.
      const int transpose = static_cast<std::int8_t>(spec.sequences[e][at + 1]);
      if (pattern >= spec.patterns.size() || transpose == 0) continue;
      for (std::uint32_t r = 0; r < replayer::rows_per_pattern; ++r) {
        const std::uint8_t note_byte = spec.patterns[pattern][replayer::row_bytes * r];
        const int note = note_byte & replayer::note_mask;
        // Rows that start no note, and the end marker, have nothing to transpose.
        if (note == 0 || note_byte == replayer::note_pattern_end) continue;
        const int sum = note + transpose;
        const int index = sum & 0x7F;
        // Note value 40 with transpose +10 gives 50, inside 48-59, and is refused; note value 5
        // with -6 gives -1, which would wrap to 127, and is refused too.
        if (sum < 0 || sum > 127 || (index >= 48 && index < 60) || index >= 120) {
          ctx.error(song, song.body[e][0].line,
                    "voice " + std::to_string(v) + ": a note of its pattern, transposed by " +
                        std::to_string(transpose) + ", falls outside the period table's notes");
          // One error per voice and entry is enough; the remaining rows of the pattern would
          // repeat it.
          break;
        }
      }
    }
  }
}

}  // namespace

// Works in passes: register the names, check the counts, build the sounds, then the sequences,
// instruments, patterns and song. Errors collect in ctx.diag and do not stop the later passes, so
// `spec` may be partly filled when there are errors; callers must go by `errors` or an empty
// `image`.
CompileResult compile_source(const std::string& text, const std::string& file,
                             const FileLoader& load) {
  CompileResult result;
  Context ctx;
  const std::vector<Statement> statements = read_source(text, file, load, ctx.diag);

  // These lists, like the `where` pointers in ctx.names, point into `statements`, which must
  // therefore stay unchanged until the function returns.
  std::map<Kind, std::vector<const Statement*>> by_kind;
  for (const Statement& st : statements) {
    const auto kw = kKeywords.find(st.head[0].text);
    if (kw == kKeywords.end()) {
      ctx.error(st, st.line, "unknown statement '" + st.head[0].text +
                                 "' (sample, waveform, freq, instrument, pattern, song, include)");
      continue;
    }
    auto& list = by_kind[kw->second];
    // A song has no name, so it is dealt with before the name check. The first block is the one
    // compiled.
    if (kw->second == Kind::Song) {
      if (!list.empty()) ctx.error(st, st.line, "a second song block");
      else list.push_back(&st);
      continue;
    }
    if (st.head.size() < 2 || !is_name(st.head[1].text)) {
      ctx.error(st, st.line, std::string(kind_name(kw->second)) + " needs a name (letters, digits, _)");
      continue;
    }
    // The list's size is read before the statement is pushed, so it equals the position the
    // statement is about to take. emplace leaves an existing entry alone: a duplicate is reported,
    // stays out of the list and so does not shift the numbers of later declarations.
    const auto [it, fresh] = ctx.names.emplace(
        std::make_pair(Context::name_space(kw->second), st.head[1].text), Declared{kw->second, static_cast<int>(list.size()), &st});
    if (!fresh) {
      ctx.error(st, st.line, "'" + st.head[1].text + "' is already declared at " +
                                 it->second.where->file + ":" + std::to_string(it->second.where->line));
      continue;
    }
    list.push_back(&st);
  }
  // Element `most` counts from 0 and is thus the first declaration over the limit; it gives the
  // error its line, and each kind is reported once.
  for (const Limit& limit : kLimits) {
    const auto& list = by_kind[limit.kind];
    if (static_cast<int>(list.size()) > limit.most)
      ctx.error(*list[limit.most], list[limit.most]->line,
                std::string("too many ") + kind_name(limit.kind) + "s: at most " +
                    std::to_string(limit.most) + " (" + limit.why + ")");
  }

  replayer::ModuleSpec& spec = result.spec;
  std::uint32_t sample_bytes = 0;
  const Statement* over_limit = nullptr;  // the sound whose data passes the sample area's size
  for (Kind kind : {Kind::Sample, Kind::Waveform}) {
    const auto& list = by_kind[kind];
    // Too many sounds have been reported by now but are still in the list; this bound keeps i
    // below the number of slots.
    const int slots = kind == Kind::Sample ? replayer::sample_count : replayer::waveform_count;
    for (std::size_t i = 0; i < list.size() && static_cast<int>(i) < slots; ++i) {
      const Statement& st = *list[i];
      if (st.head.size() < 3) {
        ctx.error(st, st.line, std::string(kind_name(kind)) + " '" + st.head[1].text + "' needs a shape");
        // Skipping leaves slot i at its default. Later sounds keep their own slots, because i
        // follows the declarations and not the successes.
        continue;
      }
      Options options;
      std::vector<long> raw;
      sound_inputs(st, ctx, options, raw);
      const SynthResult s = kind == Kind::Sample ? synth_sample(st.head[2].text, options, raw)
                                                 : synth_waveform(st.head[2].text, options, raw);
      if (!s.error.empty()) {
        ctx.error(st, st.line, std::string(kind_name(kind)) + " '" + st.head[1].text + "': " + s.error);
        continue;
      }
      if (kind == Kind::Sample) {
        spec.samples[i] = {s.words, s.repeat_start, s.repeat_words, s.data};
        sample_bytes += replayer::sample_bytes(s.words);
      } else {
        spec.waveforms[i] = {static_cast<std::uint8_t>(s.words), s.data};
        sample_bytes += replayer::waveform_bytes(static_cast<std::uint8_t>(s.words));
      }
      // Remembers the first sound at which the running total passes the capacity. The error waits
      // until after the loop so that it can give the total over both kinds.
      if (sample_bytes > replayer::sample_data_capacity && !over_limit) over_limit = &st;
    }
  }
  if (over_limit)
    ctx.error(*over_limit, over_limit->line,
              "sample data totals " + std::to_string(sample_bytes) +
                  " bytes, more than the " + std::to_string(replayer::sample_data_capacity) +
                  " the replayer holds; it passes the limit here");

  // Frequency sequences must be built before instruments, because compile_instrument looks at the
  // first byte of the sequence it names.
  for (const Statement* st : by_kind[Kind::Freq]) spec.freq_seqs.push_back(compile_freq_seq(*st, ctx));
  for (const Statement* st : by_kind[Kind::Instrument])
    spec.vol_seqs.push_back(compile_instrument(*st, ctx, spec.freq_seqs));
  for (const Statement* st : by_kind[Kind::Pattern]) spec.patterns.push_back(compile_pattern(*st, ctx));
  if (by_kind[Kind::Song].empty()) {
    ctx.diag.error(file, 0, "no song block");
  } else {
    const Statement& song = *by_kind[Kind::Song][0];
    spec.sequences = compile_song(song, ctx);
    // Needs both the patterns and the entries in `spec`, so it can run only after compile_song.
    check_transposed_notes(song, ctx, spec);
    if (spec.sequences.empty() || spec.sequences.size() > 256)
      ctx.error(song, song.line, "the song has " + std::to_string(spec.sequences.size()) +
                                     " entries (1 to 256)");
  }

  // The loader's verdict on the image; on acceptance, the walk of one pass for the report. The
  // state block (a third of a megabyte) is made only for a source without errors.
  std::unique_ptr<replayer::ReplayerState> loaded;
  if (ctx.diag.ok()) {
    loaded = std::make_unique<replayer::ReplayerState>();
    std::vector<std::uint8_t> image = replayer::write_module(spec);
    const replayer::LoadError refusal = replayer::player_load(*loaded, image);
    // The image reaches the result only when the loader accepts it. A nonempty image below
    // therefore also means that `loaded` exists and holds this song.
    if (refusal != replayer::LoadError::none)
      ctx.diag.error(file, 0, std::string("the module would be refused: ") +
                                  replayer::load_error_text(refusal));
    else result.image = std::move(image);
  }
  result.errors = ctx.diag.errors();
  if (!result.image.empty()) {
    SongReport& r = result.report;
    r.entries = static_cast<int>(spec.sequences.size());
    r.patterns = static_cast<int>(spec.patterns.size());
    r.instruments = static_cast<int>(spec.vol_seqs.size());
    r.freq_seqs = static_cast<int>(spec.freq_seqs.size());
    r.samples = static_cast<int>(by_kind[Kind::Sample].size());
    r.waveforms = static_cast<int>(by_kind[Kind::Waveform].size());
    r.sample_bytes = sample_bytes;
    // Walks a copy of the freshly loaded state for one pass from entry 0. The tick of the wrap
    // itself is not counted.
    const replayer::SongWalk pass = replayer::walk_song(*loaded);
    r.ticks_to_wrap = pass.ticks;
    for (int v = 0; v < replayer::voice_count; ++v) r.notes[v] = static_cast<int>(pass.notes[v]);
  }
  return result;
}

// Wraps compile_source with a loader that reads from disk and notes which files were asked for. If
// the source itself cannot be read, the result holds one error and that path.
CompileResult compile_file(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = load_file(path, &why);
  if (!text) {
    CompileResult result;
    result.errors.push_back(path + ": cannot read the file: " + why);
    result.files.push_back(path);
    return result;
  }
  std::vector<std::string> files{path};
  CompileResult result = compile_source(*text, path, [&files](const std::string& included) {
    // The path is noted before the load is tried, so an include that fails to load is listed too;
    // the search keeps a file included twice from appearing twice.
    if (std::find(files.begin(), files.end(), included) == files.end()) files.push_back(included);
    return load_file(included);
  });
  // The loader holds `files` by reference, so the list can be moved out only once compile_source
  // has returned.
  result.files = std::move(files);
  return result;
}

}  // namespace songc
