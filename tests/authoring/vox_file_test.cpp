/*
 * Checks the .vox reader from bytes to placed voxels: what it accepts, what it refuses and with
 * which message. The tests build files with the helpers from vox_bytes.h, pass them to parseVox
 * and look at the models, nodes, layers and palette, or go on to flattenScene and placeModels. The
 * refusals sit in one table that a single test walks through. Many of their messages name byte
 * offsets, so the helpers' chunk sizes are part of what is expected. One file with every known
 * chunk is also cut and spoilt byte by byte.
 */
#include "authoring/vox_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "authoring/vox_bytes.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

using test::chunk;
using test::model;
using test::VoxBytes;
using test::voxFile;

// The fixed name matters: each refusal is expected to start with "case.vox: ".
Result<VoxFile> parse(const VoxBytes& bytes) { return parseVox(bytes.data(), "case.vox"); }

TEST(VoxRead, WithoutPaletteUsesTheDefaultOneByColourIndex) {
  Result<VoxFile> file = parse(voxFile(model({1, 1, 1}, {{0, 0, 0, 2}})));
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_TRUE(file->defaultPalette);
  EXPECT_EQ(file->palette, kDefaultVoxPalette);
  // Index 2 of the printed table is 0xffccffff: bytes R G B A = FF FF CC FF.
  std::vector<PlacedVoxel> voxels = flattenScene(*file);
  ASSERT_EQ(voxels.size(), 1u);
  EXPECT_EQ(voxels[0].colour, (Rgba{0xFF, 0xFF, 0xCC, 0xFF}));
  // Entry 0 is fully transparent black. Colour index 0 means an empty voxel, so no placed voxel
  // takes its colour from it.
  EXPECT_EQ(kDefaultVoxPalette[0], (Rgba{0, 0, 0, 0}));
}

TEST(VoxRead, ColourIndexINamesStoredPaletteEntryIMinusOne) {
  // The indices are the lowest, the highest and one in the middle. Index 128 names stored entry
  // 127, whose colour is 127, 128, 7, 200.
  VoxBytes children = model({3, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 128}, {2, 0, 0, 255}});
  Result<VoxFile> file = parse(voxFile(children.append(test::rampPalette())));
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_FALSE(file->defaultPalette);
  // rampPalette stores entry e as (e, 255 - e, 7, 200).
  EXPECT_EQ(file->palette[1], (Rgba{0, 255, 7, 200}));
  // Index 255 gets stored entry 254. The last stored entry, 255, has no index that would name it.
  EXPECT_EQ(file->palette[255], (Rgba{254, 1, 7, 200}));
  std::vector<PlacedVoxel> voxels = flattenScene(*file);
  ASSERT_EQ(voxels.size(), 3u);
  EXPECT_EQ(voxels[0].colour, file->palette[1]);
  EXPECT_EQ(voxels[1].colour, (Rgba{127, 128, 7, 200}));
  EXPECT_EQ(voxels[2].colour, file->palette[255]);
}

TEST(VoxRead, AcceptsAnyVersionNumber) {
  for (int32_t version : {150, 200, 1, 999}) {
    Result<VoxFile> file = parse(voxFile(model({1, 1, 1}, {{0, 0, 0, 1}}), version));
    ASSERT_TRUE(file.ok()) << version << ": " << file.error();
    // The number is kept as read, even when it is not one the format is known by.
    EXPECT_EQ(file->version, version);
    EXPECT_EQ(file->models.size(), 1u);
  }
}

TEST(VoxRead, KeepsModelsInStoredOrderAndDropsEmptyVoxels) {
  VoxBytes pack;
  // The count has to match the two models below, or the file would be refused.
  pack.i32(2);
  VoxBytes children = chunk("PACK", pack);
  // The second voxel of the first model has colour 0, so one of its two stored voxels is left
  // after reading.
  children.append(model({2, 3, 4}, {{1, 2, 3, 9}, {0, 0, 0, 0}}))
      .append(model({5, 5, 5}, {{4, 4, 4, 1}, {0, 1, 2, 3}}));
  Result<VoxFile> file = parse(voxFile(children));
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_EQ(file->models.size(), 2u);
  EXPECT_EQ(file->models[0].size, glm::ivec3(2, 3, 4));
  ASSERT_EQ(file->models[0].voxels.size(), 1u);
  EXPECT_EQ(file->models[0].voxels[0].colour, 9);
  EXPECT_EQ(file->models[1].size, glm::ivec3(5, 5, 5));
  ASSERT_EQ(file->models[1].voxels.size(), 2u);
  EXPECT_EQ(file->models[1].voxels[1].z, 2);
}

