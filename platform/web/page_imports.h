// What the page's JavaScript (the emscripten libraries screen.js and input.js beside this file)
// offers the C++ side of the web platform: drawing into the page's canvas, its full-screen state,
// and its keyboard and mouse listeners, which report back through page_input.h's exports.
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
}
