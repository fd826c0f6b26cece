#pragma once
// A picture in memory: 8 bits per channel, 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA)
// channels. Rows run from the bottom of the picture to its top, as GL reads and uploads them;
// decoding and encoding turn files (top row first) around.

#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class Picture {
 public:
  Picture() = default;
  // All bytes zero.
  Picture(int width, int height, int channels);
  // `bytes` must hold width * height * channels bytes, bottom row first.
  static Result<Picture> fromBytes(int width, int height, int channels, std::vector<std::uint8_t> bytes);

  // A PNG or JPEG file's content, recognised by its first bytes whatever the file is called.
  static Result<Picture> decode(std::span<const std::uint8_t> file);
  static Result<Picture> load(const std::filesystem::path& file);

  Result<std::vector<std::uint8_t>> encodePng() const;
  // Replaces the file whole or leaves the old one: a failed save loses nothing.
  Status savePng(const std::filesystem::path& file) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int channels() const { return channels_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  // One pixel as RGBA, from the bottom-left corner; grey fills red, green and blue, and a
  // picture without alpha reads as opaque.
  glm::u8vec4 pixel(int x, int y) const;
  void setPixel(int x, int y, glm::u8vec4 rgba);

 private:
  std::size_t offset(int x, int y) const { return (static_cast<std::size_t>(y) * width_ + x) * channels_; }

  int width_ = 0;
  int height_ = 0;
  int channels_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace bloc