TEST(VoxRead, SkipsChunksItHasNoUseForByTheirSizes) {
  VoxBytes junk;
  // The junk holds the ids of known chunks, so a reader that searched for ids instead of stepping
  // by sizes would stumble here.
  junk.raw("SIZE XYZI nTRN look-alike bytes").i32(-1);
  // Were it read, this XYZI would be refused for having no SIZE before it. It is passed as the
  // child of chunks that must be skipped along with everything inside them.
  VoxBytes nested = chunk("XYZI", junk);
  VoxBytes children;
  children.append(chunk("MATL", junk))
      .append(chunk("ZZZZ", junk, nested))
      .append(chunk("rOBJ", {}, nested))
      .append(model({1, 1, 1}, {{0, 0, 0, 5}}))
      .append(chunk("NOTE", junk))
      .append(chunk("IMAP", junk))
      .append(chunk(std::string_view("\x01\xFF\x00Q", 4), junk));
  VoxBytes bytes;
  // MAIN has content of its own here, and bytes follow after its end. Neither is an error: the
  // children are found behind the stated content size, and reading stops where they end.
  bytes.raw("VOX ").i32(200).append(chunk("MAIN", junk, children)).raw("trailing bytes after MAIN");
  Result<VoxFile> file = parse(bytes);
  ASSERT_TRUE(file.ok()) << file.error();
  ASSERT_EQ(file->models.size(), 1u);
  EXPECT_EQ(file->models[0].voxels[0].colour, 5);
  EXPECT_TRUE(file->nodes.empty());
}

// The message is a part of the expected error, not the whole, so a case can leave out the offset
// where it adds nothing.
struct Refusal {
  const char* what;
  VoxBytes bytes;
  const char* message;
};

// These 8 bytes put the next chunk at byte 8, the offset that the MAIN cases expect.
VoxBytes header(int32_t version = 150) {
  VoxBytes bytes;
  bytes.raw("VOX ").i32(version);
  return bytes;
}

// A chunk header as given, whatever it claims, followed by `content`.
VoxBytes rawChunk(std::string_view id, int32_t contentSize, int32_t childrenSize,
                  const VoxBytes& content = {}) {
  VoxBytes out;
  out.raw(id).i32(contentSize).i32(childrenSize);
  return out.append(content);
}

VoxBytes ints(std::initializer_list<int32_t> values) {
  VoxBytes out;
  for (int32_t v : values) out.i32(v);
  return out;
}

// Takes 44 bytes: 24 for SIZE and 20 for XYZI. In a voxFile, whose first child starts at byte 20,
// the chunk after it is therefore at byte 64.
VoxBytes oneVoxelModel() { return model({1, 1, 1}, {{0, 0, 0, 1}}); }

// One voxel model shown by the scene T0 -> G1 -> T2 (frame) -> S3.
VoxBytes sceneWithFrame(test::Attributes frame) {
  VoxBytes c = oneVoxelModel();
  c.append(test::transformNode(0, 1)).append(test::groupNode(1, {2}));
  c.append(test::transformNode(2, 3, frame)).append(test::shapeNode(3, 0));
  return voxFile(c);
}

