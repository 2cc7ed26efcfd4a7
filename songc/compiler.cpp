// The compiler's driver, one pass after another: declares every name, applies the format's limits
// on counts, builds the sounds, sequences, patterns and song in declaration order, and has the
// replayer's loader judge the image the module writer makes of them; a source it accepts gets the
// walk of one pass for its report.
#include "songc/compiler.h"

#include <algorithm>
#include <memory>

#include "replayer/loader.h"
#include "replayer/song_walk.h"
#include "songc/context.h"
#include "songc/synth.h"
#include "songc/words.h"

namespace songc {

// The words used in error messages; check_counts appends an "s" for the plural, so each name must
// allow that.
const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::sample: return "sample";
    case Kind::waveform: return "waveform";
    case Kind::freq: return "frequency sequence";
    case Kind::instrument: return "instrument";
    case Kind::pattern: return "pattern";
    case Kind::song: return "song";
  }
  return "name";
}

// Returns the number the module will use for the name: its place among the accepted declarations
// of its kind. An unknown name is reported at the name's own line and gives nullopt, so the caller
// can carry on and find further errors.
std::optional<int> Context::lookup(const Statement& statement, const Token& name, Kind kind) {
  const auto it = names.find({name_space(kind), name.text});
  if (it == names.end()) {
    error(statement, name.line, std::string("unknown ") + kind_name(kind) + " '" + name.text + "'");
    return std::nullopt;
  }
  return it->second.index;
}

// Samples and waveforms share one name space, so a single search finds either and the stored kind
// tells them apart.
std::optional<int> Context::lookup_slot(const Statement& statement, const Token& name) {
  const auto it = names.find({name_space(Kind::sample), name.text});
  if (it == names.end()) {
    error(statement, name.line, "unknown sample or waveform '" + name.text + "'");
    return std::nullopt;
  }
  const int index = it->second.index;
  // Slots number the 10 samples first and the waveforms after them: sample 3 is slot 3, waveform 3
  // is slot 13.
  return it->second.kind == Kind::sample ? index : replayer::sample_count + index;
}

