// Compiles frequency sequences and instruments (volume sequences) into their 64-byte blocks,
// checking what would make the replayer misread them: a command whose note value is missing, a
// loop that lands on an end or another loop, a loop that never reaches a note, overlong sequences.
#include <algorithm>
#include <map>

#include "songc/context.h"
#include "songc/words.h"

namespace songc {

namespace {

using replayer::cmd_bend, replayer::cmd_change_slot, replayer::cmd_end, replayer::cmd_hold,
    replayer::cmd_loop, replayer::cmd_next_sequence, replayer::cmd_off, replayer::cmd_start_slot,
    replayer::cmd_vibrato;
// An instrument's block starts with a header holding its speed, frequency sequence number and
// three vibrato bytes. The builder counts positions from the first byte after it, so loop targets
// and the size limit have to allow for it.
constexpr int kEnvelopeHeader = replayer::envelope_start;
constexpr int kBlockBytes = replayer::entry_bytes;

// Sorts commands by what the loop checks in finish() need to know. Slides, vibrato and slot
// changes are all Other.
enum class Item { Note, Volume, Hold, Loop, End, Other };

// One command or value as written, with the position of its first byte, so that a loop target can
// be matched to a command and not to an operand.
struct Placed {
  Item item;
  int pos;
  long count;  // the count of a hold
};

// A loop whose target byte is still to be filled in; `item` is the loop's own index in `placed_`.
struct LoopFixup {
  int pos;  // position of the loop command
  std::size_t item;
  Token label;
};

// Walks a block's words and collects bytes, labels and loop fix-ups.
class SequenceBuilder {
 public:
  // Joins the body's lines into one list, so an operand may stand on the line after its command.
  // Tokens keep their own line numbers for errors. The list does not change afterwards, so
  // references handed out by take() stay valid as long as the builder.
  SequenceBuilder(const Statement& st, Context& ctx, std::string what)
      : st_(st), ctx_(ctx), what_(std::move(what)) {
    for (const auto& line : st.body) words_.insert(words_.end(), line.begin(), line.end());
  }

  bool more() const { return next_ < words_.size(); }
  // Must not be called when more() is false.
  const Token& take() { return words_[next_++]; }
  int pos() const { return static_cast<int>(bytes_.size()); }

  // The next word as an integer in lo..hi, reporting `use` when it is missing or wrong.
  std::optional<long> number(const Token& command, long lo, long hi, const std::string& use) {
    if (next_ >= words_.size()) {
      ctx_.error(st_, command.line, "'" + command.text + "' needs " + use);
      return std::nullopt;
    }
    // The word is consumed even if it proves wrong; otherwise the caller would meet it again as a
    // command and report it twice.
    const Token& t = take();
    const auto v = parse_int(t.text);
    if (!v || *v < lo || *v > hi) {
      ctx_.error(st_, t.line, "'" + command.text + "' needs " + use + " from " +
                                  std::to_string(lo) + " to " + std::to_string(hi) + ", not '" +
                                  t.text + "'");
      return std::nullopt;
    }
    return v;
  }
  // Takes whatever word comes next, without checking that it is a name, and returns null after
  // reporting that the words have run out.
  const Token* name(const Token& command, const std::string& use) {
    if (next_ >= words_.size()) {
      ctx_.error(st_, command.line, "'" + command.text + "' needs " + use);
      return nullptr;
    }
    return &take();
  }

  void emit(Item item, std::initializer_list<std::uint8_t> bytes, long count = 0) {
    // The position is recorded before the bytes go in, so it is that of the first one.
    placed_.push_back({item, pos(), count});
    bytes_.insert(bytes_.end(), bytes);
  }
  void label(const Token& t) {
    const std::string name = t.text.substr(0, t.text.size() - 1);
    // A label marks the position of whatever is emitted next. If it is defined twice, the first
    // position stays.
    if (!labels_.emplace(name, pos()).second)
      ctx_.error(st_, t.line, "label '" + name + "' is defined twice");
  }
  void loop(const Token& command, std::uint8_t offset_bias) {
    const Token* target = name(command, "a label");
    // The target is written as 0 for now, because the label's position is looked up in finish().
    // The two positions saved next are those of the loop just emitted.
    emit(Item::Loop, {cmd_loop, 0});
    if (target) fixups_.push_back({pos() - 2, placed_.size() - 1, *target});
    bias_ = offset_bias;
  }

