// The start-up and frame order, the Space latch, the exit test and frames drawn in place in lent
// memory, run against a recording fake of the host the intro runs on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "intro/frame_loop.h"
#include "platform/null/null_sound_device.h"

namespace {

std::vector<std::string>* music_log = nullptr;
void record_music(platform::SoundHost&) { music_log->push_back("music"); }

// What the fake system reports in one frame.
struct Input {
  bool keyboard_read = true;
  bool space = false;
  int mouse_read = 1;
  bool left = false;
  bool right = false;
  bool escape = false;
};

const char* name(platform::WindowState state) {
  return state == platform::WindowState::normal ? "normal" : "maximised";
}

class FakeHost : public platform::Host {
 public:
  std::vector<std::string> log;
  std::vector<platform::WindowState> shows;
  Input input;
  platform::WindowOpen window = platform::WindowOpen::opened;
  bool has_threads = true;
  int presented_lit = 0;  // non-black pixels at presentation

  platform::SoundDevice& sound_device() override { return device_; }
  platform::Threads* threads() override {
    return has_threads ? platform::Host::threads() : nullptr;
  }
  void init_keyboard() override { log.push_back("init_keyboard"); }
  platform::WindowOpen open_window(int width, int height) override {
    log.push_back("open_window " + std::to_string(width) + "x" + std::to_string(height));
    return window;
  }
  void open_windowed_screen(int width, int height) override {
    log.push_back("open_windowed_screen " + std::to_string(width) + "x" + std::to_string(height));
  }
  void init_mouse() override { log.push_back("init_mouse"); }
  int examine_mouse() override {
    log.push_back("examine_mouse");
    return input.mouse_read;
  }
  bool mouse_button(platform::MouseButton button) override {
    log.push_back("mouse_button " + std::to_string(static_cast<int>(button)));
    if (button == platform::MouseButton::left) return input.left;
    if (button == platform::MouseButton::right) return input.right;
    return false;
  }
  int examine_keyboard() override {
    log.push_back("examine_keyboard");
    return input.keyboard_read;
  }
  // Keys read as up while the keyboard cannot be read, as the hosts promise.
  bool key_down(platform::Key key) override {
    log.push_back("key_down " + std::to_string(static_cast<int>(key)));
    return input.keyboard_read && key == platform::Key::space && input.space;
  }
  void show_window(platform::WindowState state) override {
    log.push_back(std::string("show_window ") + name(state));
    shows.push_back(state);
  }
  void present_frame(const std::uint32_t* pixels, platform::PixelOrder) override {
    log.push_back("present_frame");
    presented_lit = 0;
    for (std::size_t i = 0; i < canvas::screen_pixels; ++i) presented_lit += pixels[i] != 0;
  }
  bool escape_state() override {
    log.push_back("escape_state");
    return input.escape;
  }
  void release_all() override { log.push_back("release_all"); }
  void end_process(int exit_code) override {
    log.push_back("end_process " + std::to_string(exit_code));
  }

