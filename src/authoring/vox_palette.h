#pragma once
// The palette a .vox file means when it stores none, indexed by colour index (0 = empty).
//
// The format description prints it as 256 words; they follow a rule, which is what is written
// here: indices 1..215 are the 6x6x6 cube of the levels FF CC 99 66 33 00 without black, red
// slowest and blue fastest; then ramps of EE DD BB AA 88 77 55 44 22 11 in red (216..225), green
// (226..235), blue (236..245) and grey (246..255). Everything is opaque except index 0. A test
// compares the table with the printed words.

#include <array>
#include <cstdint>

#include "authoring/voxel.h"

namespace bloc {

namespace vox_detail {

constexpr std::array<Rgba, 256> makeDefaultPalette() {
  constexpr uint8_t cube[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  constexpr uint8_t ramp[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  std::array<Rgba, 256> palette{};
  std::size_t i = 1;
  for (uint8_t r : cube) {
    for (uint8_t g : cube) {
      for (uint8_t b : cube) {
        if (r != 0 || g != 0 || b != 0) palette[i++] = {r, g, b, 0xFF};
      }
    }
  }
  for (uint8_t v : ramp) palette[i++] = {v, 0, 0, 0xFF};
  for (uint8_t v : ramp) palette[i++] = {0, v, 0, 0xFF};
  for (uint8_t v : ramp) palette[i++] = {0, 0, v, 0xFF};
  for (uint8_t v : ramp) palette[i++] = {v, v, v, 0xFF};
  return palette;
}

}  // namespace vox_detail

inline constexpr std::array<Rgba, 256> kDefaultVoxPalette = vox_detail::makeDefaultPalette();

}  // namespace bloc
