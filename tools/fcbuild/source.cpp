// Splits source text into header and body lines of words, strips comments, follows includes.
#include "tools/fcbuild/source.h"

#include <fstream>
#include <sstream>

namespace fcbuild {

// A line of 0 or less leaves the number out, giving "file: message" for errors that belong to no
// single line.
void Diagnostics::error(const std::string& file, int line, const std::string& message) {
  errors_.push_back(line > 0 ? file + ":" + std::to_string(line) + ": " + message
                             : file + ": " + message);
}

std::optional<std::string> load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxIncludedFiles = 64;  // in all: a file that includes itself twice doubles per level

// Files are read in binary, so a CRLF line still ends in '\r' after getline; counting it as space
// keeps it out of the last word.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<Token> split_words(const std::string& line, int line_no) {
  std::vector<Token> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    // Only a '#' where a word would start ends the line: "D#4 #x" yields the single word "D#4".
    if (i >= line.size() || line[i] == '#') break;
    std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    words.push_back({line.substr(start, i - start), line_no});
  }
  return words;
}

// Keeps the trailing slash so a name can be appended directly: "songs/a" gives "songs/", while "a"
// gives an empty prefix.
std::string directory_of(const std::string& file) {
  const auto slash = file.find_last_of('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Recurses at each include, so included statements land in `out` at the include's position.
// `depth` counts one chain of nesting; `included` is shared by the whole tree. Errors are recorded
// and reading goes on.
void read_into(std::vector<Statement>& out, const std::string& text, const std::string& file,
               const FileLoader& load, Diagnostics& diag, int depth, int& included) {
  std::istringstream lines(text);
  std::string line;
  int line_no = 0;
  bool in_statement = false;  // body lines belong to the last statement of this file only
  while (std::getline(lines, line)) {
    ++line_no;
    std::vector<Token> words = split_words(line, line_no);
    // Blank and comment lines leave `in_statement` alone, so a body may continue after them.
    if (words.empty()) continue;
    if (is_space(line[0])) {
      if (!in_statement) {
        diag.error(file, line_no, "indented line outside a block");
        continue;
      }
      out.back().body.push_back(std::move(words));
      continue;
    }
    if (words[0].text == "include") {
      // Reset before any check: after an include, `out.back()` may be another file's statement, or
      // `out` may be empty.
      in_statement = false;
      if (words.size() != 2) {
        diag.error(file, line_no, "include takes one file name");
        continue;
      }
      if (depth >= kMaxIncludeDepth) {
        diag.error(file, line_no, "includes nested too deeply");
        continue;
      }
      // Counted before loading, so unreadable files use up the limit too.
      if (++included > kMaxIncludedFiles) {
        diag.error(file, line_no, "too many included files");
        continue;
      }
      const std::string path = directory_of(file) + words[1].text;
      const std::optional<std::string> included_text = load(path);
      if (!included_text) {
        diag.error(file, line_no, "cannot read included file '" + path + "'");
        continue;
      }
      read_into(out, *included_text, path, load, diag, depth + 1, included);
      continue;
    }
    out.push_back(Statement{file, line_no, std::move(words), {}});
    in_statement = true;
  }
}

}  // namespace

// Statements are returned even after errors, so check `diag` before relying on them.
std::vector<Statement> read_source(const std::string& text, const std::string& file,
                                   const FileLoader& load, Diagnostics& diag) {
  std::vector<Statement> out;
  int included = 0;
  read_into(out, text, file, load, diag, 0, included);
  return out;
}

}  // namespace fcbuild