 private:
  platform::NullSoundDevice device_;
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
  const std::vector<std::string> expected = {"init_keyboard", "open_window 640x480",
                                             "open_windowed_screen 640x480", "music",
                                             "init_mouse"};
  EXPECT_EQ(start_log, expected);
  EXPECT_EQ(state->tables.field[intro::field_index(740, 480)], 64 + 256 * 231);  // tables built first
  EXPECT_EQ(state->tunnel.colour_mode, 1);
  EXPECT_EQ(state->tunnel.colour_countdown, 480);
  EXPECT_EQ(state->tunnel.speed_x, 2.0);
  EXPECT_EQ(state->pager.page_countdown, 360);
}

// A host without threads has everything made at its step; one without a display ends the intro
// at once with exit code 1, before the screen is opened.
TEST(StartUp, OnHostsWithoutThreadsOrWithoutADisplay) {
  auto state = std::make_unique<intro::IntroState>();
  FakeHost single;
  single.has_threads = false;
  intro::start_up(single, *state, nullptr);
  EXPECT_EQ(state->tables.field[intro::field_index(740, 480)], 64 + 256 * 231);
  EXPECT_EQ(state->canvas.sprites.count(intro::logo_sprite), 1u);
  EXPECT_EQ(single.log.back(), "init_mouse");

  auto other = std::make_unique<intro::IntroState>();
  FakeHost headless;
  headless.window = platform::WindowOpen::no_display;
  intro::start_up(headless, *other, nullptr);  // the fake's end returns, so the start-up goes on
  ASSERT_GE(headless.log.size(), 3u);
  EXPECT_EQ(headless.log[2], "end_process 1");
}

TEST_F(FrameLoopTest, FrameOrderAndWhatIsPresented) {
  FakeHost host;
  EXPECT_FALSE(intro::run_frame(host, *state));
  const std::vector<std::string> expected = {
      "examine_mouse", "examine_keyboard", "key_down 57",  "show_window normal",
      "present_frame", "escape_state",     "mouse_button 1"};
  EXPECT_EQ(host.log, expected);
  EXPECT_GT(host.presented_lit, 30000);  // the tunnel was drawn before the presentation
  EXPECT_EQ(state->tunnel.anim_time, 0.009);
}

// Space held, released and not read, frame by frame, against the window state asked for.
TEST_F(FrameLoopTest, SpaceLatch) {
  constexpr auto normal = platform::WindowState::normal;
  constexpr auto max = platform::WindowState::maximised;
  struct Frame { bool space, read; platform::WindowState show; };
  struct Scenario { const char* name; std::vector<Frame> frames; };
  const Scenario scenarios[] = {
      {"held for many frames toggles once",
       {{true, true, max}, {true, true, max}, {true, true, max}, {true, true, max},
        {true, true, max}}},
      {"release and press again toggles back",
       {{true, true, max}, {true, true, max}, {false, true, max}, {true, true, normal},
        {true, true, normal}}},
      {"a frame without a keyboard reading clears the latch",
       {{true, true, max}, {true, false, max}, {true, false, max}, {true, true, normal}}},
      {"pressed while unread does nothing until read",
       {{false, true, normal}, {true, false, normal}, {true, true, max}}},
  };
  for (const Scenario& s : scenarios) {
    SetUp();
    FakeHost host;
    for (const Frame& f : s.frames) {
      host.input.space = f.space;
      host.input.keyboard_read = f.read;
      intro::run_frame(host, *state);
    }
    std::vector<platform::WindowState> expected;
    for (const Frame& f : s.frames) expected.push_back(f.show);
    EXPECT_EQ(host.shows, expected) << s.name;
  }
}

TEST(ExitTest, Cases) {
  struct Case { Input input; bool ends; const char* name; };
  const Case cases[] = {
      {{.escape = true}, true, "escape"},
      {{.mouse_read = 0, .escape = true}, true, "escape while the mouse is unread"},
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
  platform::BackBuffer lend_back_buffer() override {
    const bool lend = ++frame % 2 == 1;
    std::fill(memory.begin(), memory.end(), 0x00C0FFEEu + frame);
    if (!lend) return {};
    return {memory.data(), platform::PixelOrder::red_high, false};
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
    platform::convert_pixels(shown.data(), c.order, shown.data(), platform::PixelOrder::red_low,
                             shown.size());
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
  platform::BackBuffer lend_back_buffer() override {
    return {memory.data(), platform::PixelOrder::red_high, true};
  }
};
class StaleHost : public FakeHost {
 public:
  std::vector<std::uint32_t> memory = std::vector<std::uint32_t>(640 * 480);
  int frame = 0;
  platform::BackBuffer lend_back_buffer() override {
    std::fill(memory.begin(), memory.end(), 0x00C0FFEEu + ++frame);
    return {memory.data(), platform::PixelOrder::red_low, false};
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
      for (std::uint32_t& p : shown) p = platform::swap_red_blue(p);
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
