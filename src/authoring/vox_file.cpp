/*
 * Turns the bytes of a .vox file into a VoxFile, or into one error message that begins with the
 * given name. The parser goes once through the children of MAIN, and each known chunk adds to the
 * same VoxFile, so models, nodes and layers gather in file order. Two things are carried between
 * chunks: a SIZE waiting for its XYZI, and the model count from PACK. Checks that need the whole
 * file come last: nodes and layers are sorted by id, then the scene is walked once. The lookups by
 * id rely on that sorting.
 */
#include "authoring/vox_file.h"

#include <algorithm>
#include <utility>

#include "authoring/vox_fields.h"
#include "authoring/vox_scene.h"
#include "platform/io/file_read.h"

namespace bloc {
namespace {

using vox_detail::chunkId;
using vox_detail::Dict;
using vox_detail::FieldReader;
using vox_detail::findValue;
using vox_detail::int32At;
using vox_detail::parseHidden;
using vox_detail::parseInts;

// Four bytes of id, then the content size and the children size as four-byte integers.
constexpr std::size_t kChunkHeaderBytes = 12;
constexpr std::size_t kPaletteBytes = 256 * 4;

// The content is a view into the parser's input, not a copy, so a Chunk must not outlive those
// bytes.
struct Chunk {
  std::string id;
  std::size_t offset = 0;  // of its header, in the file
  std::span<const uint8_t> content;
  std::size_t end = 0;  // just past its children
};

// Good for one parse() call: the result is moved out of file_, and the state kept between chunks
// is not cleared. The input bytes are only viewed and must outlive the parser.
class VoxParser {
 public:
  VoxParser(std::span<const uint8_t> bytes, std::string_view name) : bytes_(bytes), name_(name) {}

  Result<VoxFile> parse() {
    // The messages made further down do not carry the file's name; it is put in front here, once
    // for all of them.
    if (Status s = readAll(); !s) return failure(name_ + ": " + s.error());
    return std::move(file_);
  }

 private:
  Status readAll() {
    if (bytes_.size() < 4 || !std::equal(bytes_.begin(), bytes_.begin() + 4, "VOX ")) {
      return failure("not a .vox file: it does not start with \"VOX \"");
    }
    // The version fills bytes 4 to 7, so eight bytes must be there before it is read; the first
    // chunk starts right after, at byte 8.
    if (bytes_.size() < 8) return failure("the file ends inside its header");
    file_.version = int32At(bytes_, 4);

    Result<Chunk> main = readChunk(8, bytes_.size(), "the file");
    if (!main) return failure(main.error());
    if (main->id != "MAIN") return failure("the first chunk is '" + main->id + "', not 'MAIN'");

    // The default goes in first and an RGBA chunk overwrites it, so a file without one needs no
    // special case at the end.
    file_.palette = kDefaultVoxPalette;
    file_.defaultPalette = true;
    // Children start after MAIN's header and its own content, which is passed over unread.
    std::size_t at = main->offset + kChunkHeaderBytes + main->content.size();
    // Each turn moves on by at least the 12 header bytes, and no child may end past MAIN, so the
    // loop stops exactly at main->end. A leftover of 1 to 11 bytes is refused as a cut-off header.
    while (at < main->end) {
      Result<Chunk> chunk = readChunk(at, main->end, "'MAIN'");
      if (!chunk) return failure(chunk.error());
      if (Status s = readChild(*chunk); !s) return s;
      // The end lies past the chunk's own children, so anything nested deeper is stepped over.
      at = chunk->end;
    }
    return finish();
  }