namespace {

const std::map<std::string, Kind> statement_kinds = {
    {"sample", Kind::sample},         {"waveform", Kind::waveform}, {"freq", Kind::freq},
    {"instrument", Kind::instrument}, {"pattern", Kind::pattern},   {"song", Kind::song}};

struct Limit {
  Kind kind;
  int most;
  const char* why;
};
// The 127 comes from start_note: a count of 128 read as a signed byte is -128, no instrument
// number from 0 to 127 is below that, and every such note would get the silent entry. The pattern
// count is kept in 8 bits, so 256 patterns would be stored as 0.
constexpr Limit count_limits[] = {
    {Kind::sample, replayer::sample_count, "the module has 10 sample slots"},
    {Kind::waveform, replayer::slot_mask + 1 - replayer::sample_count,
     "frequency sequences reach waveforms 0 to 53 only"},
    {Kind::freq, 127, "note starts compare the number as a signed byte"},
    {Kind::instrument, 127, "note starts compare the number as a signed byte"},
    {Kind::pattern, 255, "the count is stored modulo 256"},
};

// The statements of each kind, in declaration order.
using Declarations = std::map<Kind, std::vector<const Statement*>>;

// The first pass: each statement's kind and name, a name declared once per name space, one song.
Declarations declare(const std::vector<Statement>& statements, Context& context) {
  // Every name is entered before anything is compiled, so a statement may use a name declared
  // further down. The lists hold pointers into `statements`, which must stay alive and unchanged
  // for as long as they are used.
  Declarations declared;
  for (const Statement& statement : statements) {
    const auto found = statement_kinds.find(statement.head[0].text);
    if (found == statement_kinds.end()) {
      context.error(statement, statement.line,
                    "unknown statement '" + statement.head[0].text +
                        "' (sample, waveform, freq, instrument, pattern, song, include)");
      continue;
    }
    const Kind kind = found->second;
    auto& list = declared[kind];
    // A song block has no name, so it is dealt with before the name test. A second one is reported
    // and dropped, which leaves at most one in the list.
    if (kind == Kind::song) {
      if (!list.empty())
        context.error(statement, statement.line, "a second song block");
      else
        list.push_back(&statement);
      continue;
    }
    if (statement.head.size() < 2 || !is_name(statement.head[1].text)) {
      context.error(statement, statement.line,
                    std::string(kind_name(kind)) + " needs a name (letters, digits, _)");
      continue;
    }
    // Samples and waveforms are left out because their further words are the shape and options.
    // There is no `continue` after the error: the name is still declared, so uses of it don't add
    // "unknown" errors of their own.
    if (kind == Kind::freq || kind == Kind::instrument || kind == Kind::pattern) {
      if (statement.head.size() > 2)
        context.error(statement, statement.line,
                      "extra word '" + statement.head[2].text + "' after '" +
                          statement.head[0].text + " " + statement.head[1].text +
                          "' (only a comment may follow the name)");
    }
    // The index is the list's size before the push below, so it equals the statement's position in
    // the list. When the name is taken, emplace changes nothing and `it` points at the earlier
    // declaration, which the message then cites.
    const auto [it, fresh] =
        context.names.emplace(std::make_pair(Context::name_space(kind), statement.head[1].text),
                              Declared{kind, static_cast<int>(list.size()), &statement});
    if (!fresh) {
      const Statement& first = *it->second.where;
      context.error(statement, statement.line,
                    "'" + statement.head[1].text + "' is already declared at " + first.file + ":" +
                        std::to_string(first.line));
      // A duplicate is not pushed, so the numbers of the declarations after it stay without gaps.
      continue;
    }
    list.push_back(&statement);
  }
  return declared;
}

// The format's limits on how many of each kind a module holds, reported at the first one too many.
void check_counts(Declarations& declared, Context& context) {
  for (const Limit& limit : count_limits) {
    const auto& list = declared[limit.kind];
    // Positions count from 0, so list[most] is the first one over: with a limit of 10 it is the
    // eleventh declaration.
    if (static_cast<int>(list.size()) > limit.most)
      context.error(*list[limit.most], list[limit.most]->line,
                    std::string("too many ") + kind_name(limit.kind) + "s: at most " +
                        std::to_string(limit.most) + " (" + limit.why + ")");
  }
}

// Splits a sound declaration's words after the shape into options, and its body into values.
void sound_inputs(const Statement& statement, Context& context, Options& options,
                  std::vector<long>& values) {
  // Words 0 to 2 are the kind, the name and the shape.
  for (std::size_t i = 3; i < statement.head.size(); ++i) {
    const std::string& word = statement.head[i].text;
    const auto eq = word.find('=');
    // The split is at the first '='. A word without one becomes an option with an empty value,
    // since substr(0, npos) is the whole word; an option given twice keeps its last value.
    options[word.substr(0, eq)] = eq == std::string::npos ? std::string() : word.substr(eq + 1);
  }
  for (const auto& line : statement.body)
    for (const Token& token : line) {
      // A bad number is reported and left out while reading goes on, so each bad token in the body
      // gets its own error.
      const auto value = parse_int(token.text);
      if (!value)
        context.error(statement, token.line, "'" + token.text + "' is not a number");
      else
        values.push_back(*value);
    }
}

// The sounds' pass: samples and waveforms synthesised into their slots, with the sample area's
// size checked at the sound that passes it. Returns the bytes of sound data in all.
std::uint32_t build_sounds(Declarations& declared, Context& context, replayer::ModuleSpec& spec) {
  std::uint32_t sample_bytes = 0;
  const Statement* over_limit = nullptr;  // the sound whose data passes the sample area's size
  for (Kind kind : {Kind::sample, Kind::waveform}) {
    const auto& list = declared[kind];
    const int slots = kind == Kind::sample ? replayer::sample_count : replayer::waveform_count;
    // check_counts only reports surplus sounds and leaves them in the list, so the bound on
    // `slots` is what keeps the writes below inside the spec's fixed arrays.
    for (std::size_t i = 0; i < list.size() && static_cast<int>(i) < slots; ++i) {
      const Statement& statement = *list[i];
      const std::string what = std::string(kind_name(kind)) + " '" + statement.head[1].text + "'";
      if (statement.head.size() < 3) {
        context.error(statement, statement.line, what + " needs a shape");
        // The slot keeps its default, empty spec. As `i` is the declaration index, the sounds
        // after it still land in the slots their names refer to.
        continue;
      }
      Options options;
      std::vector<long> values;
      sound_inputs(statement, context, options, values);
      const std::string& shape = statement.head[2].text;
      const SynthResult sound = kind == Kind::sample ? synth_sample(shape, options, values)
                                                     : synth_waveform(shape, options, values);
      if (!sound.error.empty()) {
        context.error(statement, statement.line, what + ": " + sound.error);
        continue;
      }
      if (kind == Kind::sample) {
        spec.samples[i] = {sound.words, sound.repeat_start, sound.repeat_words, sound.data};
        // The total is taken from the length in words, not from data.size(), because the writer
        // pads or cuts the data to that length. The qualified name is the function; the plain one
        // is this running total.
        sample_bytes += replayer::sample_bytes(sound.words);
      } else {
        spec.waveforms[i] = {static_cast<std::uint8_t>(sound.words), sound.data};
        sample_bytes += replayer::waveform_bytes(static_cast<std::uint8_t>(sound.words));
      }
      // Only the first sound to pass the capacity is remembered. The error waits until after the
      // loops, so that it points at that sound but gives the total of all of them.
      if (sample_bytes > replayer::sample_data_capacity && !over_limit) over_limit = &statement;
    }
  }
  if (over_limit)
    context.error(*over_limit, over_limit->line,
                  "sample data totals " + std::to_string(sample_bytes) + " bytes, more than the " +
                      std::to_string(replayer::sample_data_capacity) +
                      " the replayer holds; it passes the limit here");
  return sample_bytes;
}

// A note plus its entry's transpose must land on a real period: indices 48-59 and 120-127 all
// hold the top period, and a sum below 0 wraps round to the top of the table.
void check_transposed_notes(const Statement& song, Context& context,
                            const replayer::ModuleSpec& spec) {
  // Entry e is paired with line e of the song's body, which supplies the line number for the
  // error.
  for (std::size_t e = 0; e < spec.sequences.size() && e < song.body.size(); ++e) {
    for (int voice = 0; voice < replayer::voice_count; ++voice) {
      const std::size_t at = replayer::sequence_voice_bytes * voice;
      const unsigned pattern = spec.sequences[e][at];
      // The transpose is stored as a byte but is signed: 0xF4 means 12 down.
      const int transpose = static_cast<std::int8_t>(spec.sequences[e][at + 1]);
      // An unknown pattern number has no notes to test, and notes that are not transposed are
      // outside this check.
      if (pattern >= spec.patterns.size() || transpose == 0) continue;
      for (std::uint32_t row = 0; row < replayer::rows_per_pattern; ++row) {
        const std::uint8_t note_byte = spec.patterns[pattern][replayer::row_bytes * row];
        const int note = note_byte & replayer::note_mask;
        // The end mark is compared with the whole byte: 0xC9 has the same low seven bits as 0x49,
        // but with bit 7 set it is a note.
        if (note == 0 || note_byte == replayer::note_pattern_end) continue;
        const int sum = note + transpose;
        // The same masking as the period table's index. Note 47 raised by 1 gives 48, in the
        // clamped block; note 5 lowered by 12 gives -7, which wraps to 121. A sum of 130 would
        // wrap to 2, a real period but the wrong note, so the sum itself is tested as well.
        const int index = sum & 0x7F;
        if (sum < 0 || sum > 127 || (index >= 48 && index < 60) || index >= 120) {
          context.error(song, song.body[e][0].line,
                        "voice " + std::to_string(voice) +
                            ": a note of its pattern, transposed by " + std::to_string(transpose) +
                            ", falls outside the period table's notes");
          // One error for each voice of an entry is enough; the pattern's other notes would mostly
          // repeat it.
          break;
        }
      }
    }
  }
}

// The sequences' pass: frequency sequences, instruments, patterns, then the song's order list
// over them.
void build_sequences(Declarations& declared, Context& context, const std::string& file,
                     replayer::ModuleSpec& spec) {
  // The order matters: instruments are compiled against the finished frequency sequences, and the
  // transpose check reads the finished patterns and song. Each result is pushed in list order, so
  // its position in the spec equals the index that lookup returns.
  for (const Statement* s : declared[Kind::freq])
    spec.freq_seqs.push_back(compile_freq_seq(*s, context));
  for (const Statement* s : declared[Kind::instrument])
    spec.vol_seqs.push_back(compile_instrument(*s, context, spec.freq_seqs));
  for (const Statement* s : declared[Kind::pattern])
    spec.patterns.push_back(compile_pattern(*s, context));
  if (declared[Kind::song].empty()) {
    context.diag.error(file, 0, "no song block");
    return;
  }
  const Statement& song = *declared[Kind::song][0];
  spec.sequences = compile_song(song, context);
  check_transposed_notes(song, context, spec);
  if (spec.sequences.empty() || spec.sequences.size() > 256)
    context.error(song, song.line,
                  "the song has " + std::to_string(spec.sequences.size()) + " entries (1 to 256)");
}

// What fcbuild reports of a song the loader accepted: its counts and one pass of it.
SongReport report_of(Declarations& declared, const replayer::ModuleSpec& spec,
                     std::uint32_t sample_bytes, const replayer::ReplayerState& loaded) {
  SongReport report;
  report.entries = static_cast<int>(spec.sequences.size());
  report.patterns = static_cast<int>(spec.patterns.size());
  report.instruments = static_cast<int>(spec.vol_seqs.size());
  report.freq_seqs = static_cast<int>(spec.freq_seqs.size());
  // Samples and waveforms are counted from the declarations because the spec's arrays for them
  // have a fixed size, whatever the source uses.
  report.samples = static_cast<int>(declared[Kind::sample].size());
  report.waveforms = static_cast<int>(declared[Kind::waveform].size());
  report.sample_bytes = sample_bytes;
  // walk_song works on a copy, so `loaded` is not disturbed. A tick is 20 ms: 3,000 ticks to the
  // wrap make a pass of one minute.
  const replayer::SongWalk pass = replayer::walk_song(loaded);
  report.ticks_to_wrap = pass.ticks;
  for (int voice = 0; voice < replayer::voice_count; ++voice)
    report.notes[voice] = static_cast<int>(pass.notes[voice]);
  return report;
}

}  // namespace

