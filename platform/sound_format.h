// The one format of every sound stream in the system, from the mixers to the devices and the
// files: a frame is one stereo sample of two signed 16-bit little-endian values, left first. The
// intro and the exact mixer play 44,100 frames a second, the rate a device plays unless the output
// that opens it asks for another between the two bounds below (a player's listening rate). Named
// here, at the bottom, because every sound device plays exactly this.
#pragma once
#include <cstdint>

namespace platform {

constexpr std::uint32_t sound_rate = 44'100;  // frames per second: the exact mixer's, the intro's
constexpr std::uint32_t sound_channels = 2;   // left, then right
constexpr std::uint32_t sound_sample_bits = 16;
constexpr std::uint32_t sound_frame_bytes = sound_channels * sound_sample_bits / 8;  // 4
constexpr std::uint32_t sound_bytes_per_second = sound_rate * sound_frame_bytes;    // 176,400
// The rates a sound stream may have besides: what the listening mixer renders and a device plays.
constexpr std::uint32_t min_sound_rate = 22'050;
constexpr std::uint32_t max_sound_rate = 192'000;

}  // namespace platform