  // The chunk whose header starts at `at`; it and its children must end by `end`.
  Result<Chunk> readChunk(std::size_t at, std::size_t end, const std::string& parent) const {
    // Needs at <= end, or the unsigned subtraction would wrap round to a huge number. Both calls
    // in readAll keep to this.
    std::size_t left = end - at;
    if (left < kChunkHeaderBytes) {
      return failure("the chunk header at byte " + std::to_string(at) + " is cut off: only " +
                     std::to_string(left) + " bytes remain in " + parent);
    }
    Chunk chunk;
    chunk.id = chunkId(bytes_.subspan(at, 4));
    chunk.offset = at;
    const std::string where = "chunk '" + chunk.id + "' at byte " + std::to_string(at);
    int32_t contentSize = int32At(bytes_, at + 4);
    int32_t childrenSize = int32At(bytes_, at + 8);
    // Negative sizes are turned away before the casts to size_t below, which would make huge
    // numbers of them.
    if (contentSize < 0)
      return failure(where + " has a negative content size " + std::to_string(contentSize));
    if (childrenSize < 0)
      return failure(where + " has a negative child size " + std::to_string(childrenSize));
    // Each size is compared with what is left instead of being added up first, so no sum can
    // overflow. With 40 bytes left, the header leaves 28, a content of 20 leaves 8, and the
    // children may then claim 8 at most.
    left -= kChunkHeaderBytes;
    if (static_cast<std::size_t>(contentSize) > left) {
      return failure(where + " claims " + std::to_string(contentSize) + " content bytes, but only " +
                     std::to_string(left) + " remain in " + parent);
    }
    left -= static_cast<std::size_t>(contentSize);
    if (static_cast<std::size_t>(childrenSize) > left) {
      return failure(where + " claims " + std::to_string(childrenSize) + " bytes of child chunks, but only " +
                     std::to_string(left) + " remain in " + parent);
    }
    chunk.content = bytes_.subspan(at + kChunkHeaderBytes, static_cast<std::size_t>(contentSize));
    chunk.end = at + kChunkHeaderBytes + static_cast<std::size_t>(contentSize) +
                static_cast<std::size_t>(childrenSize);
    return chunk;
  }

  static Error fail(const Chunk& chunk, const std::string& text) {
    return failure("chunk '" + chunk.id + "' at byte " + std::to_string(chunk.offset) + " " + text);
  }

  // An id not listed here counts as success, and readAll then jumps over the chunk by its sizes.
  Status readChild(const Chunk& chunk) {
    if (chunk.id == "PACK") return readPack(chunk);
    if (chunk.id == "SIZE") return readSize(chunk);
    if (chunk.id == "XYZI") return readVoxels(chunk);
    if (chunk.id == "RGBA") return readPalette(chunk);
    if (chunk.id == "nTRN") return readTransform(chunk);
    if (chunk.id == "nGRP") return readGroup(chunk);
    if (chunk.id == "nSHP") return readShape(chunk);
    if (chunk.id == "LAYR") return readLayer(chunk);
    return success();
  }

  Status readPack(const Chunk& chunk) {
    FieldReader in(chunk.content);
    int32_t models = 0;
    if (!in.int32(models)) return fail(chunk, in.problem());
    if (models < 0) return fail(chunk, "announces a negative model count " + std::to_string(models));
    // Only noted here, because the models come in later chunks; finish() compares the numbers. If
    // there are several PACK chunks, the last one counts.
    packModels_ = models;
    return success();
  }

  Status readSize(const Chunk& chunk) {
    // A second SIZE would overwrite the first one's dimensions and hide that a model lost its
    // voxels.
    if (pendingSize_)
      return fail(chunk, "follows the SIZE chunk at byte " + std::to_string(pendingSize_->offset) +
                             ", which has no XYZI chunk after it");
    FieldReader in(chunk.content);
    glm::ivec3 size;
    if (!in.int32(size.x) || !in.int32(size.y) || !in.int32(size.z)) return fail(chunk, in.problem());
    for (int axis = 0; axis < 3; ++axis) {
      // The upper limit of 256 matches the one-byte voxel coordinates, which reach 255.
      if (size[axis] < 1 || size[axis] > kMaxVoxModelSize) {
        return fail(chunk, "gives the model size " + sizeText(size) + "; each side must be 1.." +
                               std::to_string(kMaxVoxModelSize));
      }
    }
    pendingSize_ = PendingSize{size, chunk.offset};
    return success();
  }