  // Resolves loops and pads the block with end bytes; `limit` is the room for the bytes.
  replayer::Block64 finish(int limit, int header_bytes) {
    for (const LoopFixup& f : fixups_) {
      const auto it = labels_.find(f.label.text);
      if (it == labels_.end()) {
        ctx_.error(st_, f.label.line, "unknown label '" + f.label.text + "'");
        continue;
      }
      const int target = it->second;
      // In "start x 12 a: hold 5 loop a", the bytes of 'start' are 0-1, the note is 2, 'hold' is
      // 3-4 and 'loop' is 5-6. Label a is 3, so byte 6 becomes 3; an instrument adds the header's
      // size to that.
      bytes_[f.pos + 1] = static_cast<std::uint8_t>(target + bias_);
      const auto at = std::find_if(placed_.begin(), placed_.end(),
                                   [&](const Placed& p) { return p.pos == target; });
      // A label after the last item matches nothing in `placed_`; there the replayer would find
      // padding or whatever follows, so it counts as landing on an end.
      if (at == placed_.end() || at->item == Item::Loop || at->item == Item::End) {
        ctx_.error(st_, f.label.line, "loop to '" + f.label.text +
                                          "' lands on an end or a loop, which the replayer "
                                          "would misread");
        continue;
      }
      const bool progresses = std::any_of(at, placed_.begin() + f.item, [](const Placed& p) {
        return p.item == Item::Note || p.item == Item::Volume || (p.item == Item::Hold && p.count > 0);
      });
      // Volume envelopes are exempt from this error. In a frequency sequence a note value or a
      // hold of at least 1 tick satisfies the check, while "hold 0" does not.
      if (!progresses && what_ == "frequency sequence")
        ctx_.error(st_, f.label.line,
                   "loop to '" + f.label.text + "' reaches no note value and would never end");
    }
    // pos() leaves the header out and `limit` has been reduced to match; the message adds the
    // header back so that its figure compares with 64.
    if (pos() > limit)
      ctx_.error(st_, st_.line, what_ + " '" + st_.head[1].text + "' is " +
                                    std::to_string(pos() + header_bytes) +
                                    " bytes long (at most 64)");
    replayer::Block64 block;
    // Filling with end bytes first means that a sequence shorter than its room stops even if the
    // source has no 'end'.
    block.fill(cmd_end);
    // The bound cuts off an overlong sequence, already reported, at the end of the block.
    for (int i = 0; i < std::min(limit, pos()); ++i) block[header_bytes + i] = bytes_[i];
    return block;
  }

