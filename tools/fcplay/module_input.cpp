// Module files as fcplay takes them (see module_input.h). The file is read with one read into one
// buffer, refused before allocating when it is far larger than any module.
#include "tools/fcplay/module_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "replayer/loader.h"

namespace fcplay {

namespace {

// No module the replayer could hold comes anywhere near this.
constexpr long max_module_file_bytes = 64L << 20;
constexpr std::size_t sample_headers_at = 40;
constexpr std::uint32_t max_count = 255;  // counts of 256 or more wrap in the loader

std::uint32_t be32(std::span<const std::uint8_t> m, std::size_t at) {
  return (std::uint32_t{m[at]} << 24) | (std::uint32_t{m[at + 1]} << 16) |
         (std::uint32_t{m[at + 2]} << 8) | m[at + 3];
}

std::string with_errno(const char* what, int error) {
  return error != 0 ? std::string(what) + ": " + std::strerror(error) : std::string(what);
}

}  // namespace

std::string module_problem(std::span<const std::uint8_t> image) {
  if (image.empty()) return "the file is empty";
  if (image.size() < 4 || std::memcmp(image.data(), "FC14", 4) != 0)
    return "not an FC14 module (it does not begin with \"FC14\")";
  if (const auto e = replayer::check_module(image); e != replayer::LoadError::none)
    return replayer::load_error_text(e);
  // The checked load has read the whole header, so these fields exist.
  struct Count {
    std::size_t at;
    const char* text;
  };
  const Count counts[] = {{12, "pattern_length: more than 255 patterns"},
                          {20, "freq_length: more than 255 frequency sequences"},
                          {28, "vol_length: more than 255 volume sequences"}};
  for (const Count& c : counts)
    if (be32(image, c.at) / 64 > max_count) return c.text;
  for (int k = 0; k < 10; ++k) {
    const std::size_t at = sample_headers_at + 6 * k;
    if (image[at] & 0x80)
      return "sample " + std::to_string(k) + ": a length of 32,768 words or more";
  }
  return {};
}

std::optional<std::vector<std::uint8_t>> read_module(const std::string& path, std::string& error) {
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = with_errno("cannot open the file", errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> data;
  struct stat info {};
  if (fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(f);
    error = "is a directory, not a module file";
    return std::nullopt;
  }
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    error = with_errno("cannot read the file", errno);
  } else if (size > max_module_file_bytes) {
    error = "the file is far larger than any module";
  } else {
    data.resize(static_cast<std::size_t>(size));
    errno = 0;
    if (std::fread(data.data(), 1, data.size(), f) != data.size()) {
      error = with_errno("cannot read the file", errno);
    } else {
      error = module_problem(data);
    }
  }
  std::fclose(f);
  if (!error.empty()) return std::nullopt;
  return data;
}

}  // namespace fcplay