  Status readVoxels(const Chunk& chunk) {
    if (!pendingSize_) return fail(chunk, "has no SIZE chunk before it");
    FieldReader in(chunk.content);
    int32_t count = 0;
    // One voxel takes 4 bytes: x, y, z and colour.
    if (!in.count(count, 4, "voxels")) return fail(chunk, in.problem());
    VoxModel model;
    model.size = pendingSize_->size;
    model.voxels.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      VoxVoxel v;
      if (!in.byte(v.x) || !in.byte(v.y) || !in.byte(v.z) || !in.byte(v.colour))
        return fail(chunk, in.problem());
      // Tested before empty voxels are dropped, so even a voxel of colour 0 must lie inside. With
      // a side of 10, coordinates 0 to 9 pass and 10 is refused.
      if (v.x >= model.size.x || v.y >= model.size.y || v.z >= model.size.z) {
        return fail(chunk, "has a voxel at " + std::to_string(v.x) + " " + std::to_string(v.y) + " " +
                               std::to_string(v.z) + ", outside its model's size " + sizeText(model.size));
      }
      // Colour index 0 is the empty voxel.
      if (v.colour != 0) model.voxels.push_back(v);
    }
    // Added even when no voxel was kept: shapes name a model by its position, so leaving one out
    // would shift the ids of those after it.
    file_.models.push_back(std::move(model));
    // Frees the place for the next pair; otherwise the next SIZE would be refused as following an
    // unpaired one.
    pendingSize_.reset();
    return success();
  }

  Status readPalette(const Chunk& chunk) {
    if (chunk.content.size() < kPaletteBytes) {
      return fail(chunk, "holds " + std::to_string(chunk.content.size()) + " bytes; a palette needs " +
                             std::to_string(kPaletteBytes));
    }
    // Stored entry i is colour index i + 1; the last entry has no index.
    for (std::size_t i = 0; i + 1 < 256; ++i) {
      // Bytes 0 to 3 fill palette[1] and bytes 1016 to 1019 fill palette[255]; palette[0] keeps
      // its entry from the default palette.
      const uint8_t* c = chunk.content.data() + 4 * i;
      file_.palette[i + 1] = {c[0], c[1], c[2], c[3]};
    }
    file_.defaultPalette = false;
    return success();
  }

  // Reads the fields that all three node chunks begin with and leaves the reader just past them,
  // so it must run before the caller reads its own fields.
  Status readNodeStart(const Chunk& chunk, FieldReader& in, VoxNode& node) {
    Dict attributes;
    if (!in.int32(node.id) || !in.dict(attributes)) return fail(chunk, in.problem());
    if (const std::string* name = findValue(attributes, "_name")) node.name = *name;
    if (!parseHidden(attributes, node.hidden)) return fail(chunk, "has \"_hidden\" set to neither 0 nor 1");
    return success();
  }

