// Shared state of one compilation: the error list and the table of declared names, in
// declaration order per kind (samples fill slots 0-9, waveforms slots 10-63, the other kinds
// their tables from entry 0), and the compiler's passes over the statements of each kind.
// The compiling thread only.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "replayer/module_writer.h"
#include "songc/source.h"

namespace songc {

enum class Kind { sample, waveform, freq, instrument, pattern, song };

struct Declared {
  Kind kind;
  int index;  // position among the declarations of its kind
  const Statement* where;
};

struct Context {
  Diagnostics diag;
  // Samples and waveforms share one set of names; each other kind has its own.
  std::map<std::pair<int, std::string>, Declared> names;
  static int name_space(Kind kind) { return kind == Kind::waveform ? 0 : static_cast<int>(kind); }

  void error(const Statement& statement, int line, const std::string& message) {
    diag.error(statement.file, line, message);
  }
  // The declaration of `name` if it is of `kind`; reports an error otherwise.
  std::optional<int> lookup(const Statement& statement, const Token& name, Kind kind);
  // The slot number a frequency sequence uses for a sample or waveform (samples 0-9, waveform w
  // at 10 + w); reports an error for other names.
  std::optional<int> lookup_slot(const Statement& statement, const Token& name);
};

// "sample", "frequency sequence", ...: the kind as errors name it.
const char* kind_name(Kind kind);

// Compiles one frequency sequence or instrument (volume sequence).
replayer::Block64 compile_freq_seq(const Statement& statement, Context& context);
// `freq_seqs` are the compiled frequency sequences, so that an instrument can check that its
// sequence starts a sound.
replayer::Block64 compile_instrument(const Statement& statement, Context& context,
                                     const std::vector<replayer::Block64>& freq_seqs);

// Compiles one pattern, and the song's order list.
replayer::Block64 compile_pattern(const Statement& statement, Context& context);
std::vector<replayer::SequenceEntry> compile_song(const Statement& statement, Context& context);

}  // namespace songc
