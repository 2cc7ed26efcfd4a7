// Splits source text into header and body lines of words, strips comments, follows includes.
#include "songc/source.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>
#include <tuple>

#include "platform/utf8_path.h"
#include "platform/whole_file.h"

namespace songc {

namespace {

constexpr std::size_t max_quoted_chars = 40;

}  // namespace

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
constexpr int max_included_files = 64;  // in all, each a different file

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

// What one compilation has read so far.
struct Budget {
  int included = 0;       // files included so far
  std::size_t bytes = 0;  // text read so far, the first file's included
  std::vector<std::string> reading;  // the files being read, the first one first, as named
  std::map<std::string, std::string> read;  // each file included, by its plain path: from where
};

// A file's path with "." and ".." steps taken out, so that one file named two ways is known.
std::string plain_path(const std::string& path) {
  const std::u8string plain = platform::utf8_path(path).lexically_normal().generic_u8string();
  return {plain.begin(), plain.end()};
}

// Why an include of `path` must not be read, or nothing when it may: a cycle through the files
// being read, or a file read before.
std::optional<std::string> refused_include(const std::string& path, const Budget& budget) {
  const std::string plain = plain_path(path);
  const auto open = std::find_if(budget.reading.begin(), budget.reading.end(),
                                 [&](const std::string& f) { return plain_path(f) == plain; });
  if (open != budget.reading.end()) {
    std::string cycle = "include cycle: ";
    for (auto f = open; f != budget.reading.end(); ++f) cycle += *f + " -> ";
    return cycle + path;
  }
  if (const auto before = budget.read.find(plain); before != budget.read.end())
    return "'" + path + "' is already included at " + before->second;
  return std::nullopt;
}

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// Appends the statements of `text` (the contents of `file`, `depth` includes down) to `out`,
// reading each include in its place.
void read_into(std::vector<Statement>& out, const std::string& text, const std::string& file,
               const FileLoader& load, Diagnostics& diag, int depth, Budget& budget) {
  budget.reading.push_back(file);
  const bool marked = text.compare(0, byte_order_mark.size(), byte_order_mark) == 0;
  std::istringstream lines(marked ? text.substr(byte_order_mark.size()) : text);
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
      const std::string path = include_path(file, words[1].text);
      if (const auto refusal = refused_include(path, budget)) {
        diag.error(file, line_no, *refusal);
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
      std::string why;
      const std::optional<std::string> included_text = load(path, why);
      if (!included_text) {
        diag.error(file, line_no, "cannot read included file '" + path + "': " + why);
        continue;
      }
      if (included_text->size() > max_source_bytes - budget.bytes) {
        diag.error(file, line_no, "'" + path + "' takes the source with its includes past 2 MiB");
        continue;
      }
      budget.bytes += included_text->size();
      budget.read.emplace(plain_path(path), file + ":" + std::to_string(line_no));
      diag.file_read(path);
      read_into(out, *included_text, path, load, diag, depth + 1, budget);
      continue;
    }
    out.push_back(Statement{file, line_no, std::move(words), {}});
    in_statement = true;
  }
  budget.reading.pop_back();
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
