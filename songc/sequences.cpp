// Compiles frequency sequences and instruments (volume sequences) into their 64-byte blocks,
// checking what would make the replayer misread them: a command whose note value is missing, a
// loop that lands on an end or another loop, a loop that never reaches a note, overlong sequences.
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "songc/context.h"
#include "songc/words.h"

namespace songc {

namespace {

using replayer::cmd_bend, replayer::cmd_change_slot, replayer::cmd_end, replayer::cmd_hold,
    replayer::cmd_loop, replayer::cmd_next_sequence, replayer::cmd_off, replayer::cmd_start_slot,
    replayer::cmd_vibrato;
constexpr int envelope_header_bytes = replayer::envelope_start;
constexpr int block_bytes = replayer::entry_bytes;

// What a command in a block is, for the checks of where a loop lands and whether it progresses.
enum class Item { note, volume, hold, loop, end, other };

// A command and where its bytes start.
struct Placed {
  Item item;
  int pos;
  long count;  // the count of a hold
};

// A loop whose offset is known once every label is.
struct LoopFixup {
  int pos;  // position of the loop command
  std::size_t item;
  Token label;
};

// Walks a block's words and collects bytes, labels and loop fix-ups.
class SequenceBuilder {
 public:
  SequenceBuilder(const Statement& statement, Context& context, std::string what)
      : statement_(statement), context_(context), what_(std::move(what)) {
    for (const auto& line : statement.body) words_.insert(words_.end(), line.begin(), line.end());
  }

  bool more() const { return next_ < words_.size(); }
  // Must not be called when more() is false.
  const Token& take() { return words_[next_++]; }
  int pos() const { return static_cast<int>(bytes_.size()); }

  // The next word as an integer in lo..hi, reporting `use` when it is missing or wrong.
  std::optional<long> number(const Token& command, long lo, long hi, const std::string& use) {
    if (next_ >= words_.size()) {
      context_.error(statement_, command.line, "'" + command.text + "' needs " + use);
      return std::nullopt;
    }
    const Token& token = take();
    const auto v = parse_int(token.text);
    if (!v || *v < lo || *v > hi) {
      context_.error(statement_, token.line,
                     "'" + command.text + "' needs " + use + " from " + std::to_string(lo) +
                         " to " + std::to_string(hi) + ", not '" + token.text + "'");
      return std::nullopt;
    }
    return v;
  }
  const Token* name(const Token& command, const std::string& use) {
    if (next_ >= words_.size()) {
      context_.error(statement_, command.line, "'" + command.text + "' needs " + use);
      return nullptr;
    }
    return &take();
  }

  void emit(Item item, std::initializer_list<std::uint8_t> bytes, long count = 0) {
    placed_.push_back({item, pos(), count});
    bytes_.insert(bytes_.end(), bytes);
  }
  void label(const Token& token) {
    const std::string name = token.text.substr(0, token.text.size() - 1);
    if (!labels_.emplace(name, pos()).second)
      context_.error(statement_, token.line, "label '" + name + "' is defined twice");
  }
  void loop(const Token& command, std::uint8_t offset_bias) {
    const Token* target = name(command, "a label");
    emit(Item::loop, {cmd_loop, 0});
    if (target) fixups_.push_back({pos() - 2, placed_.size() - 1, *target});
    bias_ = offset_bias;
  }

  // Resolves loops and pads the block with end bytes; `limit` is the room for the bytes.
  replayer::Block64 finish(int limit, int header_bytes) {
    for (const LoopFixup& f : fixups_) {
      const auto it = labels_.find(f.label.text);
      if (it == labels_.end()) {
        context_.error(statement_, f.label.line, "unknown label '" + f.label.text + "'");
        continue;
      }
      const int target = it->second;
      bytes_[f.pos + 1] = static_cast<std::uint8_t>(target + bias_);
      const auto at = std::find_if(placed_.begin(), placed_.end(),
                                   [&](const Placed& p) { return p.pos == target; });
      if (at == placed_.end() || at->item == Item::loop || at->item == Item::end) {
        context_.error(statement_, f.label.line,
                       "loop to '" + f.label.text +
                           "' lands on an end or a loop, which the replayer "
                           "would misread");
        continue;
      }
      const bool progresses = std::any_of(at, placed_.begin() + f.item, [](const Placed& p) {
        return p.item == Item::note || p.item == Item::volume ||
               (p.item == Item::hold && p.count > 0);
      });
      if (!progresses && what_ == "frequency sequence")
        context_.error(statement_, f.label.line,
                       "loop to '" + f.label.text + "' reaches no note value and would never end");
    }
    if (pos() > limit)
      context_.error(statement_, statement_.line,
                     what_ + " '" + statement_.head[1].text + "' is " +
                         std::to_string(pos() + header_bytes) + " bytes long (at most 64)");
    replayer::Block64 block;
    block.fill(cmd_end);
    for (int i = 0; i < std::min(limit, pos()); ++i) block[header_bytes + i] = bytes_[i];
    return block;
  }

