// .vox models imported as authoring scenes.

#include <fstream>

#include "authoring/editor_fixture.h"
#include "authoring/vox_bytes.h"
#include "authoring/vox_import.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"

namespace bloc {
namespace {

using test::near;

// Ground layer: two voxels of colour 1 and one of colour 2 in a row; on top of the first, one of
// colour 1. The palette makes colour index c the colour (c - 1, 256 - c, 7, 200).
test::VoxBytes steps() {
  return test::voxFile(test::model({3, 1, 2}, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}, {0, 0, 1, 1}})
                           .append(test::rampPalette()));
}

// EXPECT is used because gtest's ASSERT macros only compile in functions that return void. A
// failed parse is therefore recorded and an empty VoxFile goes back to the caller, which carries
// on.
VoxFile parsed(const test::VoxBytes& bytes) {
  Result<VoxFile> file = parseVox(bytes.data(), "steps.vox");
  EXPECT_TRUE(file.ok()) << (file.ok() ? "" : file.error());
  return file.ok() ? std::move(file).value() : VoxFile{};
}

// The stream is opened in binary mode so that no byte 10 is turned into a line break pair on
// platforms that do so. It is a temporary, so it is flushed and closed at the end of the
// statement, before the path is handed to a reader.
std::filesystem::path writeFile(const test::TempDir& dir, const std::string& name,
                                const test::VoxBytes& bytes) {
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data().data()), static_cast<std::streamsize>(bytes.size()));
  return dir / name;
}

// The height axis of a voxel is z and that of a part is y, so the voxel at z = 1 is expected in
// the second group, one unit up in y.
TEST(EditorVoxImport, BoxesBecomeStretchedShapeZeroPartsInLayersFromTheGroundUp) {
  Result<AuthoringModel> model = importVox(parsed(steps()), "steps");
  ASSERT_TRUE(model.ok()) << model.error();
  EXPECT_EQ(model->name, "steps");
  ASSERT_EQ(model->groups.size(), 2u);
  EXPECT_EQ(model->groups[0].name, "a");
  EXPECT_EQ(model->groups[1].name, "b");
  const auto& ground = model->groups[0].parts;
  const auto& upper = model->groups[1].parts;
  ASSERT_EQ(ground.size(), 2u);
  ASSERT_EQ(upper.size(), 1u);
  for (const AuthoringGroup& g : model->groups) {
    for (const AuthoringPart& p : g.parts) EXPECT_EQ(p.mesh, 0);
  }
  // The voxels at x = 0 and x = 1 share colour 1 and merge into one box two cells long. The voxel
  // at x = 2 has colour 2, so it must stay a part of its own.
  EXPECT_EQ(ground[0].scale, glm::vec3(2, 1, 1));
  EXPECT_EQ(ground[1].scale, glm::vec3(1, 1, 1));
  EXPECT_EQ(upper[0].scale, glm::vec3(1, 1, 1));
  // Colour index 1 is stored palette entry 0, which is 0, 255, 7, 200, and index 2 is entry 1. The
  // channels are divided by 255, alpha included.
  EXPECT_EQ(ground[0].colour, glm::vec4(0, 255, 7, 200) / 255.0f);
  EXPECT_EQ(ground[1].colour, glm::vec4(1, 254, 7, 200) / 255.0f);
  // Cells are whole units: the pair's centre is 1.5 left of the single voxel, a layer is 1 high.
  EXPECT_TRUE(near(ground[1].position - ground[0].position, {1.5f, 0, 0}));
  // The upper voxel covers x 0..1 with its centre at 0.5, and the pair covers 0..2 with its centre
  // at 1, which gives -0.5.
  EXPECT_TRUE(near(upper[0].position - ground[0].position, {-0.5f, 1, 0}));
  // The model's box is centred on the model root.
  EXPECT_TRUE(near(ground[0].position, {-0.5f, -0.5f, 0}));
}

// The model is 40 wide and 25 high, so the camera has to take in a long row and a tall column at
// once. The test goes through the built scene instead of the imported numbers, because what counts
// is where the colliders end up on screen.
TEST(EditorVoxImport, TheModelStandsWhereThePlayViewSeesAllOfIt) {
  test::EditorScene scene;
  // The lambda is called on the spot to fill the list: a row along x at y = 0, and a column along
  // z at y = 1. They have different colours, so they can't merge where they meet.
  const test::VoxBytes wide = test::voxFile(test::model({40, 2, 25}, [] {
    std::vector<test::Voxel> voxels;
    for (uint8_t x = 0; x < 40; ++x) voxels.push_back({x, 0, 0, 3});
    for (uint8_t z = 0; z < 25; ++z) voxels.push_back({0, 1, z, 4});
    return voxels;
  }()));
  Result<AuthoringModel> model = importVox(parsed(wide), "wide");
  ASSERT_TRUE(model.ok()) << model.error();
  Editor& tool = scene.build(*model);
  // The loop below uses each part's BoxCollider without a null check, so the parts must have one
  // by then.
  tool.assignComponents();
  const Camera& camera = *Camera::main();
  for (std::size_t g = 0; g < scene.root().childCount(); ++g) {
    for (std::size_t p = 0; p < scene.groupAt(g).childCount(); ++p) {
      const Bounds box = scene.partAt(g, p).getComponent<BoxCollider>()->bounds();
      for (glm::vec3 corner : {box.min, box.max}) {
        const glm::vec3 onScreen = camera.worldToScreenPoint(corner);
        // A point at or before the near plane would be cut away even if its x and y fell inside
        // the picture, so depth is tested along with the screen edges.
        EXPECT_GT(onScreen.z, camera.nearClipPlane);
        EXPECT_GE(onScreen.x, 0.0f);
        EXPECT_LE(onScreen.x, float(camera.pixelWidth()));
        EXPECT_GE(onScreen.y, 0.0f);
        EXPECT_LE(onScreen.y, float(camera.pixelHeight()));
      }
    }
  }
}

