/*
 * Converts between image files and rows of bytes in memory. load() reads a file and passes its
 * content to decode(), which lets stb_image unpack it, turns the rows around and hands them to
 * fromBytes() for a size check. Saving runs the other way: encodePng() builds the whole file in
 * memory, and only then does savePng() write it, so a failed encoding does not touch the old file.
 * Errors come back as failures with a message, to which load() adds the file name.
 */
#include "platform/render/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/io/atomic_file.h"

namespace bloc {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> signature) {
  // The size is compared first, so a file shorter than the signature is not read past its end.
  return bytes.size() >= signature.size() && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Files keep the top row first, pictures the bottom row.
std::vector<std::uint8_t> flipRows(const std::uint8_t* rows, int width, int height, int channels) {
  // Widening before the multiplication keeps large pictures from overflowing int.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> flipped(rowBytes * height);
  // With a height of 3, row 0 is copied from row 2, row 1 from itself and row 2 from row 0. The
  // same turn serves both directions.
  for (int y = 0; y < height; ++y) {
    std::memcpy(flipped.data() + rowBytes * y, rows + rowBytes * (height - 1 - y), rowBytes);
  }
  return flipped;
}

}  // namespace

// Out-of-range values are clamped here, where fromBytes() refuses them: a width of -5 becomes 0,
// and 0 channels become 1.
Picture::Picture(int width, int height, int channels)
    : width_(std::max(0, width)), height_(std::max(0, height)), channels_(std::clamp(channels, 1, 4)) {
  bytes_.assign(static_cast<std::size_t>(width_) * height_ * channels_, 0);
}

Result<Picture> Picture::fromBytes(int width, int height, int channels, std::vector<std::uint8_t> bytes) {
  if (width < 0 || height < 0 || channels < 1 || channels > 4) {
    return failure("A picture cannot be " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                   std::to_string(channels) + " channels");
  }
  // A 2x3 picture with 4 channels needs exactly 24 bytes; pixel() and setPixel() rely on this when
  // they compute offsets.
  const std::size_t expected = static_cast<std::size_t>(width) * height * channels;
  if (bytes.size() != expected) {
    return failure("A " + std::to_string(width) + "x" + std::to_string(height) + " picture needs " +
                   std::to_string(expected) + " bytes, not " + std::to_string(bytes.size()));
  }
  Picture picture;
  picture.width_ = width;
  picture.height_ = height;
  picture.channels_ = channels;
  picture.bytes_ = std::move(bytes);
  return picture;
}

Result<Picture> Picture::decode(std::span<const std::uint8_t> file) {
  // stb_image reads other formats too, so this check is what limits pictures to PNG and JPEG.
  const bool png = startsWith(file, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
  const bool jpeg = startsWith(file, {0xff, 0xd8, 0xff});
  if (!png && !jpeg) return failure("Not a PNG or JPEG picture");
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (file.size() > static_cast<std::size_t>(INT32_MAX)) return failure("The picture file is too large");
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last 0 asks for the file's own channel count instead of a conversion. Samples come back as
  // 8 bits each.
  std::uint8_t* rows =
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 0);
  if (!rows) {
    return failure(std::string("Cannot decode the ") + (png ? "PNG" : "JPEG") +
                   " picture: " + stbi_failure_reason());
  }
  std::vector<std::uint8_t> bytes = flipRows(rows, width, height, channels);
  // The rows belong to stb_image and must be released with its own function, after flipRows has
  // copied them.
  stbi_image_free(rows);
  return fromBytes(width, height, channels, std::move(bytes));
}

Result<Picture> Picture::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return failure("Cannot open the picture " + file.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return failure("Cannot read the picture " + file.string());
  Result<Picture> picture = decode(bytes);
  if (!picture) return failure(file.string() + ": " + picture.error());
  return picture;
}

Result<std::vector<std::uint8_t>> Picture::encodePng() const {
  if (empty()) return failure("An empty picture cannot be saved as PNG");
  const std::vector<std::uint8_t> topDown = flipRows(bytes_.data(), width_, height_, channels_);
  std::vector<std::uint8_t> png;
  // A lambda without captures converts to the plain function pointer stb needs, so the output
  // vector travels through context. Each call appends, as the data may come in several pieces.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), begin, begin + size);
  };
  // The last argument is the distance between rows in bytes; rows have no padding, so 10 RGB
  // pixels take 30.
  if (!stbi_write_png_to_func(append, &png, width_, height_, channels_, topDown.data(), width_ * channels_)) {
    return failure("Cannot encode the picture as PNG");
  }
  return png;
}

Status Picture::savePng(const std::filesystem::path& file) const {
  Result<std::vector<std::uint8_t>> png = encodePng();
  if (!png) return failure(png.error());
  return writeFileAtomically(file, *png);
}

// The coordinates are not checked: x must be in [0, width) and y in [0, height). In a picture 4
// wide with 3 channels, pixel (2, 1) starts at byte (1 * 4 + 2) * 3 = 18.
glm::u8vec4 Picture::pixel(int x, int y) const {
  const std::uint8_t* p = bytes_.data() + offset(x, y);
  switch (channels_) {
    case 1:
      return {p[0], p[0], p[0], 255};
    case 2:
      return {p[0], p[0], p[0], p[1]};
    case 3:
      return {p[0], p[1], p[2], 255};
    default:
      return {p[0], p[1], p[2], p[3]};
  }
}

// Grey pictures store red alone, without weighing in green and blue: (200, 10, 10) becomes 200.
// Alpha is dropped where there is no channel for it. The coordinates must be in range, as for
// pixel().
void Picture::setPixel(int x, int y, glm::u8vec4 rgba) {
  std::uint8_t* p = bytes_.data() + offset(x, y);
  switch (channels_) {
    case 1:
      p[0] = rgba.r;
      break;
    case 2:
      p[0] = rgba.r;
      p[1] = rgba.a;
      break;
    default:
      for (int c = 0; c < channels_; ++c) p[c] = rgba[c];
  }
}

}  // namespace bloc