 private:
  const Statement& statement_;
  Context& context_;
  std::string what_;
  std::vector<Token> words_;
  std::size_t next_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<Placed> placed_;
  std::map<std::string, int> labels_;
  std::vector<LoopFixup> fixups_;
  std::uint8_t bias_ = 0;
};

// "name:" defines a label.
bool is_label(const std::string& word) { return word.size() > 1 && word.back() == ':'; }

// The low byte of a checked value, as the block stores it.
std::uint8_t u8(long v) { return static_cast<std::uint8_t>(v & 0xFF); }

// A note value of a frequency sequence: a number is relative to the note played (-127..127), a
// note name absolute.
void emit_note_value(SequenceBuilder& builder, const Token& token, const Statement& statement,
                     Context& context) {
  const std::string& word = token.text;
  if (const auto value = parse_int(word)) {
    if (*value < -127 || *value > 127)
      context.error(statement, token.line, "relative note " + word + " is outside -127..127");
    builder.emit(Item::note, {u8(*value & 0x7F)});
    return;
  }
  const auto index = note_index(word);
  if (!index) context.error(statement, token.line, "unknown note '" + word + "'");
  builder.emit(Item::note, {u8(0x80 | index.value_or(0))});
}

// One command of a frequency sequence with its arguments; true when a note value must follow it.
bool emit_freq_command(SequenceBuilder& builder, const Token& token, const Statement& statement,
                       Context& context) {
  const std::string& word = token.text;
  if (word == "start" || word == "change") {
    const Token* name = builder.name(token, "a sample or waveform name");
    const auto slot = name ? context.lookup_slot(statement, *name) : std::nullopt;
    builder.emit(Item::other,
                 {word == "start" ? cmd_start_slot : cmd_change_slot, u8(slot.value_or(0))});
    return true;
  }
  if (word == "vibrato") {
    const auto speed = builder.number(token, 0, 255, "a speed");
    const auto depth = builder.number(token, 0, 127, "a depth");
    builder.emit(Item::other, {cmd_vibrato, u8(speed.value_or(0)), u8(depth.value_or(0))});
    return true;
  }
  if (word == "bend") {
    const auto speed = builder.number(token, -128, 127, "a speed");
    const auto time = builder.number(token, 0, 255, "a step count");
    builder.emit(Item::other, {cmd_bend, u8(speed.value_or(0)), u8(time.value_or(0))});
    return true;
  }
  if (word == "off") {
    builder.emit(Item::other, {cmd_off, 0, 0});
    return true;
  }
  if (word == "hold") {
    const auto n = builder.number(token, 0, 255, "a tick count");
    builder.emit(Item::hold, {cmd_hold, u8(n.value_or(0))}, n.value_or(0));
  } else if (word == "loop") {
    builder.loop(token, 0);
  } else if (word == "end") {
    builder.emit(Item::end, {cmd_end});
  } else if (word == "goto") {
    const Token* name = builder.name(token, "a frequency sequence name");
    const auto index = name ? context.lookup(statement, *name, Kind::freq) : std::nullopt;
    builder.emit(Item::other, {cmd_next_sequence, u8(index.value_or(0))});
  } else {
    context.error(statement, token.line, "unknown word '" + word + "' in a frequency sequence");
  }
  return false;
}

// An instrument's head: its envelope's speed, its frequency sequence and its vibrato.
struct InstrumentHead {
  long speed = 1;
  std::optional<int> freq;
  bool freq_named = false;
  std::array<long, 3> vibrato{};  // speed, depth, delay
};

// "freq NAME": the instrument's frequency sequence, which must start a sound. A missing name is
// reported by name(); a sequence named earlier is not checked again under a name that is not
// there.
void name_freq_seq(SequenceBuilder& builder, const Token& token, InstrumentHead& head,
                   const Statement& statement, Context& context,
                   const std::vector<replayer::Block64>& freq_seqs) {
  head.freq_named = true;
  const Token* name = builder.name(token, "a frequency sequence name");
  if (!name) return;
  head.freq = context.lookup(statement, *name, Kind::freq);
  if (head.freq && *head.freq < static_cast<int>(freq_seqs.size()) &&
      freq_seqs[*head.freq][0] != cmd_start_slot)
    context.error(statement, name->line,
                  "frequency sequence '" + name->text +
                      "' does not begin with 'start': its notes would stay silent");
}

// One word of an instrument that is no volume and no label: a head field or an envelope command.
void instrument_word(SequenceBuilder& builder, const Token& token, InstrumentHead& head,
                     const Statement& statement, Context& context,
                     const std::vector<replayer::Block64>& freq_seqs) {
  const std::string& word = token.text;
  if (word == "speed") {
    head.speed = builder.number(token, 1, 255, "ticks per envelope step").value_or(1);
  } else if (word == "freq") {
    name_freq_seq(builder, token, head, statement, context, freq_seqs);
  } else if (word == "vibrato") {
    head.vibrato[0] = builder.number(token, 0, 255, "a speed").value_or(0);
    head.vibrato[1] = builder.number(token, 0, 127, "a depth").value_or(0);
    head.vibrato[2] = builder.number(token, 0, 255, "a delay in ticks").value_or(0);
  } else if (word == "hold") {
    const auto n = builder.number(token, 0, 255, "a tick count");
    builder.emit(Item::hold, {cmd_hold, u8(n.value_or(0))}, n.value_or(0));
  } else if (word == "slide") {
    const auto step = builder.number(token, -64, 64, "a volume step");
    const auto time = builder.number(token, 1, 255, "a step count");
    builder.emit(Item::other, {cmd_bend, u8(step.value_or(0)), u8(time.value_or(1))});
  } else if (word == "loop") {
    builder.loop(token, envelope_header_bytes);
  } else if (word == "end") {
    builder.emit(Item::end, {cmd_end});
  } else {
    context.error(statement, token.line, "unknown word '" + word + "' in an instrument");
  }
}

}  // namespace

replayer::Block64 compile_freq_seq(const Statement& statement, Context& context) {
  SequenceBuilder builder(statement, context, "frequency sequence");
  const Token* needs_note = nullptr;  // the command whose note value must come next
  while (builder.more()) {
    const Token& token = builder.take();
    const bool is_note = parse_int(token.text) || looks_like_note(token.text);
    if (needs_note && !is_note)
      context.error(statement, token.line,
                    "'" + needs_note->text + "' must be followed by a note value");
    needs_note = nullptr;
    if (is_note) emit_note_value(builder, token, statement, context);
    else if (is_label(token.text)) builder.label(token);
    else if (emit_freq_command(builder, token, statement, context)) needs_note = &token;
  }
  if (needs_note)
    context.error(statement, needs_note->line,
                  "'" + needs_note->text + "' must be followed by a note value");
  return builder.finish(block_bytes, 0);
}

replayer::Block64 compile_instrument(const Statement& statement, Context& context,
                                     const std::vector<replayer::Block64>& freq_seqs) {
  SequenceBuilder builder(statement, context, "instrument");
  InstrumentHead head;
  while (builder.more()) {
    const Token& token = builder.take();
    if (const auto value = parse_int(token.text)) {
      if (*value < 0 || *value > 64)
        context.error(statement, token.line, "volume " + token.text + " is outside 0..64");
      builder.emit(Item::volume, {u8(*value)});
    } else if (is_label(token.text)) {
      builder.label(token);
    } else {
      instrument_word(builder, token, head, statement, context, freq_seqs);
    }
  }
  if (!head.freq_named)
    context.error(
        statement, statement.line,
        "instrument '" + statement.head[1].text + "' names no frequency sequence (freq NAME)");
  replayer::Block64 block =
      builder.finish(block_bytes - envelope_header_bytes, envelope_header_bytes);
  block[replayer::vol_speed_at] = u8(head.speed);
  block[replayer::vol_freq_seq_at] = u8(head.freq.value_or(0));
  for (int i = 0; i < 3; ++i) block[replayer::vol_vibrato_at + i] = u8(head.vibrato[i]);
  return block;
}

}  // namespace songc
