// The start-up and frame order, the Space latch, the exit test and frames drawn in place in lent
// memory, run against a recording fake of the system the intro runs on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "intro/frame_loop.h"

namespace {

std::vector<std::string>* music_log = nullptr;
void record_music() { music_log->push_back("music"); }

// What the fake system reports in one frame.
struct Input {
  bool keyboard_read = true;
  bool space = false;
  int mouse_read = 1;
  bool left = false;
  bool right = false;
  int escape = 0;
};

class FakeHost : public intro::Host {
 public:
  std::vector<std::string> log;
  std::vector<int> shows;
  Input input;
  std::uint32_t presented_pixel = 0;  // back-buffer pixel (0, 0) at presentation
  int presented_lit = 0;              // non-black pixels at presentation

  void init_sprites() override { log.push_back("init_sprites"); }
  void init_keyboard() override { log.push_back("init_keyboard"); }
  void open_window() override { log.push_back("open_window"); }
  void open_windowed_screen() override { log.push_back("open_windowed_screen"); }
  void init_mouse() override { log.push_back("init_mouse"); }
  int examine_mouse() override {
    log.push_back("examine_mouse");
    return input.mouse_read;
  }
  int mouse_button(int button) override {
    log.push_back("mouse_button " + std::to_string(button));
    if (button == intro::mouse_left) return input.left;
    if (button == intro::mouse_right) return input.right;
    return 0;
  }
  int examine_keyboard() override {
    log.push_back("examine_keyboard");
    return input.keyboard_read;
  }
  // Keys read as up while the keyboard cannot be read, as the platform promises.
  int key_down(int scan_code) override {
    log.push_back("key_down " + std::to_string(scan_code));
    return input.keyboard_read && scan_code == intro::scan_space && input.space;
  }
  void show_window(int command) override {
    log.push_back("show_window " + std::to_string(command));
    shows.push_back(command);
  }
  void present_frame(const canvas::Canvas& canvas) override {
    log.push_back("present_frame");
    presented_pixel = canvas.screen[0];
    presented_lit = 0;
    for (std::uint32_t p : canvas.screen) presented_lit += p != 0;
  }
  int escape_state() override {
    log.push_back("escape_state");
    return input.escape;
  }
  void release_all() override { log.push_back("release_all"); }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    state = new intro::IntroState;
    FakeHost host;
    music_log = &host.log;
    intro::start_up(host, *state, record_music);
    start_log = host.log;
  }
  static void TearDownTestSuite() { delete state; }
  void SetUp() override {
    state->tunnel.anim_time = 0.0;
    state->key_latch.fill(0);
    state->maximised = 0;
  }

  static intro::IntroState* state;
  static std::vector<std::string> start_log;
};
intro::IntroState* FrameLoopTest::state = nullptr;
std::vector<std::string> FrameLoopTest::start_log;

TEST_F(FrameLoopTest, StartUpOrder) {
  const std::vector<std::string> expected = {"init_sprites", "init_keyboard",
                                             "open_window",  "open_windowed_screen",
                                             "music",        "init_mouse"};
  EXPECT_EQ(start_log, expected);
  EXPECT_EQ(state->tables.field[intro::field_index(740, 480)], 64 + 256 * 231);  // tables built first
  EXPECT_EQ(state->tunnel.colour_mode, 1);
  EXPECT_EQ(state->tunnel.colour_countdown, 480);
  EXPECT_EQ(state->tunnel.speed_x, 2.0);
  EXPECT_EQ(state->pager.page_countdown, 360);
}

TEST_F(FrameLoopTest, FrameOrderAndWhatIsPresented) {
  FakeHost host;
  EXPECT_FALSE(intro::run_frame(host, *state));
  const std::vector<std::string> expected = {
      "examine_mouse", "examine_keyboard", "key_down 57",  "show_window 1",
      "present_frame", "escape_state",     "mouse_button 1"};
  EXPECT_EQ(host.log, expected);
  EXPECT_GT(host.presented_lit, 30000);  // the tunnel was drawn before the presentation
  EXPECT_EQ(state->tunnel.anim_time, 0.009);
}

// Space held, released and not read, frame by frame, against the window state asked for.
TEST_F(FrameLoopTest, SpaceLatch) {
  struct Frame { bool space, read; int show; };
  struct Scenario { const char* name; std::vector<Frame> frames; };
  const Scenario scenarios[] = {
      {"held for many frames toggles once",
       {{true, true, 3}, {true, true, 3}, {true, true, 3}, {true, true, 3}, {true, true, 3}}},
      {"release and press again toggles back",
       {{true, true, 3}, {true, true, 3}, {false, true, 3}, {true, true, 1}, {true, true, 1}}},
      {"a frame without a keyboard reading clears the latch",
       {{true, true, 3}, {true, false, 3}, {true, false, 3}, {true, true, 1}}},
      {"pressed while unread does nothing until read",
       {{false, true, 1}, {true, false, 1}, {true, true, 3}}},
  };
  for (const Scenario& s : scenarios) {
    SetUp();
    FakeHost host;
    for (const Frame& f : s.frames) {
      host.input.space = f.space;
      host.input.keyboard_read = f.read;
      intro::run_frame(host, *state);
    }
    std::vector<int> expected;
    for (const Frame& f : s.frames) expected.push_back(f.show);
    EXPECT_EQ(host.shows, expected) << s.name;
  }
}

