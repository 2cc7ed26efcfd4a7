// Reads song source text into statements: a header line that starts at column 0 and the indented
// body lines that follow it. '#' at the start of a word begins a comment (so D#4 stays a note).
// `include FILE` pulls in another source file, named relative to the including one. What one
// compilation reads is bounded: its text with every include, the includes' depth and count.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace songc {

// The most text one compilation reads, its file and every include together. A whole song takes far
// less: the module it makes holds at most about 150 KB, and its source a few times that.
constexpr std::size_t max_source_bytes = std::size_t{2} << 20;
// Errors listed at most; the rest are counted in a last line.
constexpr std::size_t max_listed_errors = 20;

struct Token {
  std::string text;
  int line = 0;
};

struct Statement {
  std::string file;
  int line = 0;                          // line of the header
  std::vector<Token> head;               // header words, the keyword first
  std::vector<std::vector<Token>> body;  // indented lines, one word list per line
};

// `message` as one line of printable ASCII: a byte that is not printable ASCII shows as \xNN, and
// a word quoted in it ('like this') is cut after 40 characters. Every message of the compiler and
// of fcbuild takes this form.
std::string printable(const std::string& message);

// Errors collected while compiling, each "file:line: message" made printable.
// They are listed in source order, whatever order the checks found them in: by file (in the order
// the files were read, the including file before its includes), then by line (an error of the
// whole file after its lines), each message once.
class Diagnostics {
 public:
  // Gives `file` its place in the order, when it has none yet.
  void file_read(const std::string& file);
  void error(const std::string& file, int line, const std::string& message);
  bool ok() const { return kept_.empty(); }
  // The first max_listed_errors errors in source order, then "and N more errors" when there
  // were more.
  std::vector<std::string> errors() const;
  // How many errors that last line counts (0 when there is none).
  std::size_t unlisted() const { return unlisted_; }

 private:
  struct Entry {
    std::size_t file_rank;
    int line;
    std::size_t found;  // keeps the checks' order among errors of one line
    std::string text;
  };
  std::vector<std::string> files_;  // in the order they were read
  std::vector<Entry> kept_;         // the first errors in source order, at most max_listed_errors
  std::size_t found_ = 0;
  std::size_t unlisted_ = 0;
};

// Returns a file's text, or nothing when it cannot be read, with the reason in `why` (e.g. "No such
// file or directory").
using FileLoader =
    std::function<std::optional<std::string>(const std::string& path, std::string& why)>;

// Splits `text` (the contents of `file`) into statements, following includes through `load`. A
// UTF-8 byte-order mark at the start of a file is not part of its text. A file is read once: an
// include of a file that is being read (a cycle) or was read before is an error at its line.
std::vector<Statement> read_source(const std::string& text, const std::string& file,
                                   const FileLoader& load, Diagnostics& diag);

// Reads a regular file of at most max_source_bytes from the file system; on failure nothing,
// with the reason in `why` when it is given, e.g. "not a regular file (a pipe, a device or a
// socket)" or "No such file or directory".
std::optional<std::string> load_file(const std::string& path, std::string* why = nullptr);

}  // namespace songc
