// What the page's JavaScript (the emscripten libraries beside this file) offers the C++ side of
// the web platform: drawing into the page's canvas and its full-screen state (screen.js), its
// keyboard and mouse listeners, which report back through page_input.h's exports (input.js), the
// interval timers that call back through web_timer_fire (timer.js), and Web Audio (sound.js).
// Main thread only (the page's one thread).
#pragma once
#include <cstdint>

extern "C" {
// Copies a width x height picture of RGBA bytes (alpha 255) into the canvas, 1:1.
void web_screen_present(const std::uint8_t* rgba, int width, int height);
// Asks the browser to show the canvas full screen (1) or to leave full screen (0).
void web_screen_fullscreen(int on);
// Takes the canvas off the page: the intro has ended.
void web_screen_release();
// Starts (1) or stops (0) forwarding key and mouse events to the page_input exports.
void web_input_listen(int on);
// 1 while the page has the focus and is visible.
int web_input_focused();

// Calls web_timer_fire(step, arg) every period_ms from the page's event loop, in place of any
// earlier interval of `timer`; web_timer_stop ends it, web_timers_end ends every one.
void web_timer_start(const void* timer, std::uint32_t period_ms, void (*step)(void*), void* arg);
void web_timer_stop(const void* timer);
void web_timers_end();

// Web Audio: the context made ready before the first gesture (at `rate`, or the device's own rate
// for 0; one at another rate is closed first) and its rate (0 without one); a ring of ring_bytes
// opened (1) or not (0: no Web Audio in this browser); bytes copied into it; looping playback from
// byte 0 started (1) or refused (0) and stopped; the bytes played since the start; the context's
// clock held (1) or released (0); the context closed for good.
void web_sound_prepare(std::uint32_t rate);
std::uint32_t web_sound_rate();
int web_sound_open(std::uint32_t ring_bytes);
void web_sound_close();
void web_sound_write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length);
int web_sound_start();
void web_sound_stop();
double web_sound_position();
void web_sound_hold(int on);
void web_sound_end();
}
