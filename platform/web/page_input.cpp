// The browser's host's keyboard and mouse: the page's listeners record key and button events as
// they come (through the exports below), each examination takes a snapshot while the page has the
// focus (keys as platform/key_presses.h reads them; a button pressed since the last one counts as
// held once). Escape is kept apart for
// escape_state, which is read every frame. Main thread only: the page's events and its frames run
// on the same thread, one after another.
#include "platform/web/page_input.h"

#include <array>
#include <cstdint>

#include <emscripten/emscripten.h>

#include "platform/key_presses.h"
#include "platform/web/page_imports.h"
#include "platform/web/web_host.h"

namespace platform {
namespace {

struct InputState {
  bool listening = false;
  bool keyboard_ready = false;
  bool mouse_ready = false;
  std::array<std::uint8_t, 256> held{};           // by scan code, as the events left them
  std::array<KeyPresses, 256> presses{};          // key-down events since the last examination
  std::array<std::uint8_t, 256> keys{};           // the last examination
  std::array<std::uint8_t, 4> buttons_held{};     // 1 left, 2 right, 3 middle
  std::array<std::uint8_t, 4> button_pressed_since{};
  std::array<std::uint8_t, 4> buttons{};
  bool escape_pressed_since = false;
};

InputState input;

void listen() {
  if (input.listening) return;
  input.listening = true;
  web_input_listen(1);
}

}  // namespace

void WebHost::init_keyboard() {
  input.keyboard_ready = true;
  listen();
}

int WebHost::examine_keyboard() {
  const bool read = input.keyboard_ready && web_input_focused() != 0;
  for (std::size_t k = 0; k < input.keys.size(); ++k)
    input.keys[k] = read ? read_key(input.presses[k], input.held[k] != 0)
                         : forget_key(input.presses[k]);
  return read ? 1 : 0;
}

bool WebHost::key_down(Key key) { return input.keys[static_cast<std::size_t>(key)] != 0; }

void WebHost::init_mouse() {
  input.mouse_ready = true;
  listen();
}

// What is held or was pressed since the last examination reads as down, but only when the page
// could be read; the presses are then forgotten either way.
int WebHost::examine_mouse() {
  const bool read = input.mouse_ready && web_input_focused() != 0;
  for (std::size_t i = 0; i < input.buttons.size(); ++i)
    input.buttons[i] = read && (input.buttons_held[i] | input.button_pressed_since[i]) ? 1 : 0;
  input.button_pressed_since.fill(0);
  return read ? 1 : 0;
}

bool WebHost::mouse_button(MouseButton button) {
  return input.buttons[static_cast<std::size_t>(button)] != 0;
}

bool WebHost::escape_state() {
  const bool state = input.held[static_cast<std::size_t>(Key::escape)] != 0 ||
                     input.escape_pressed_since;
  input.escape_pressed_since = false;
  return state;
}

void web::release_input() {
  if (input.listening) web_input_listen(0);
  input = InputState{};
}

}  // namespace platform

using platform::input;

extern "C" EMSCRIPTEN_KEEPALIVE void web_input_key(int scan_code, int down) {
  if (!input.listening || scan_code <= 0 || scan_code > 255) return;
  const auto k = std::size_t(scan_code);
  input.held[k] = down != 0 ? 1 : 0;
  if (down == 0) return;
  note_key_press(input.presses[k]);
  if (k == static_cast<std::size_t>(platform::Key::escape)) input.escape_pressed_since = true;
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_input_button(int button, int down) {
  if (!input.listening || button < 1 || button > 3) return;
  input.buttons_held[std::size_t(button)] = down != 0 ? 1 : 0;
  if (down != 0) input.button_pressed_since[std::size_t(button)] = 1;
}
