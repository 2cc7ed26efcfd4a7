// Writes IHDR, the optional tEXt chunk, the picture's IDAT chunks and IEND; libpng reports its
// errors by longjmp, caught in write_rows, and prints nothing: the caller gets one line.
#include "tools/png_file/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/part_file.h"

namespace png_file {
namespace {

// libpng requires an error handler that does not return. This one jumps to the setjmp in
// write_rows and drops libpng's message, so errno is what is left to explain a failure.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

// Kept out of the function that owns the strings, so the jump skips no destructor.
bool write_rows(std::FILE* file, int width, int height, int channels, const std::uint8_t* pixels,
                const Options& options) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below comes back here with a non-zero value. Neither pointer is
  // changed between the setjmp and those calls, so both can still be handed to the clean-up.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  if (options.smallest) {
    png_set_compression_level(png, 9);
    png_set_compression_buffer_size(png, 1 << 20);  // one IDAT chunk up to a megabyte
  }
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  char key[] = "Software";
  png_text chunk{};
  if (options.software != nullptr) {
    chunk.compression = PNG_TEXT_COMPRESSION_NONE;
    chunk.key = key;
    // The field is a plain char*, hence the cast; png_set_text copies the string into info. It has
    // to run before png_write_info for the chunk to come ahead of the picture.
    chunk.text = const_cast<char*>(options.software);
    png_set_text(png, info, &chunk, 1);
  }
  png_write_info(png, info);
  // Rows are packed without padding: in a 640-pixel RGB picture row 2 starts at byte 3840.
  for (int y = 0; y < height; ++y)
    png_write_row(png, pixels + static_cast<std::size_t>(y) * width * channels);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

namespace {

bool write_pixels(const std::string& path, int width, int height, int channels,
                  std::span<const std::uint8_t> pixels, const Options& options,
                  std::string& error) {
  // The signs are tested first, because a negative size would become a huge value in the cast. A
  // 640 x 480 RGB picture needs exactly 921600 bytes.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * height * channels) {
    error = path + ": the picture's size does not match its pixels";
    return false;
  }
  platform::PartFile part(path);
  std::FILE* file = std::fopen(part.path().c_str(), "wb");
  if (file == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  // Cleared so that an older error is not blamed; if it is still 0 after a failure, the message
  // goes without a system reason.
  errno = 0;
  bool written = write_rows(file, width, height, channels, pixels.data(), options);
  int system_error = errno;
  // Closing flushes what stdio still buffers, so a full disk may show only here. The file is
  // closed whatever write_rows returned, but an earlier failure keeps its own errno, saved above.
  if (std::fclose(file) != 0 && written) {
    written = false;
    system_error = errno;
  }
  std::string reason;
  if (!written) {
    error = path + ": cannot write the PNG file" +
            (system_error != 0 ? std::string(": ") + std::strerror(system_error) : "");
    return false;
  }
  if (!part.commit(reason)) {
    error = path + ": cannot put the file in place: " + reason;
    return false;
  }
  return true;
}

}  // namespace

bool write_rgb(const std::string& path, int width, int height, std::span<const std::uint8_t> rgb,
               const Options& options, std::string& error) {
  return write_pixels(path, width, height, 3, rgb, options, error);
}

bool write_rgba(const std::string& path, int width, int height,
                std::span<const std::uint8_t> rgba, const Options& options, std::string& error) {
  return write_pixels(path, width, height, 4, rgba, options, error);
}

}  // namespace png_file