// The cases go from the file header through chunk sizes, models and palette to the scene graph and
// its limits. Apart from the fault it is named for, a case should be sound up to that point, or
// another check would answer first.
std::vector<Refusal> refusals() {
  std::vector<Refusal> cases;
  auto add = [&](const char* what, VoxBytes bytes, const char* message) {
    cases.push_back({what, std::move(bytes), message});
  };
  VoxBytes notVox;
  notVox.raw("VOXX").i32(150);
  add("bad magic", notVox, "not a .vox file");
  add("empty file", VoxBytes{}, "not a .vox file");
  VoxBytes shortHeader;
  // Five bytes of the eight that the header needs.
  shortHeader.raw("VOX ").u8(150);
  add("truncated header", shortHeader, "the file ends inside its header");
  add("first chunk not MAIN", header().append(chunk("PACK", ints({1}))),
      "the first chunk is 'PACK', not 'MAIN'");
  add("MAIN header cut off", header().raw("MAI"),
      "the chunk header at byte 8 is cut off: only 3 bytes remain in the file");
  add("MAIN children past the end", header().append(rawChunk("MAIN", 0, 100, oneVoxelModel())),
      "chunk 'MAIN' at byte 8 claims 100 bytes of child chunks, but only 44 remain in the file");
  {
    // The SIZE chunk takes bytes 20 to 43, so the XYZI chunk starts at 44. It has 8 bytes of
    // content and claims 1000.
    VoxBytes c = chunk("SIZE", ints({1, 1, 1}));
    c.append(rawChunk("XYZI", 1000, 0, ints({1, 0})));
    add("chunk content past its parent", voxFile(c),
        "chunk 'XYZI' at byte 44 claims 1000 content bytes, but only 8 remain in 'MAIN'");
  }
  add("negative content size", voxFile(rawChunk("SIZE", -1, 0)),
      "chunk 'SIZE' at byte 20 has a negative content size -1");
  add("negative child size", voxFile(rawChunk("SIZE", 0, -5)),
      "chunk 'SIZE' at byte 20 has a negative child size -5");
  // The largest 32-bit value would wrap around if it were added to an offset in 32 bits. It has to
  // be compared with the bytes left, which are 0 after the 4 content bytes.
  add("child size overflowing the parent", voxFile(rawChunk("ABCD", 4, 0x7FFFFFFF, ints({0}))),
      "claims 2147483647 bytes of child chunks, but only 0 remain in 'MAIN'");
  add("stray bytes in MAIN", voxFile(oneVoxelModel().raw("abcde")),
      "the chunk header at byte 64 is cut off: only 5 bytes remain in 'MAIN'");
  {
    VoxBytes c = chunk("SIZE", ints({2, 2, 2}));
    // Ten voxels need 40 bytes, and 8 are left after the count. The count must be checked before
    // anything is reserved or read by it.
    c.append(chunk("XYZI", ints({10, 0, 0})));
    add("voxel count past the chunk", voxFile(c),
        "chunk 'XYZI' at byte 44 claims 10 voxels, more than its remaining 8 bytes can hold");
    VoxBytes n = chunk("SIZE", ints({2, 2, 2}));
    n.append(chunk("XYZI", ints({-3})));
    add("negative voxel count", voxFile(n), "has a negative count of voxels: -3");
  }
  add("XYZI without SIZE", voxFile(chunk("XYZI", ints({0}))),
      "chunk 'XYZI' at byte 20 has no SIZE chunk before it");
  add("SIZE without XYZI at the end", voxFile(oneVoxelModel().append(chunk("SIZE", ints({1, 1, 1})))),
      "the SIZE chunk at byte 64 has no XYZI chunk after it");
  add("SIZE after SIZE", voxFile(chunk("SIZE", ints({1, 1, 1})).append(oneVoxelModel())),
      "chunk 'SIZE' at byte 44 follows the SIZE chunk at byte 20, which has no XYZI chunk after it");
  add("SIZE cut short", voxFile(chunk("SIZE", ints({1, 1}))), "chunk 'SIZE' at byte 20 ends inside a number");
  add("model side of 0", voxFile(model({4, 0, 4}, {})),
      "gives the model size 4 x 0 x 4; each side must be 1..256");
  add("model side of 257", voxFile(model({257, 1, 1}, {})),
      "gives the model size 257 x 1 x 1; each side must be 1..256");
  // In a side of 2 the valid coordinates are 0 and 1, so y = 2 is the first one outside. The voxel
  // before it sits in the far corner and is valid.
  add("voxel outside its model", voxFile(model({2, 2, 2}, {{1, 1, 1, 1}, {0, 2, 0, 1}})),
      "has a voxel at 0 2 0, outside its model's size 2 x 2 x 2");
  add("palette too short", voxFile(oneVoxelModel().append(chunk("RGBA", ints({1, 2, 3})))),
      "chunk 'RGBA' at byte 64 holds 12 bytes; a palette needs 1024");
  add("PACK count disagreeing", voxFile(chunk("PACK", ints({2})).append(oneVoxelModel())),
      "the PACK chunk announces 2 models, but the file holds 1");
  add("negative PACK count", voxFile(chunk("PACK", ints({-2}))), "announces a negative model count -2");
  {
    VoxBytes c = oneVoxelModel();
    // Transform 2 points back to group 1, its own parent, so a walk without a check would never
    // end.
    c.append(test::transformNode(0, 1)).append(test::groupNode(1, {2})).append(test::transformNode(2, 1));
    add("node cycle", voxFile(c), "the scene loops: node 2 leads back to node 1");
  }
  {
    VoxBytes c = oneVoxelModel();
    // Child 2 leads to a proper shape, so the missing node 5 is the only fault.
    c.append(test::transformNode(0, 1)).append(test::groupNode(1, {2, 5})).append(test::transformNode(2, 3));
    c.append(test::shapeNode(3, 0));
    add("missing node", voxFile(c), "node 1 refers to node 5, which does not exist");
  }
  add("no root node",
      voxFile(oneVoxelModel().append(test::transformNode(1, 2)).append(test::shapeNode(2, 0))),
      "the scene has no root node 0");
  // A transform and a shape share the id here, so ids must be unique across the kinds of node.
  add("two nodes with one id",
      voxFile(oneVoxelModel().append(test::transformNode(0, 1)).append(test::shapeNode(0, 0))),
      "two scene nodes have the id 0");
  add("two layers with one id",
      voxFile(
          oneVoxelModel().append(test::layerChunk(3, {})).append(test::layerChunk(3, {{"_hidden", "1"}}))),
      "two layers have the id 3");
  add("shape showing a missing model",
      voxFile(oneVoxelModel().append(test::transformNode(0, 1)).append(test::shapeNode(1, 3))),
      "node 1 shows model 3, but the file has 1 models");
  // The byte's lowest two bits name a column for the first row, and the next two bits one for the
  // second. The value 3 names column 3, but there are only columns 0 to 2.
  add("rotation naming column 3", sceneWithFrame({{"_r", "3"}}),
      "has the rotation \"3\", which is not a valid rotation byte");
  // In binary, 5 is 0101, so both rows name column 1 and the matrix could not be a rotation.
  add("rotation naming one column twice", sceneWithFrame({{"_r", "5"}}),
      "has the rotation \"5\", which is not a valid rotation byte");
  add("rotation past a byte", sceneWithFrame({{"_r", "300"}}), "has the rotation \"300\"");
  add("translation of two numbers", sceneWithFrame({{"_t", "1 2"}}),
      "has the translation \"1 2\", which is not three whole numbers");
  add("translation with text", sceneWithFrame({{"_t", "1 2 x"}}), "which is not three whole numbers");
  add("translation too far", sceneWithFrame({{"_t", "0 0 600000"}}),
      "has the translation \"0 0 600000\", farther than 524288");
  {
    // Each step of 500000 is within the limit of 524288 and passes when read. Their sum is not, so
    // the limit must be checked again when the transforms are composed.
    VoxBytes c = oneVoxelModel();
    c.append(test::transformNode(0, 1, {{"_t", "500000 0 0"}})).append(test::groupNode(1, {2}));
    c.append(test::transformNode(2, 3, {{"_t", "500000 0 0"}})).append(test::shapeNode(3, 0));
    add("composed translation too far", voxFile(c), "node 2 is placed at 1000000 0 0, farther than 524288");
  }
  add("hidden neither 0 nor 1", voxFile(test::groupNode(0, {}, {{"_hidden", "yes"}})),
      "has \"_hidden\" set to neither 0 nor 1");
  add("attributes past the chunk", voxFile(chunk("nTRN", ints({0, 1000}))),
      "chunk 'nTRN' at byte 20 claims 1000 attributes");
  {
    // The numbers are node id 0, one attribute and a key length of 500, with just the five bytes
    // of the key behind them.
    VoxBytes content = ints({0, 1, 500});
    content.raw("_name");
    add("text past the chunk", voxFile(chunk("nGRP", content)), "has a text of 500 bytes, but only 5 remain");
    add("text of negative length", voxFile(chunk("nGRP", ints({0, 1, -1, 0}))),
        "has a text of negative length -1");
  }
  add("group children past the chunk", voxFile(chunk("nGRP", ints({0, 0, 1000, 1}))), "claims 1000 children");
  // The last number is the count of frames, 0. The case after it ends before the layer and is
  // refused for a different reason.
  add("transform without frames", voxFile(chunk("nTRN", ints({0, 0, 1, -1, 0, 0}))), "has no frames");
  add("transform cut short", voxFile(chunk("nTRN", ints({0, 0, 1, -1}))),
      "chunk 'nTRN' at byte 20 ends inside a number");
  add("shape without models", voxFile(chunk("nSHP", ints({0, 0, 0}))), "lists no model");
  {
    // A chain of transforms and groups 70 nodes deep.
    VoxBytes c = oneVoxelModel();
    // Even ids are transforms and odd ids groups, each leading to the next id. Nodes 0 to 63 fill
    // the allowed depth of 64, so the walk is refused on reaching node 64.
    for (int32_t id = 0; id < 70; id += 2)
      c.append(test::transformNode(id, id + 1)).append(test::groupNode(id + 1, {id + 2}));
    c.append(test::transformNode(70, 71)).append(test::shapeNode(71, 0));
    add("scene too deep", voxFile(c), "the scene is deeper than 64 nodes at node 64");
  }
  {
    // Each level shows the next one twice: 2^20 paths through shared nodes, none reaching a model,
    // so a bound on placed models alone would not stop the walk.
    VoxBytes c = test::transformNode(0, 1);
    for (int32_t level = 0; level < 20; ++level) {
      // Each level uses three ids: level 0 is group 1 with transforms 2 and 3, and both lead to
      // group 4, where level 1 starts. The last group, 61, is empty. The file thus has only 62
      // nodes, and the paths through them are what grows.
      int32_t group = 1 + 3 * level;
      c.append(test::groupNode(group, {group + 1, group + 2}));
      c.append(test::transformNode(group + 1, group + 3)).append(test::transformNode(group + 2, group + 3));
    }
    c.append(test::groupNode(1 + 3 * 20, {}));
    add("too long a walk", voxFile(c), "the scene walk passes more than 262144 nodes");
  }
  {
    // 257 copies of a model of 2^16 voxels.
    std::vector<test::Voxel> block;
    // 16 x 64 x 64 gives 65536 voxels.
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 64; ++y) {
        for (int z = 0; z < 64; ++z) block.push_back({uint8_t(x), uint8_t(y), uint8_t(z), 1});
      }
    }
    VoxBytes c = model({16, 64, 64}, block);
    std::vector<int32_t> copies;
    // 256 copies would make exactly 16777216 voxels, the limit itself, so the 257th is the first
    // one too many. The copies have ids 2 to 258, well clear of the shape's id 1000, which they
    // all share.
    for (int32_t i = 0; i < 257; ++i) copies.push_back(2 + i);
    c.append(test::transformNode(0, 1)).append(test::groupNode(1, copies));
    for (int32_t id : copies) c.append(test::transformNode(id, 1000));
    c.append(test::shapeNode(1000, 0));
    add("too many voxels", voxFile(c), "the scene places more than 16777216 voxels");
  }
  return cases;
}