 private:
  const Statement& st_;
  Context& ctx_;
  std::string what_;
  std::vector<Token> words_;
  std::size_t next_ = 0;
  std::vector<std::uint8_t> bytes_;
  std::vector<Placed> placed_;
  std::map<std::string, int> labels_;
  std::vector<LoopFixup> fixups_;
  std::uint8_t bias_ = 0;
};

// A lone ':' is not a label, as its name would be empty.
bool is_label(const std::string& w) { return w.size() > 1 && w.back() == ':'; }

// Keeps the low 8 bits, so negative operands are stored in two's complement: -3 becomes 253.
std::uint8_t u8(long v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

// Emits bytes word by word and tracks whether the last command still lacks its note value. After a
// bad operand the command is still emitted, with 0, so later labels keep their positions and the
// remaining checks make sense.
replayer::Block64 compile_freq_seq(const Statement& st, Context& ctx) {
  SequenceBuilder b(st, ctx, "frequency sequence");
  const Token* needs_note = nullptr;  // the command whose note value must come next
  while (b.more()) {
    const Token& t = b.take();
    const std::string& w = t.text;
    const auto value = parse_int(w);
    const bool is_note = value || looks_like_note(w);
    if (needs_note && !is_note) {
      ctx.error(st, t.line, "'" + needs_note->text + "' must be followed by a note value");
      // Cleared after the report, so one missing note gives one error.
      needs_note = nullptr;
    }
    if (is_note) needs_note = nullptr;
    if (value) {
      if (*value < -127 || *value > 127)
        ctx.error(st, t.line, "relative note " + w + " is outside -127..127");
      // Bit 7 clear marks a relative note, kept modulo 128: 12 stays 12 and -3 becomes 125.
      b.emit(Item::Note, {u8(*value & 0x7F)});
    } else if (looks_like_note(w)) {
      const auto index = note_index(w);
      if (!index) ctx.error(st, t.line, "unknown note '" + w + "'");
      // Bit 7 set marks an absolute note, so index 36 is stored as 164.
      b.emit(Item::Note, {u8(0x80 | index.value_or(0))});
    } else if (is_label(w)) {
      b.label(t);
    } else if (w == "start" || w == "change") {
      const Token* name = b.name(t, "a sample or waveform name");
      const auto slot = name ? ctx.lookup_slot(st, *name) : std::nullopt;
      b.emit(Item::Other, {w == "start" ? cmd_start_slot : cmd_change_slot, u8(slot.value_or(0))});
      // `t` refers to the builder's own word list, so the pointer is still good when the next word
      // is read.
      needs_note = &t;
    } else if (w == "hold") {
      const auto n = b.number(t, 0, 255, "a tick count");
      b.emit(Item::Hold, {cmd_hold, u8(n.value_or(0))}, n.value_or(0));
    } else if (w == "vibrato") {
      const auto speed = b.number(t, 0, 255, "a speed");
      const auto depth = b.number(t, 0, 127, "a depth");
      b.emit(Item::Other, {cmd_vibrato, u8(speed.value_or(0)), u8(depth.value_or(0))});
      needs_note = &t;
    } else if (w == "bend") {
      const auto speed = b.number(t, -128, 127, "a speed");
      const auto time = b.number(t, 0, 255, "a step count");
      b.emit(Item::Other, {cmd_bend, u8(speed.value_or(0)), u8(time.value_or(0))});
      needs_note = &t;
    } else if (w == "off") {
      // 'off' takes no operands in the source but fills three bytes, the same length as vibrato
      // and bend.
      b.emit(Item::Other, {cmd_off, 0, 0});
      needs_note = &t;
    } else if (w == "loop") {
      // The bias is 0 because a frequency sequence starts at byte 0 of its block.
      b.loop(t, 0);
    } else if (w == "end") {
      b.emit(Item::End, {cmd_end});
    } else if (w == "goto") {
      const Token* name = b.name(t, "a frequency sequence name");
      // The target may be declared further down, since the number comes from the table of names
      // and not from compiled blocks.
      const auto index = name ? ctx.lookup(st, *name, Kind::Freq) : std::nullopt;
      b.emit(Item::Other, {cmd_next_sequence, u8(index.value_or(0))});
    } else {
      ctx.error(st, t.line, "unknown word '" + w + "' in a frequency sequence");
    }
  }
  // Catches a command at the very end of the body, where no later word could trigger the check in
  // the loop.
  if (needs_note)
    ctx.error(st, needs_note->line, "'" + needs_note->text + "' must be followed by a note value");
  return b.finish(kBlockBytes, 0);
}

replayer::Block64 compile_instrument(const Statement& st, Context& ctx,
                                     const std::vector<replayer::Block64>& freq_seqs) {
  // The settings (speed, freq, vibrato) are gathered in variables and may stand anywhere in the
  // body; the rest goes to the builder as the envelope. A setting written twice keeps its last
  // value.
  SequenceBuilder b(st, ctx, "instrument");
  long speed = 1;
  std::optional<int> freq;
  // Tells a missing 'freq' from one whose name was unknown, which lookup has already reported.
  bool freq_named = false;
  std::array<long, 3> vibrato{};
  while (b.more()) {
    const Token& t = b.take();
    const std::string& w = t.text;
    const auto value = parse_int(w);
    if (value) {
      if (*value < 0 || *value > 64) ctx.error(st, t.line, "volume " + w + " is outside 0..64");
      b.emit(Item::Volume, {u8(*value)});
    } else if (is_label(w)) {
      b.label(t);
    } else if (w == "speed") {
      speed = b.number(t, 1, 255, "ticks per envelope step").value_or(1);
    } else if (w == "freq") {
      freq_named = true;
      // A missing name is reported by name(); a sequence named earlier must not be checked
      // again under a name that is not there.
      const Token* name = b.name(t, "a frequency sequence name");
      if (!name) continue;
      freq = ctx.lookup(st, *name, Kind::Freq);
      // The first byte of the compiled sequence shows whether it begins with 'start', which is why
      // those blocks are passed in.
      if (freq && *freq < static_cast<int>(freq_seqs.size()) &&
          freq_seqs[*freq][0] != cmd_start_slot)
        ctx.error(st, name->line, "frequency sequence '" + name->text +
                                      "' does not begin with 'start': its notes would stay silent");
    } else if (w == "vibrato") {
      vibrato[0] = b.number(t, 0, 255, "a speed").value_or(0);
      vibrato[1] = b.number(t, 0, 127, "a depth").value_or(0);
      vibrato[2] = b.number(t, 0, 255, "a delay in ticks").value_or(0);
    } else if (w == "hold") {
      const auto n = b.number(t, 0, 255, "a tick count");
      b.emit(Item::Hold, {cmd_hold, u8(n.value_or(0))}, n.value_or(0));
    } else if (w == "slide") {
      const auto step = b.number(t, -64, 64, "a volume step");
      const auto time = b.number(t, 1, 255, "a step count");
      // A slide uses the same command byte as a frequency bend, but its operands are a volume step
      // and a count of at least 1. A step of -2 is stored as 254.
      b.emit(Item::Other, {cmd_bend, u8(step.value_or(0)), u8(time.value_or(1))});
    } else if (w == "loop") {
      // Loop targets count from the start of the block, so the header's size is added to the
      // label's position.
      b.loop(t, kEnvelopeHeader);
    } else if (w == "end") {
      b.emit(Item::End, {cmd_end});
    } else {
      ctx.error(st, t.line, "unknown word '" + w + "' in an instrument");
    }
  }
  if (!freq_named)
    ctx.error(st, st.line, "instrument '" + st.head[1].text + "' names no frequency sequence (freq NAME)");
  // finish() fills the whole block, header included, with end bytes, so the header fields must be
  // written after it.
  replayer::Block64 block = b.finish(kBlockBytes - kEnvelopeHeader, kEnvelopeHeader);
  block[replayer::vol_speed_at] = u8(speed);
  block[replayer::vol_freq_seq_at] = u8(freq.value_or(0));
  for (int i = 0; i < 3; ++i) block[replayer::vol_vibrato_at + i] = u8(vibrato[i]);
  return block;
}

}  // namespace songc
