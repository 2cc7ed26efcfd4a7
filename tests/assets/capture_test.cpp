// Frames of the whole intro as the headless capture writes them: frames 1, 361 and 721 show the
// logo and pages 1, 2 and 3 over the tunnel. The expected logo and glyph pixels are composed here
// from the embedded pictures with the pager's own drawing; every other pixel is the tunnel's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "canvas/canvas.h"
#include "intro/presentation.h"

namespace {

constexpr canvas::Colour unmarked = canvas::rgb(1, 254, 3);  // in no picture of ours

#ifdef INTRO_CAPTURE
std::vector<std::uint32_t> capture(int frame) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("capture_" + std::to_string(getpid()) + "_" + std::to_string(frame) + ".png");
  const std::string command = std::string(INTRO_CAPTURE) + " --frame " + std::to_string(frame) +
                              " --out " + file.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(file);
  canvas::Canvas c;
  if (!canvas::decode_image(c, 1, bytes)) return {};
  const canvas::Image& image = c.images.at(1);
  if (image.width != canvas::screen_width || image.height != canvas::screen_height) return {};
  return image.pixels;
}
#endif

}  // namespace

TEST(CapturedFrames, ShowTheLogoAndTheRightPageOverTheTunnel) {
#ifndef INTRO_CAPTURE
  GTEST_SKIP() << "intro_capture is not built";
#else
  canvas::Canvas expected;
  intro::PagerState pager;
  intro::load_pictures(expected);
  intro::build_page_text(pager);
  intro::make_logo_sprite(expected);

  const std::pair<int, std::int32_t> frames[] = {{1, 0}, {361, 969}, {721, 1938}};
  for (const auto& [frame, offset] : frames) {
    canvas::clear_screen(expected, unmarked);
    intro::show_logo(expected);
    intro::draw_page(expected, offset, pager.page_text);
    const std::vector<std::uint32_t> shot = capture(frame);
    ASSERT_EQ(shot.size(), expected.screen.size()) << "frame " << frame;

    int logo_and_text = 0, tunnel = 0;
    for (std::size_t i = 0; i < shot.size(); ++i) {
      if (expected.screen[i] != unmarked) {
        ASSERT_EQ(shot[i], expected.screen[i]) << "frame " << frame << ", pixel " << i;
        ++logo_and_text;
      } else if (shot[i] != 0) {
        ++tunnel;
      }
    }
    EXPECT_GT(logo_and_text, 20000) << "frame " << frame;
    EXPECT_GT(tunnel, 10000) << "the tunnel shows around them, frame " << frame;
  }
#endif
}