TEST(VoxRead, RefusesBrokenFilesSayingWhatIsWrong) {
  for (const Refusal& c : refusals()) {
    Result<VoxFile> file = parse(c.bytes);
    ASSERT_FALSE(file.ok()) << c.what;
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix.
    EXPECT_EQ(file.error().rfind("case.vox: ", 0), 0u) << c.what << ": " << file.error();
    EXPECT_NE(file.error().find(c.message), std::string::npos) << c.what << ": " << file.error();
  }
}

// A file that uses every chunk the reader knows.
VoxBytes richFile() {
  VoxBytes c = chunk("PACK", ints({2}));
  c.append(model({3, 2, 1}, {{0, 0, 0, 1}, {2, 1, 0, 200}})).append(model({1, 1, 1}, {{0, 0, 0, 3}}));
  c.append(test::transformNode(0, 1, {}, {{"_name", "root"}}, -1)).append(test::groupNode(1, {2, 4}));
  // The rotation 17 is 10001 in binary: column 1 for the first row, column 0 for the second, and a
  // minus sign on the first row. It is a valid value that changes both the axes and a direction.
  c.append(test::transformNode(2, 3, {{"_r", "17"}, {"_t", "4 -5 6"}}, {}, 1)).append(test::shapeNode(3, 0));
  c.append(test::transformNode(4, 5, {{"_t", "0 0 9"}}, {{"_hidden", "0"}}, 0)).append(test::shapeNode(5, 1));
  c.append(test::layerChunk(0, {{"_name", "ground"}})).append(test::layerChunk(1, {{"_hidden", "0"}}));
  return voxFile(c.append(test::rampPalette()), 200);
}