  Status readTransform(const Chunk& chunk) {
    FieldReader in(chunk.content);
    VoxNode node;
    node.kind = VoxNode::Kind::Transform;
    if (Status s = readNodeStart(chunk, in, node); !s) return s;
    int32_t child = 0, reserved = 0, frames = 0;
    // The fields are read from left to right in file order, stopping at the first failure. The
    // reserved one is read only to get past it.
    if (!in.int32(child) || !in.int32(reserved) || !in.int32(node.layer) || !in.count(frames, 4, "frames")) {
      return fail(chunk, in.problem());
    }
    if (frames < 1) return fail(chunk, "has no frames; a transform needs at least one");
    node.children.push_back(child);
    Dict first;
    for (int32_t f = 0; f < frames; ++f) {
      Dict frame;
      // Every frame is read although only the first is kept, so a later frame that cannot be read
      // still refuses the file.
      if (!in.dict(frame)) return fail(chunk, in.problem());
      if (f == 0) first = std::move(frame);
    }
    if (const std::string* r = findValue(first, "_r")) {
      int32_t bits = 0;
      std::optional<glm::imat3> rotation;
      // The range is checked before narrowing to a byte, since 256 would otherwise turn into 0.
      // Text that is no number, a value out of range and a byte that decodes to nothing all leave
      // the rotation empty and share the message below.
      if (parseInts(*r, std::span(&bits, 1)) && bits >= 0 && bits <= 255)
        rotation = decodeVoxRotation(uint8_t(bits));
      if (!rotation)
        return fail(chunk, "has the rotation \"" + *r + "\", which is not a valid rotation byte");
      node.rotation = *rotation;
    }
    if (const std::string* t = findValue(first, "_t")) {
      std::array<int32_t, 3> v{};
      if (!parseInts(*t, v))
        return fail(chunk, "has the translation \"" + *t + "\", which is not three whole numbers");
      for (int32_t c : v) {
        if (c < -kMaxVoxTranslation || c > kMaxVoxTranslation) {
          return fail(chunk, "has the translation \"" + *t + "\", farther than " +
                                 std::to_string(kMaxVoxTranslation) + " voxels on an axis");
        }
      }
      node.translation = {v[0], v[1], v[2]};
    }
    file_.nodes.push_back(std::move(node));
    return success();
  }

  Status readGroup(const Chunk& chunk) {
    FieldReader in(chunk.content);
    VoxNode node;
    node.kind = VoxNode::Kind::Group;
    if (Status s = readNodeStart(chunk, in, node); !s) return s;
    int32_t count = 0;
    if (!in.count(count, 4, "children")) return fail(chunk, in.problem());
    node.children.resize(static_cast<std::size_t>(count));
    for (int32_t& child : node.children) {
      if (!in.int32(child)) return fail(chunk, in.problem());
    }
    file_.nodes.push_back(std::move(node));
    return success();
  }

  Status readShape(const Chunk& chunk) {
    FieldReader in(chunk.content);
    VoxNode node;
    node.kind = VoxNode::Kind::Shape;
    if (Status s = readNodeStart(chunk, in, node); !s) return s;
    int32_t count = 0;
    if (!in.count(count, 8, "models")) return fail(chunk, in.problem());
    if (count < 1) return fail(chunk, "lists no model; a shape needs at least one");
    for (int32_t i = 0; i < count; ++i) {
      int32_t model = 0;
      Dict attributes;
      if (!in.int32(model) || !in.dict(attributes)) return fail(chunk, in.problem());
      // Only the first model is kept; the others are read just to check them. The id cannot be
      // compared with the models yet, as their chunks may still follow.
      if (i == 0) node.model = model;
    }
    file_.nodes.push_back(std::move(node));
    return success();
  }

  Status readLayer(const Chunk& chunk) {
    FieldReader in(chunk.content);
    VoxLayer layer;
    Dict attributes;
    if (!in.int32(layer.id) || !in.dict(attributes)) return fail(chunk, in.problem());
    if (const std::string* name = findValue(attributes, "_name")) layer.name = *name;
    if (!parseHidden(attributes, layer.hidden)) return fail(chunk, "has \"_hidden\" set to neither 0 nor 1");
    file_.layers.push_back(std::move(layer));
    return success();
  }