TEST(EditorVoxImport, PartsAreScaledFromTheShapesOwnBox) {
  VoxImportOptions options;
  // The pair's box is 2 x 1 x 1 and this shape is 2 x 2 x 2, so the expected scale is 2/2, 1/2,
  // 1/2.
  options.shapeBox = {{0, -1, -1}, {2, 1, 1}};  // twice the unit box, centred at x = 1
  Result<AuthoringModel> model = importVox(parsed(steps()), "steps", options);
  // The same model imported with the default shape box gives the position to compare with, since
  // there the part's position is the box's centre.
  Result<AuthoringModel> unit = importVox(parsed(steps()), "steps");
  ASSERT_TRUE(model.ok() && unit.ok());
  const AuthoringPart& pair = model->groups[0].parts[0];
  EXPECT_EQ(pair.scale, glm::vec3(1, 0.5f, 0.5f));
  // The stretched shape's centre lands on the box's centre.
  EXPECT_TRUE(near(pair.position + glm::vec3(1, 0, 0) * pair.scale, unit->groups[0].parts[0].position));
}

TEST(EditorVoxImport, OptionsGroupLayersAndBudgetTheParts) {
  VoxImportOptions twoLayers;
  // The model has layers z = 0 and z = 1, so both fall into one group, with two boxes from the
  // ground and one from above.
  twoLayers.layersPerGroup = 2;
  Result<AuthoringModel> one = importVox(parsed(steps()), "steps", twoLayers);
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one->groups.size(), 1u);
  EXPECT_EQ(one->groups[0].parts.size(), 3u);

  VoxImportOptions shortBoxes;
  // A limit of one cell keeps the pair of colour 1 from merging, so the ground group holds three
  // single boxes. The upper voxel is still in the second group.
  shortBoxes.maxBoxSize = 1;
  Result<AuthoringModel> singles = importVox(parsed(steps()), "steps", shortBoxes);
  ASSERT_TRUE(singles.ok());
  EXPECT_EQ(singles->groups[0].parts.size(), 3u);

  VoxImportOptions budget;
  // The default import makes three boxes, one over this budget. The import is refused as a whole,
  // not cut down to two parts.
  budget.maxParts = 2;
  Result<AuthoringModel> refused = importVox(parsed(steps()), "steps", budget);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find("3 parts, more than the budget of 2"), std::string::npos) << refused.error();
}

TEST(EditorVoxImport, RefusesEmptyModelsAndBrokenFilesWithTheReadersMessage) {
  test::TempDir dir;
  // A model without voxels is a valid file for the reader, so this refusal comes from the import
  // step, and its message starts with the file's stem.
  Result<AuthoringModel> empty =
      importVoxFile(writeFile(dir, "empty.vox", test::voxFile(test::model({2, 2, 2}, {}))));
  ASSERT_FALSE(empty.ok());
  EXPECT_NE(empty.error().find("empty: the model has no visible voxels"), std::string::npos) << empty.error();

  test::VoxBytes broken;
  // A chunk header is an id and two sizes, 12 bytes in all, and this file stops after the 4 bytes
  // of the id.
  broken.raw("VOX ").i32(150).raw("MAIN");
  const std::filesystem::path file = writeFile(dir, "broken.vox", broken);
  Result<AuthoringModel> refused = importVoxFile(file);
  Result<VoxFile> reader = readVoxFile(file);
  ASSERT_FALSE(refused.ok());
  ASSERT_FALSE(reader.ok());
  // The texts must be equal, so the import hands on the reader's message without wrapping it.
  EXPECT_EQ(refused.error(), reader.error());

  Result<AuthoringModel> named = importVoxFile(writeFile(dir, "Tall House.vox", steps()));
  ASSERT_TRUE(named.ok()) << named.error();
  // The model takes the file name without its extension, with the space and the capitals kept.
  EXPECT_EQ(named->name, "Tall House");
}

}  // namespace
}  // namespace bloc