TEST(VoxRead, RichFileReadsWhole) {
  Result<VoxFile> file = parse(richFile());
  ASSERT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(file->models.size(), 2u);
  ASSERT_EQ(file->nodes.size(), 6u);
  // The nodes are stored in the order of their ids, so the position in the list equals the id
  // here.
  EXPECT_EQ(file->nodes[0].name, "root");
  EXPECT_EQ(file->nodes[2].translation, glm::ivec3(4, -5, 6));
  EXPECT_EQ(file->nodes[2].layer, 1);
  EXPECT_EQ(file->nodes[3].model, 0);
  ASSERT_EQ(file->layers.size(), 2u);
  EXPECT_EQ(file->layers[0].name, "ground");
  // Both shapes are placed, since the "_hidden" values in the file are all 0.
  EXPECT_EQ(placeModels(*file).size(), 2u);
}

// Cutting the file anywhere or spoiling any one byte must be refused or read, never fault.
TEST(VoxRead, SurvivesEveryCutAndEverySpoiltByte) {
  const VoxBytes whole = richFile();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::span<const uint8_t> prefix(whole.data().data(), size);
    Result<VoxFile> file = parseVox(prefix, "cut.vox");
    // No shorter piece can be valid, because MAIN states the full size of its children and the cut
    // leaves fewer bytes than that.
    ASSERT_FALSE(file.ok()) << "cut at " << size;
    EXPECT_EQ(file.error().rfind("cut.vox: ", 0), 0u) << file.error();
  }
  for (std::size_t at = 0; at < whole.size(); ++at) {
    // The values are zero, the lone top bit and all bits set. In the high byte of a size or count,
    // the last two make the number negative.
    for (uint8_t spoilt : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0xFF}}) {
      VoxBytes bytes = whole;
      bytes.data()[at] = spoilt;
      Result<VoxFile> file = parseVox(bytes.data(), "spoilt.vox");
      // A spoilt byte may still give a readable file, for instance with another colour, so neither
      // outcome is asserted. Flattening what was read takes the walk over the scene into the test
      // as well.
      if (file.ok()) (void)flattenScene(*file);
    }
  }
}

