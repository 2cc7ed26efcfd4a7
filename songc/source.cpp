// Splits source text into header and body lines of words, strips comments, follows includes.
#include "songc/source.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <tuple>

#include "platform/utf8_path.h"
#include "platform/whole_file.h"

namespace songc {

namespace {

constexpr std::size_t max_quoted_chars = 40;

// The message as one line of printable ASCII, its quoted words cut short.
std::string printable(const std::string& message) {
  static const char hex[] = "0123456789abcdef";
  std::string out;
  bool quoted = false;
  std::size_t in_quote = 0;
  char previous = ' ';
  for (const char c : message) {
    const bool opens = !quoted && c == '\'' && !std::isalnum(static_cast<unsigned char>(previous));
    previous = c;
    if (opens || (quoted && c == '\'')) {  // an apostrophe inside a word quotes nothing
      quoted = opens;
      in_quote = 0;
    } else if (quoted && ++in_quote > max_quoted_chars) {
      if (in_quote == max_quoted_chars + 1) out += "...";
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

}  // namespace

void Diagnostics::file_read(const std::string& file) {
  if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(file);
}

// Only the first max_listed_errors in source order are kept: a later error that sorts before the
// last kept one takes its place, and the one it displaces is counted among the unlisted.
void Diagnostics::error(const std::string& file, int line, const std::string& message) {
  file_read(file);
  const auto rank =
      static_cast<std::size_t>(std::find(files_.begin(), files_.end(), file) - files_.begin());
  // An error of the whole file (no line: no song block, a refused module) closes its file's list.
  Entry entry{rank, line > 0 ? line : std::numeric_limits<int>::max(), found_++,
              printable(line > 0 ? file + ":" + std::to_string(line) + ": " + message
                                 : file + ": " + message)};
  for (const Entry& e : kept_)
    if (e.text == entry.text) return;  // the same fault found twice
  const auto before = [](const Entry& a, const Entry& b) {
    return std::tie(a.file_rank, a.line, a.found) < std::tie(b.file_rank, b.line, b.found);
  };
  const auto at = std::upper_bound(kept_.begin(), kept_.end(), entry, before);
  if (kept_.size() >= max_listed_errors) {
    ++unlisted_;
    if (at == kept_.end()) return;
    kept_.pop_back();
  }
  kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), entry, before), std::move(entry));
}

std::vector<std::string> Diagnostics::errors() const {
  std::vector<std::string> list;
  for (const Entry& e : kept_) list.push_back(e.text);
  if (unlisted_ > 0) list.push_back("and " + std::to_string(unlisted_) + " more errors");
  return list;
}

std::optional<std::string> load_file(const std::string& path, std::string* why) {
  const platform::WholeFile file = platform::read_whole_file(path.c_str(), max_source_bytes);
  using platform::FileError;
  if (file.error == FileError::empty) return std::string();
  if (file.error == FileError::none) return std::string(file.bytes.begin(), file.bytes.end());
  if (why != nullptr) {
    switch (file.error) {
      case FileError::too_large: *why = "larger than 2 MiB, far more than any song source"; break;
      case FileError::cannot_open:
      case FileError::cannot_read:
        *why = file.system_error != 0 ? std::strerror(file.system_error)
                                      : platform::file_error_text(file.error);
        break;
      default: *why = platform::file_error_text(file.error);
    }
  }
  return std::nullopt;
}

namespace {

constexpr int max_include_depth = 8;
// In all: a file that includes itself twice doubles per level.
constexpr int max_included_files = 64;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The words of a line, up to a comment: a word that starts with '#'.
std::vector<Token> split_words(const std::string& line, int line_no) {
  std::vector<Token> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    words.push_back({line.substr(start, i - start), line_no});
  }
  return words;
}

// An include names a file relative to the including one, unless its name is absolute or starts
// at a root. The system's own path rules apply (Windows: either slash, and drive letters).
std::string include_path(const std::string& including, const std::string& name) {
  const std::filesystem::path named = platform::utf8_path(name);
  if (!name.empty() && (named.is_absolute() || named.has_root_directory())) return name;
  return platform::utf8_name(platform::utf8_path(including).parent_path() / named);
}

struct Budget {
  int included = 0;       // files included so far
  std::size_t bytes = 0;  // text read so far, the first file's included
};

// Appends the statements of `text` (the contents of `file`, `depth` includes down) to `out`,
// reading each include in its place.
void read_into(std::vector<Statement>& out, const std::string& text, const std::string& file,
               const FileLoader& load, Diagnostics& diag, int depth, Budget& budget) {
  std::istringstream lines(text);
  std::string line;
  int line_no = 0;
  bool in_statement = false;  // body lines belong to the last statement of this file only
  while (std::getline(lines, line)) {
    ++line_no;
    std::vector<Token> words = split_words(line, line_no);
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
      in_statement = false;
      if (words.size() != 2) {
        diag.error(file, line_no, "include takes one file name");
        continue;
      }
      if (depth >= max_include_depth) {
        diag.error(file, line_no, "includes nested too deeply");
        continue;
      }
      if (++budget.included > max_included_files) {
        diag.error(file, line_no, "too many included files");
        continue;
      }
      const std::string path = include_path(file, words[1].text);
      const std::optional<std::string> included_text = load(path);
      if (!included_text) {
        diag.error(file, line_no, "cannot read included file '" + path + "'");
        continue;
      }
      if (included_text->size() > max_source_bytes - budget.bytes) {
        diag.error(file, line_no, "'" + path + "' takes the source with its includes past 2 MiB");
        continue;
      }
      budget.bytes += included_text->size();
      diag.file_read(path);
      read_into(out, *included_text, path, load, diag, depth + 1, budget);
      continue;
    }
    out.push_back(Statement{file, line_no, std::move(words), {}});
    in_statement = true;
  }
}

}  // namespace

std::vector<Statement> read_source(const std::string& text, const std::string& file,
                                   const FileLoader& load, Diagnostics& diag) {
  std::vector<Statement> out;
  diag.file_read(file);
  if (text.size() > max_source_bytes) {
    diag.error(file, 0, "larger than 2 MiB, far more than any song source");
    return out;
  }
  Budget budget;
  budget.bytes = text.size();
  read_into(out, text, file, load, diag, 0, budget);
  return out;
}

}  // namespace songc
