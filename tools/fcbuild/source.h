// Reads song source text into statements: a header line that starts at column 0 and the indented
// body lines that follow it. '#' at the start of a word begins a comment (so D#4 stays a note).
// `include FILE` pulls in another source file, named relative to the including one.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fcbuild {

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

// Errors collected while compiling, each "file:line: message".
class Diagnostics {
 public:
  void error(const std::string& file, int line, const std::string& message);
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  std::vector<std::string> errors_;
};

// Returns a file's text, or nothing when it cannot be read.
using FileLoader = std::function<std::optional<std::string>(const std::string& path)>;

// Splits `text` (the contents of `file`) into statements, following includes through `load`.
std::vector<Statement> read_source(const std::string& text, const std::string& file,
                                   const FileLoader& load, Diagnostics& diag);

// Reads files from the file system.
std::optional<std::string> load_file(const std::string& path);

}  // namespace fcbuild
