// The one format of every sound stream in the system, from the mixer to the devices and the files:
// 44,100 frames a second, a frame being one stereo sample of two signed 16-bit little-endian
// values, left first. Named here, at the bottom, because every sound device plays exactly this.
#pragma once
#include <cstdint>

namespace platform {

constexpr std::uint32_t sound_rate = 44'100;  // frames per second
constexpr std::uint32_t sound_channels = 2;   // left, then right
constexpr std::uint32_t sound_sample_bits = 16;
constexpr std::uint32_t sound_frame_bytes = sound_channels * sound_sample_bits / 8;  // 4
constexpr std::uint32_t sound_bytes_per_second = sound_rate * sound_frame_bytes;    // 176,400

}  // namespace platform