  template <class T>
  static Status sortById(std::vector<T>& items, std::string_view what) {
    // Sorting puts equal ids side by side, so looking at neighbours finds every repeat: 4, 1, 4
    // becomes 1, 4, 4. It also sets up the order that findById needs.
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.id < b.id; });
    auto twin =
        std::adjacent_find(items.begin(), items.end(), [](const T& a, const T& b) { return a.id == b.id; });
    if (twin != items.end())
      return failure("two " + std::string(what) + "s have the id " + std::to_string(twin->id));
    return success();
  }

  Status finish() {
    if (pendingSize_) {
      return failure("the SIZE chunk at byte " + std::to_string(pendingSize_->offset) +
                     " has no XYZI chunk after it");
    }
    // The cast keeps the value, because readPack refused negative counts. Without a PACK chunk any
    // number of models is accepted.
    if (packModels_ && static_cast<std::size_t>(*packModels_) != file_.models.size()) {
      return failure("the PACK chunk announces " + std::to_string(*packModels_) +
                     " models, but the file holds " + std::to_string(file_.models.size()));
    }
    if (Status s = sortById(file_.nodes, "scene node"); !s) return s;
    if (Status s = sortById(file_.layers, "layer"); !s) return s;
    // The placements are thrown away; the walk is made for its verdict, so that a broken scene is
    // refused now and not when the models are placed.
    std::vector<ModelPlacement> placements;
    return vox_detail::walkScene(file_, placements);
  }

  static std::string sizeText(const glm::ivec3& s) {
    return std::to_string(s.x) + " x " + std::to_string(s.y) + " x " + std::to_string(s.z);
  }

  struct PendingSize {
    // The offset serves only the messages about a SIZE left without its XYZI.
    glm::ivec3 size;
    std::size_t offset;
  };

  std::span<const uint8_t> bytes_;
  std::string name_;
  VoxFile file_;
  // Set from a SIZE chunk until the XYZI that uses it.
  std::optional<PendingSize> pendingSize_;
  std::optional<int32_t> packModels_;
};

// A binary search, so the items must be in ascending order of id. It stops at the first id not
// below the wanted one, which may be a different id: looking for 5 in 1, 4, 7 lands on 7 and gives
// null. The pointer leads into the vector and lasts only until that changes.
template <class T>
const T* findById(const std::vector<T>& items, int32_t id) {
  auto it =
      std::lower_bound(items.begin(), items.end(), id, [](const T& item, int32_t v) { return item.id < v; });
  return it != items.end() && it->id == id ? &*it : nullptr;
}

}  // namespace

const VoxNode* VoxFile::findNode(int32_t id) const { return findById(nodes, id); }
const VoxLayer* VoxFile::findLayer(int32_t id) const { return findById(layers, id); }

// For example, 4 has columns 0, 1, 2 and no minus signs, which is the identity. 17 has columns 1,
// 0, 2 with row 0 negative, so x, y, z becomes -y, x, z, a quarter turn about z.
std::optional<glm::imat3> decodeVoxRotation(uint8_t bits) {
  int first = bits & 3;
  int second = (bits >> 2) & 3;
  if (first > 2 || second > 2 || first == second) return std::nullopt;
  // The three columns are 0, 1 and 2 in some order and add up to 3, so the one left over is 3
  // minus the other two.
  const int column[3] = {first, second, 3 - first - second};
  glm::imat3 m(0);
  for (int row = 0; row < 3; ++row) m[column[row]][row] = (bits >> (4 + row)) & 1 ? -1 : 1;
  return m;
}

Result<VoxFile> parseVox(std::span<const uint8_t> bytes, std::string_view nameForMessages) {
  return VoxParser(bytes, nameForMessages).parse();
}

Result<VoxFile> readVoxFile(const std::filesystem::path& file) {
  Result<std::uintmax_t> size = readableFileSize(file);
  if (!size) return failure(size.error());
  const std::string name = file.generic_string();
  // Checked before the buffer is made, so an oversized file costs no memory.
  if (*size > kMaxVoxFileBytes) {
    return failure(name + ": the file has " + std::to_string(*size) + " bytes, more than the " +
                   std::to_string(kMaxVoxFileBytes) + " a voxel model may have");
  }
  std::vector<uint8_t> bytes(static_cast<std::size_t>(*size));
  if (Status read = readWholeFile(file, reinterpret_cast<char*>(bytes.data()), *size); !read) {
    return failure(read.error());
  }
  // The result owns its data, so the buffer may go when this returns.
  return parseVox(bytes, name);
}

}  // namespace bloc
