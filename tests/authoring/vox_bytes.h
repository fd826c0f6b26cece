/*
 * Builds .vox files in memory from small pieces, so that tests can make valid files as well as
 * files with one chosen fault. VoxBytes is a growing byte buffer whose writers return the buffer
 * for chaining. The node, model and palette helpers fill one with content and pass it to chunk,
 * which puts the header in front, and voxFile wraps the finished chunks in the file header and
 * MAIN. Values are written as given and not checked, so it is up to the caller whether ids, sizes
 * and references fit together.
 */
#pragma once
// Hand-made .vox files for the reader's tests, built chunk by chunk.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bloc::test {

class VoxBytes {
 public:
  VoxBytes() = default;

  std::vector<uint8_t>& data() { return data_; }
  const std::vector<uint8_t>& data() const { return data_; }
  std::size_t size() const { return data_.size(); }

  // Writes the bytes alone, with no length and no end mark, which suits chunk ids and deliberate
  // junk.
  VoxBytes& raw(std::string_view text) {
    data_.insert(data_.end(), text.begin(), text.end());
    return *this;
  }
  VoxBytes& u8(uint8_t v) {
    data_.push_back(v);
    return *this;
  }
  // Numbers go out low byte first, so 150 becomes 96 00 00 00 in hex. The cast to unsigned makes
  // the shift of a negative value well defined: -1 gives four FF bytes.
  VoxBytes& i32(int32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
      data_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    return *this;
  }
  // The length comes first, in bytes and without a terminator: "_name" is the number 5 followed by
  // five bytes.
  VoxBytes& text(std::string_view s) {
    i32(static_cast<int32_t>(s.size()));
    return raw(s);
  }
  // An empty list still writes its count of zero, which a reader needs to find the next field.
  VoxBytes& dict(std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    i32(static_cast<int32_t>(pairs.size()));
    for (const auto& [key, value] : pairs) text(key).text(value);
    return *this;
  }
  // The other buffer must not be this one, since vector::insert may not take its range from the
  // vector it changes.
  VoxBytes& append(const VoxBytes& other) {
    data_.insert(data_.end(), other.data_.begin(), other.data_.end());
    return *this;
  }

 private:
  std::vector<uint8_t> data_;
};

using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// The two sizes leave out the 12 header bytes. A SIZE chunk with three numbers thus states 12 and
// takes up 24 bytes, which is what the byte offsets in the reader's tests rest on. The id is
// written at whatever length it has, so it must be four bytes.
inline VoxBytes chunk(std::string_view id, const VoxBytes& content, const VoxBytes& children = {}) {
  VoxBytes out;
  out.raw(id).i32(static_cast<int32_t>(content.size())).i32(static_cast<int32_t>(children.size()));
  return out.append(content).append(children);
}

// "VOX ", the version and a MAIN chunk holding `children`.
inline VoxBytes voxFile(const VoxBytes& children, int32_t version = 150) {
  VoxBytes out;
  out.raw("VOX ").i32(version);
  return out.append(chunk("MAIN", {}, children));
}

// Coordinates are single bytes as in the file, so 255 is the highest. Colour 0 marks an empty
// voxel.
struct Voxel {
  uint8_t x, y, z, colour;
};

// A SIZE and XYZI pair.
inline VoxBytes model(std::array<int32_t, 3> size, const std::vector<Voxel>& voxels) {
  // The sides are 32-bit numbers and independent of the voxels, so a test can ask for a side of 0
  // or 257 or place a voxel outside.
  VoxBytes sizeContent;
  sizeContent.i32(size[0]).i32(size[1]).i32(size[2]);
  VoxBytes voxelContent;
  voxelContent.i32(static_cast<int32_t>(voxels.size()));
  for (const Voxel& v : voxels) voxelContent.u8(v.x).u8(v.y).u8(v.z).u8(v.colour);
  return chunk("SIZE", sizeContent).append(chunk("XYZI", voxelContent));
}

// Stored entry i is (i, 255 - i, 7, 200): the colour index shift shows in red and green.
inline VoxBytes rampPalette() {
  VoxBytes content;
  for (int i = 0; i < 256; ++i) content.u8(uint8_t(i)).u8(uint8_t(255 - i)).u8(7).u8(200);
  return chunk("RGBA", content);
}

inline VoxBytes transformNode(int32_t id, int32_t child, Attributes frame = {}, Attributes attributes = {},
                              int32_t layer = 0) {
  VoxBytes content;
  // The second number 1 is the count of frames, which is why exactly one frame dictionary follows,
  // even if it is empty.
  content.i32(id).dict(attributes).i32(child).i32(-1).i32(layer).i32(1).dict(frame);
  return chunk("nTRN", content);
}

inline VoxBytes groupNode(int32_t id, const std::vector<int32_t>& children, Attributes attributes = {}) {
  VoxBytes content;
  content.i32(id).dict(attributes).i32(static_cast<int32_t>(children.size()));
  for (int32_t child : children) content.i32(child);
  return chunk("nGRP", content);
}

inline VoxBytes shapeNode(int32_t id, int32_t modelId, Attributes attributes = {}) {
  VoxBytes content;
  // Lists one model, followed by that model's own empty dictionary.
  content.i32(id).dict(attributes).i32(1).i32(modelId).dict({});
  return chunk("nSHP", content);
}

inline VoxBytes layerChunk(int32_t id, Attributes attributes) {
  VoxBytes content;
  content.i32(id).dict(attributes).i32(-1);
  return chunk("LAYR", content);
}

}  // namespace bloc::test