TEST(ExitTest, Cases) {
  struct Case { Input input; bool ends; const char* name; };
  const Case cases[] = {
      {{.escape = 1}, true, "escape"},
      {{.mouse_read = 0, .escape = 0x8001}, true, "escape while the mouse is unread"},
      {{.left = true}, true, "left button"},
      {{.right = true}, false, "right button"},
      {{}, false, "nothing"},
      {{.mouse_read = 0}, false, "mouse unread"},
      {{.mouse_read = 0, .left = true}, false, "stale left button in an unread frame"},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.input = c.input;
    EXPECT_EQ(intro::exit_requested(host, c.input.mouse_read), c.ends) << c.name;
    EXPECT_EQ(host.log.front(), "escape_state") << c.name;  // queried first, every frame
  }
}

// A display that lends its own memory, red in the high byte and full of stale pixels, on every
// other frame: each frame must show exactly what the canvas's own memory shows.
class LendingHost : public FakeHost {
 public:
  std::vector<std::uint32_t> memory = std::vector<std::uint32_t>(640 * 480);
  int frame = 0;
  void lend_back_buffer(canvas::Canvas& canvas) override {
    const bool lend = ++frame % 2 == 1;
    std::fill(memory.begin(), memory.end(), 0x00C0FFEEu + frame);
    canvas::lend_screen(canvas, lend ? memory.data() : nullptr,
                        lend ? canvas::PixelOrder::red_high : canvas::PixelOrder::red_low, false);
  }
};

TEST(FramesInPlace, ShowWhatTheCanvasOwnMemoryShows) {
  auto own = std::make_unique<intro::IntroState>();
  auto lent = std::make_unique<intro::IntroState>();
  FakeHost plain;
  LendingHost lending;
  intro::start_up(plain, *own, nullptr);
  intro::start_up(lending, *lent, nullptr);
  int compared = 0;
  for (int frame = 1; frame <= 962; ++frame) {  // all three colour modes and a page turn
    intro::run_frame(plain, *own);
    intro::run_frame(lending, *lent);
    if (frame % 120 != 1 && frame != 962) continue;
    const canvas::Canvas& c = lent->canvas;
    std::vector<std::uint32_t> shown(c.screen.begin(), c.screen.end());
    if (c.order == canvas::PixelOrder::red_high)
      for (std::uint32_t& p : shown) p = canvas::swap_red_blue(p);
    ASSERT_EQ(c.screen.data() == lending.memory.data(), frame % 2 == 1) << "frame " << frame;
    ASSERT_EQ(shown, std::vector<std::uint32_t>(own->canvas.screen.begin(), own->canvas.screen.end()))
        << "frame " << frame;
    ++compared;
  }
  EXPECT_EQ(compared, 10);
}

// A display that lends the same memory every frame and keeps it (red in the high byte), against
// one that lends memory full of stale pixels every frame: every frame the same picture, across
// the colour modes and two page turns. The kept memory is cleared only when the page turns: a
// pixel that no frame draws keeps a mark until then.
class KeepingHost : public FakeHost {
 public:
  std::vector<std::uint32_t> memory = std::vector<std::uint32_t>(640 * 480, 0x00C0FFEEu);
  void lend_back_buffer(canvas::Canvas& canvas) override {
    canvas::lend_screen(canvas, memory.data(), canvas::PixelOrder::red_high, true);
  }
};
class StaleHost : public FakeHost {
 public:
  std::vector<std::uint32_t> memory = std::vector<std::uint32_t>(640 * 480);
  int frame = 0;
  void lend_back_buffer(canvas::Canvas& canvas) override {
    std::fill(memory.begin(), memory.end(), 0x00C0FFEEu + ++frame);
    canvas::lend_screen(canvas, memory.data(), canvas::PixelOrder::red_low, false);
  }
};

TEST(FramesInPlace, AKeptScreenIsClearedOnlyWhenThePageTurns) {
  auto kept = std::make_unique<intro::IntroState>();
  auto stale = std::make_unique<intro::IntroState>();
  KeepingHost keeping;
  StaleHost fresh;
  intro::start_up(keeping, *kept, nullptr);
  intro::start_up(fresh, *stale, nullptr);
  constexpr std::uint32_t mark = 0x00123456u;
  constexpr std::size_t marked = 1 * 640 + 1;  // between the tunnel's points, above the logo
  int differing = 0, marks_kept = 0, marks_cleared = 0;
  for (int frame = 1; frame <= 1000; ++frame) {
    const bool page_turns = frame == 361 || frame == 721;  // the first frame of a new page
    intro::run_frame(keeping, *kept);
    intro::run_frame(fresh, *stale);
    std::uint32_t* screen = kept->canvas.screen.data();
    if (frame > 1 && screen[marked] == mark) {
      ++marks_kept;
      screen[marked] = 0;
    } else if (frame > 1) {
      ++marks_cleared;
      EXPECT_TRUE(page_turns) << "cleared at frame " << frame;
    }
    ASSERT_EQ(stale->canvas.screen[marked], 0u) << "a pixel no frame draws";
    if (frame % 25 == 1 || page_turns || frame == 362 || frame == 722) {
      std::vector<std::uint32_t> shown(kept->canvas.screen.begin(), kept->canvas.screen.end());
      for (std::uint32_t& p : shown) p = canvas::swap_red_blue(p);
      const canvas::Canvas& expected = stale->canvas;
      if (shown != std::vector<std::uint32_t>(expected.screen.begin(), expected.screen.end()) &&
          ++differing <= 3)
        ADD_FAILURE() << "frame " << frame;
    }
    screen[marked] = mark;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(marks_cleared, 2);
  EXPECT_EQ(marks_kept, 997);
}

}  // namespace