// The passes all run even after errors, so one compile reports as many problems as it can. The
// spec may then be incomplete; a usable result is marked by a non-empty image, which is set only
// when the loader accepts it.
CompileResult compile_source(const std::string& text, const std::string& file,
                             const FileLoader& load) {
  CompileResult result;
  Context context;
  // `declared` and `context.names` point into this vector, so it has to live until the report is
  // made.
  const std::vector<Statement> statements = read_source(text, file, load, context.diag);
  Declarations declared = declare(statements, context);
  check_counts(declared, context);
  const std::uint32_t sample_bytes = build_sounds(declared, context, result.spec);
  build_sequences(declared, context, file, result.spec);

  // The loader's verdict on the image. The state block (a third of a megabyte) is made only for
  // a source without errors.
  std::unique_ptr<replayer::ReplayerState> loaded;
  if (context.diag.ok()) {
    // make_unique value-initialises the block, so the loader starts from all zeros, as it would
    // after player_reset.
    loaded = std::make_unique<replayer::ReplayerState>();
    std::vector<std::uint8_t> image = replayer::write_module(result.spec);
    const replayer::LoadError refusal = replayer::player_load(*loaded, image);
    if (refusal != replayer::LoadError::none)
      context.diag.error(
          file, 0,
          std::string("the module would be refused: ") + replayer::load_error_text(refusal));
    else
      result.image = std::move(image);
  }
  // Copied only now, so that a refusal by the loader is among the errors.
  result.errors = context.diag.errors();
  result.unlisted_errors = context.diag.unlisted();
  // An image is present only if the branch above ran and the loader accepted it, so `loaded` is
  // not null here.
  if (!result.image.empty())
    result.report = report_of(declared, result.spec, sample_bytes, *loaded);
  return result;
}

CompileResult compile_file(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = load_file(path, &why);
  if (!text) {
    CompileResult result;
    Diagnostics diag;
    diag.error(path, 0, "cannot read the file: " + why);
    result.errors = diag.errors();
    // The path is listed even though it could not be read, as an included file's is below.
    result.files.push_back(path);
    return result;
  }
  std::vector<std::string> files{path};
  // Records each included path once, before trying to read it, so a file that fails to load is
  // listed too. Paths are compared as text: two spellings of one file count as two.
  const auto load = [&files](const std::string& included, std::string& why) {
    if (std::find(files.begin(), files.end(), included) == files.end()) files.push_back(included);
    return load_file(included, &why);
  };
  CompileResult result = compile_source(*text, path, load);
  // Moved only after compile_source has returned, because `load` adds to `files` by reference
  // while it runs.
  result.files = std::move(files);
  return result;
}

}  // namespace songc