TEST(VoxRead, ReadsFromDiskAndNamesTheFileOnRefusal) {
  test::TempDir dir;
  const VoxBytes good = voxFile(oneVoxelModel());
  std::ofstream(dir / "good.vox", std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data().data()), static_cast<std::streamsize>(good.size()));
  // Four bytes with a wrong last letter, so the content is refused and not the opening of the
  // file.
  std::ofstream(dir / "bad.vox", std::ios::binary) << "VOX?";
  Result<VoxFile> read = readVoxFile(dir / "good.vox");
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->models.size(), 1u);

  // The cases are a file with bad content, a path with nothing there, and a folder. The folder's
  // message is matched from the colon on, because the temporary folder's name is not fixed.
  struct Case {
    std::filesystem::path file;
    std::string message;
  } cases[] = {
      {dir / "bad.vox", "bad.vox: not a .vox file"},
      {dir / "absent.vox", "absent.vox: the file does not exist"},
      {dir.path(), ": not a regular file"},
  };
  for (const Case& c : cases) {
    Result<VoxFile> file = readVoxFile(c.file);
    ASSERT_FALSE(file.ok()) << c.file;
    EXPECT_NE(file.error().find(c.message), std::string::npos) << file.error();
  }
}

}  // namespace
}  // namespace bloc
