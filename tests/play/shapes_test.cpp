/*
 * Checks the seven shapes a model is built from, each of which has a render mesh to draw and an
 * identification mesh that the authoring tool recognises. The fixture registers the resources
 * afresh for each test; the tests then load meshes and part templates by path and compare them
 * with the kShapes table, first as numbers and geometry, then as rendered pictures. The geometry
 * tests weld vertices by position before they look at edges, because neighbouring faces do not
 * share vertices. The picture tests instantiate a template in an engine of their own and read the
 * drawn image back.
 */
#include "play/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <map>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture.h"
#include "support/shipped_folder.h"
#include "support/temp_dir.h"

namespace bloc::test {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(BLOC_SHIPPED_DIR).parent_path() / "resources";

// What the authoring tool identifies each shape by, and the box each must fit.
const struct ShapeCase {
  // Also the file name, the mesh name and the last part of the resource path.
  int number;
  std::size_t vertices;
  // The first vertex's x times ten, cut to a whole number. Pillar and window both have 639
  // vertices, so only this tells them apart: 9 stands for an x from 0.9 up to 1.0, 4 for one from
  // 0.4 up to 0.5.
  int firstXTenths;  // -1: the tool does not look
  // Half the size along each axis, around the origin. The decoration's is 0.5 * 15 / 2500 = 0.003.
  glm::vec3 halfBox;
  const char* what;
} kShapes[] = {
    {0, 292, -1, glm::vec3(0.5f), "block"},
    {1, 640, -1, glm::vec3(0.5f), "slope"},
    {2, 580, -1, glm::vec3(0.5f), "corner slope"},
    {3, 446, -1, glm::vec3(0.5f, 0.25f, 0.5f), "slab"},
    {4, 639, 9, glm::vec3(1.0f), "pillar"},
    {5, 639, 4, glm::vec3(0.5f), "window"},
    {6, 232, -1, glm::vec3(0.5f * 15 / 2500), "decoration"},
};

// GoogleTest finds this by argument lookup and prints the shape's name in place of the struct's
// raw bytes.
void PrintTo(const ShapeCase& shape, std::ostream* out) { *out << shape.what; }

// What the game draws, and what the authoring tool tells shapes apart by.
std::string meshPath(int n) { return "Meshes/" + std::to_string(n); }
std::string identificationPath(int n) { return "Meshes/Identification/" + std::to_string(n); }

// The bounds start inside out so that the first vertex sets both. A mesh without vertices gives
// -2e9 on each axis, which no size check takes for a real size.
glm::vec3 extentOf(const Mesh& mesh) {
  glm::vec3 low(1e9f), high(-1e9f);
  for (const glm::vec3& v : mesh.vertices()) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  return high - low;
}

// Vertices at the same place (each face has its own) share one number here.
std::vector<int> welded(const Mesh& mesh) {
  const glm::vec3 extent = extentOf(mesh);
  // The tolerance grows with the mesh: 1e-5 for a block of size 1, but 6e-8 for the decoration,
  // which is 0.006 long. A fixed distance would weld the decoration far more coarsely than the
  // block.
  const float near = 1e-5f * std::max({extent.x, extent.y, extent.z});
  std::vector<int> place(mesh.vertexCount());
  std::vector<glm::vec3> places;
  for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
    const glm::vec3 v = mesh.vertices()[i];
    const auto found =
        std::find_if(places.begin(), places.end(), [&](glm::vec3 p) { return glm::length(p - v) < near; });
    // For a new place, found is the end, so the difference is the index that push_back is about to
    // fill. It has to be taken first, because push_back can invalidate the iterator.
    place[i] = static_cast<int>(found - places.begin());
    if (found == places.end()) places.push_back(v);
  }
  return place;
}

// Finds the representative of a set of joined triangles and shortens the path on the way by
// pointing each visited entry at its grandparent. With 3 -> 2 -> 1 -> 0, a call for 3 links 3 to
// 1, steps to 1 and then reaches 0. It therefore changes the array even when it only looks
// something up.
int rootOf(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

class Shapes : public testing::Test {
 protected:
  // The cache is emptied along with the root, or meshes loaded from a folder that another test
  // shipped could still be handed out.
  void SetUp() override {
    ShippedFiles::reset();
    Resources::clearCache();
    registerShapeResources();
  }
  void TearDown() override {
    Resources::clearCache();
    ShippedFiles::reset();
  }

  // Fails the test on a missing mesh but still returns null, since a fatal assertion cannot be
  // used in a function that returns a value. Callers check before they dereference.
  std::shared_ptr<Mesh> mesh(const ShapeCase& shape) {
    std::shared_ptr<Mesh> loaded = Resources::load<Mesh>(meshPath(shape.number));
    EXPECT_NE(loaded, nullptr) << shape.what;
    return loaded;
  }
  std::shared_ptr<Mesh> identification(const ShapeCase& shape) {
    std::shared_ptr<Mesh> loaded = Resources::load<Mesh>(identificationPath(shape.number));
    EXPECT_NE(loaded, nullptr) << shape.what;
    return loaded;
  }
  // Both meshes of each shape, for what holds of both.
  std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> everyMesh() {
    std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> all;
    for (const ShapeCase& shape : kShapes) {
      all.emplace_back(std::string(shape.what) + ", render mesh", mesh(shape));
      all.emplace_back(std::string(shape.what) + ", identification mesh", identification(shape));
    }
    return all;
  }
};

TEST_F(Shapes, EachIdentificationMeshHasTheVertexCountAndFirstVertexTheAuthoringToolKnowsItBy) {
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    const auto loaded = identification(shape);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name, std::to_string(shape.number));
    EXPECT_EQ(loaded->vertexCount(), shape.vertices);
    if (shape.firstXTenths >= 0) {
      EXPECT_EQ(static_cast<int>(loaded->vertices()[0].x * 10.0f), shape.firstXTenths);
    }
    EXPECT_TRUE(loaded->validate());
  }
}

TEST_F(Shapes, EachRenderMeshIsNamedByItsNumberAndNoHeavierThanItsIdentificationMesh) {
  std::size_t render = 0;
  std::size_t identified = 0;
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    const auto drawn = mesh(shape);
    const auto known = identification(shape);
    ASSERT_TRUE(drawn && known);
    EXPECT_EQ(drawn->name, std::to_string(shape.number));
    EXPECT_TRUE(drawn->validate());
    EXPECT_LE(drawn->vertexCount(), known->vertexCount());
    EXPECT_LE(drawn->triangleCount(), known->triangleCount());
    render += drawn->vertexCount();
    identified += known->vertexCount();
  }
  // The block, the most used shape, is a third of its identification mesh.
  EXPECT_EQ(mesh(kShapes[0])->vertexCount(), 96u);
  // The identification meshes have 3468 vertices together, so the render meshes must stay below
  // 1734 for one of each shape.
  EXPECT_LT(render * 2, identified);
}

TEST_F(Shapes, EveryFaceIsFlatWithUnitNormalsThatAgreeWithItsWinding) {
  for (const auto& [what, loaded] : everyMesh()) {
    SCOPED_TRACE(what);
    ASSERT_NE(loaded, nullptr);
    const auto& v = loaded->vertices();
    const auto& n = loaded->normals();
    const auto& idx = loaded->indices();
    int wrong = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      // The cross product points along the face's normal as wound, and its length is twice the
      // area. The area is only compared with zero because the decoration's triangles are tiny.
      const glm::vec3 area = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
      ASSERT_GT(glm::length(area), 0.0f) << "triangle " << t / 3 << " has no area";
      const glm::vec3 wound = glm::normalize(area);
      for (std::size_t c = t; c < t + 3; ++c) {
        // A dot product of 1 - 1e-4 allows about 0.8 degrees between the stored normal and the
        // winding. Bad corners are counted, so a broken mesh reports one number and not hundreds
        // of failures.
        if (std::abs(glm::length(n[idx[c]]) - 1.0f) > 1e-5f || glm::dot(n[idx[c]], wound) < 1.0f - 1e-4f) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "corners whose normal is not the unit normal of their triangle";
  }
}

// Every edge is walked once each way, so each part of the surface is closed and wound one way;
// each part then encloses a positive volume exactly when its normals point out.
TEST_F(Shapes, EverySurfaceIsClosedAndFacesOutwards) {
  for (const auto& [what, loaded] : everyMesh()) {
    SCOPED_TRACE(what);
    ASSERT_NE(loaded, nullptr);
    // Faces have their own vertices, so the two sides of an edge carry different indices; only
    // welded places let them meet.
    const std::vector<int> place = welded(*loaded);
    const auto& idx = loaded->indices();
    const int triangles = static_cast<int>(idx.size() / 3);

    std::map<std::pair<int, int>, std::vector<int>> walks;  // directed edge -> triangles
    for (int t = 0; t < triangles; ++t) {
      for (int c = 0; c < 3; ++c) {
        // The remainder closes the triangle: after corners 0 to 1 and 1 to 2 comes 2 to 0.
        const int a = place[idx[3 * t + c]], b = place[idx[3 * t + (c + 1) % 3]];
        ASSERT_NE(a, b) << "triangle " << t << " has an edge without length";
        walks[{a, b}].push_back(t);
      }
    }
    // Each triangle starts as a part of its own; shared edges join them below.
    std::vector<int> part(triangles);
    std::iota(part.begin(), part.end(), 0);
    int unmatched = 0;
    for (const auto& [edge, users] : walks) {
      // Compares counts and does not insist on one, since several surfaces may run along the same
      // edge. Two walks one way need two the other way.
      const auto back = walks.find({edge.second, edge.first});
      if (back == walks.end() || back->second.size() != users.size()) {
        ++unmatched;
        continue;
      }
      // Joins the triangles on the far side with the first one on this side. The same edge comes
      // up again in reverse and joins the rest, so four triangles around an edge end in one part.
      for (int t : back->second) part[rootOf(part, t)] = rootOf(part, users[0]);
    }
    EXPECT_EQ(unmatched, 0) << "edges not walked once each way";

    std::map<int, double> volume;
    for (int t = 0; t < triangles; ++t) {
      const glm::dvec3 a = loaded->vertices()[idx[3 * t]], b = loaded->vertices()[idx[3 * t + 1]],
                       c = loaded->vertices()[idx[3 * t + 2]];
      // Signed volume of the tetrahedron between the origin and the triangle. Over a closed
      // surface the sum is the enclosed volume, wherever the origin lies. Corners (1,0,0),
      // (0,1,0), (0,0,1) give 1/6, and swapping two of them gives -1/6. Doubles keep the
      // decoration's sum precise, as it lies within a cube of about 2e-7.
      volume[rootOf(part, t)] += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    for (const auto& [root, enclosed] : volume) EXPECT_GT(enclosed, 0.0) << "a part is wound inside out";
  }
}

TEST_F(Shapes, ShapesFitTheirBoxesAndTheDecorationIsModelledAtTheButtonRatio) {
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    const auto drawn = mesh(shape);
    const auto known = identification(shape);
    ASSERT_TRUE(drawn && known);
    for (const auto& loaded : {drawn, known}) {
      for (const glm::vec3& v : loaded->vertices()) {
        // Checked per axis, so the slab must keep within 0.25 in height although it may reach 0.5
        // sideways.
        ASSERT_TRUE(glm::all(glm::lessThanEqual(glm::abs(v), shape.halfBox * 1.0001f)))
            << v.x << ", " << v.y << ", " << v.z;
      }
      const glm::vec3 extent = extentOf(*loaded);
      const float half = std::max({shape.halfBox.x, shape.halfBox.y, shape.halfBox.z});
      // Only the longest side has to fill the box; the others may be shorter.
      EXPECT_NEAR(std::max({extent.x, extent.y, extent.z}), 2 * half, 1e-4f * half) << "fills its box";
    }
    const glm::vec3 difference = glm::abs(extentOf(*drawn) - extentOf(*known));
    EXPECT_LT(std::max({difference.x, difference.y, difference.z}), 1e-5f) << "both meshes have one size";
  }
  const glm::vec3 block = extentOf(*mesh(kShapes[0]));
  const glm::vec3 decoration = extentOf(*mesh(kShapes[6]));
  // The ratio is 0.006, and a tenth of it either way is allowed: 0.0054 to 0.0066.
  EXPECT_NEAR(std::max({decoration.x, decoration.y, decoration.z}) / std::max({block.x, block.y, block.z}),
              15.0 / 2500.0, 0.1 * 15.0 / 2500.0);
}

TEST_F(Shapes, PartTemplatesShareTheirShapesMeshAndTheDefaultMaterial) {
  Engine engine;
  for (const ShapeCase& shape : kShapes) {
    SCOPED_TRACE(shape.what);
    const std::string number = std::to_string(shape.number);
    const std::shared_ptr<SceneObject> part = Resources::load<SceneObject>("Shapes/" + number);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Resources::load<SceneObject>("Shapes/" + number), part) << "kept once loaded";
    EXPECT_EQ(part->name(), number);
    // The template belongs to no engine; only the copy made from it below is live.
    EXPECT_FALSE(part->isLive());
    const auto* renderer = part->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Compares pointers: the template has to hold the very mesh the cache returns, not an equal
    // one.
    EXPECT_EQ(renderer->mesh, Resources::load<Mesh>(meshPath(shape.number)));
    ASSERT_NE(renderer->sharedMaterial, nullptr);
    EXPECT_EQ(renderer->sharedMaterial, defaultPartMaterial());
    const glm::vec4 colour = renderer->sharedMaterial->color;
    EXPECT_TRUE(renderer->sharedMaterial->lit);
    EXPECT_FLOAT_EQ(colour.r, colour.g);
    EXPECT_FLOAT_EQ(colour.g, colour.b);
    EXPECT_GT(colour.r, 0.7f);
    EXPECT_LT(colour.r, 1.0f);
    EXPECT_EQ(colour.a, 1.0f);

    SceneObject& copy = engine.instantiate(*part);
    EXPECT_TRUE(copy.isLive());
    ASSERT_NE(copy.getComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->mesh->name, number);
  }
}

TEST_F(Shapes, NumbersWithoutAMeshFileGiveNothing) {
  // The last path leads to a mesh file that exists, but a template name must be a plain shape
  // number and not a way into another folder.
  for (const char* path : {"Shapes/7", "Shapes/-1", "Shapes/", "Shapes/x", "Shapes/../Meshes/0"}) {
    EXPECT_EQ(Resources::load<SceneObject>(path), nullptr) << path;
  }
  EXPECT_EQ(Resources::load<Mesh>("Meshes/7"), nullptr);

  // A root holding only shape 0, and a broken file for shape 1.
  TempDir dir;
  fs::create_directories(dir / "resources/Meshes");
  fs::copy_file(kResources / "Meshes" / "0.obj", dir / "resources/Meshes" / "0.obj");
  // A vertex and no face: the file can be read but has nothing to draw.
  std::ofstream(dir / "resources/Meshes" / "1.obj") << "v 0 0 0\n";
  shipFolder(dir.path());
  // The cache goes before registering again, so nothing loaded from the real root can answer for
  // the new one. Clearing the log leaves only messages from this root for the checks at the end.
  Resources::clearCache();
  Log::clear();
  registerShapeResources();
  ASSERT_NE(Resources::load<SceneObject>("Shapes/0"), nullptr);
  EXPECT_EQ(Resources::load<SceneObject>("Shapes/1"), nullptr);
  EXPECT_EQ(Resources::load<Mesh>("Meshes/1"), nullptr);
  EXPECT_EQ(Resources::load<SceneObject>("Shapes/2"), nullptr);
  EXPECT_TRUE(Log::contains("1.obj: holds no triangles", LogLevel::Error));
  EXPECT_TRUE(Log::contains("Shape 1 has no part template", LogLevel::Error));
  EXPECT_TRUE(Log::contains("\"Meshes/2\" is missing", LogLevel::Error));
}

// One shape per run, drawn as a part button would show it (the decoration 2500/15 larger), lit
// from above its front left: it must cover a good part of the picture in several shades.
class ShapePicture : public Shapes, public testing::WithParamInterface<ShapeCase> {};

constexpr glm::vec4 kBackground(0.1f, 0.2f, 0.6f, 1.0f);

// The shape drawn alone, as a part button would show it; `mesh` replaces its template's.
Result<Picture> drawShape(const ShapeCase& shape, std::shared_ptr<Mesh> mesh = nullptr) {
  Engine engine;
  SceneObject& cameraObject = engine.createObject("Camera");
  cameraObject.transform().setPosition({1.5f, 1.4f, -2.3f});
  cameraObject.transform().lookAt({0, 0, 0});
  Camera& camera = cameraObject.addComponent<Camera>();
  camera.fieldOfView = 35.0f;
  camera.backgroundColor = kBackground;
  SceneObject& light = engine.createObject("Light");
  light.transform().setPosition({-1.0f, 2.0f, -1.5f});
  light.transform().lookAt({0, 0, 0});
  light.addComponent<Light>();
  const auto part = Resources::load<SceneObject>("Shapes/" + std::to_string(shape.number));
  if (!part) return failure("no part template");
  SceneObject& copy = engine.instantiate(*part);
  // Only the copy's mesh is replaced. The template is shared through the cache and would carry the
  // change into later loads.
  if (mesh) copy.getComponent<MeshRenderer>()->mesh = std::move(mesh);
  // Brings the longest half side to 0.5, so one camera suits all shapes: the pillar is scaled by
  // 0.5 / 1 = 0.5, the decoration by 0.5 / 0.003, about 167.
  copy.transform().setLocalScale(
      glm::vec3(0.5f / std::max({shape.halfBox.x, shape.halfBox.y, shape.halfBox.z})));

  TempDir dir;
  // Errors are returned, not asserted, so the calling test can print them.
  if (Status drawn = renderFramesToPng(engine, 1, dir / "shape.png", 200, 200); !drawn)
    return failure(drawn.error());
  return Picture::load(dir / "shape.png");
}

TEST_P(ShapePicture, DrawsAsALitSolid) {
  const ShapeCase& shape = GetParam();
  const glm::vec4 background = kBackground;
  Result<Picture> picture = drawShape(shape);
  ASSERT_TRUE(picture) << picture.error();
  // Sixteen bins of 16 red levels each; the shapes are grey, so one channel is enough to tell
  // shades apart.
  std::vector<int> shades(16, 0);
  int covered = 0;
  for (int y = 0; y < picture->height(); ++y) {
    for (int x = 0; x < picture->width(); ++x) {
      const glm::u8vec4 p = picture->pixel(x, y);
      // The background is about 25 in red and 153 in blue. A grey pixel has both channels nearly
      // equal and cannot be close to both values, so no shade of the shape is skipped.
      if (std::abs(p.b - int(background.b * 255)) < 12 && std::abs(p.r - int(background.r * 255)) < 12) {
        continue;
      }
      ++covered;
      ++shades[p.r / 16];
    }
  }
  const int total = picture->width() * picture->height();
  EXPECT_GT(covered, total / 10) << "the shape covers little of the picture";
  // A shade counts when it fills more than a fiftieth of the shape: with 8000 covered pixels, more
  // than 160. Stray pixels along edges do not pass for a side.
  const int distinct =
      static_cast<int>(std::count_if(shades.begin(), shades.end(), [&](int n) { return n > covered / 50; }));
  EXPECT_GE(distinct, 3) << "its sides do not show different shades";
  int brightest = 0;
  for (int i = 0; i < 16; ++i) {
    if (shades[i] > covered / 50) brightest = i;
  }
  // The ambient light alone gives the light grey about 95 of 255.
  EXPECT_GE(brightest * 16, 150) << "no side is lit brighter than the ambient light alone";
}

// The render mesh leaves out only points that lie within flat faces or in line, so it draws the
// same picture as the identification mesh, up to rounding along the triangles' new edges.
TEST_P(ShapePicture, TheRenderMeshLooksLikeTheIdentificationMesh) {
  const ShapeCase& shape = GetParam();
  Result<Picture> drawn = drawShape(shape);
  // With a null mesh drawShape() would keep the template's own and compare it with itself, but
  // identification() has then already failed the test.
  Result<Picture> known = drawShape(shape, identification(shape));
  ASSERT_TRUE(drawn) << drawn.error();
  ASSERT_TRUE(known) << known.error();
  int covered = 0;
  int different = 0;
  for (int y = 0; y < drawn->height(); ++y) {
    for (int x = 0; x < drawn->width(); ++x) {
      // Widened to int before subtracting, since in bytes 3 - 5 would wrap to 254.
      const glm::ivec4 a = drawn->pixel(x, y);
      const glm::ivec4 b = known->pixel(x, y);
      if (a != glm::ivec4(glm::round(kBackground * 255.0f))) ++covered;
      const glm::ivec4 d = glm::abs(a - b);
      if (std::max({d.r, d.g, d.b}) > 6) ++different;
    }
  }
  ASSERT_GT(covered, 0);
  // At most one covered pixel in 200 may differ by more than 6 levels: 50 of 10000.
  EXPECT_LE(different, covered / 200) << different << " of " << covered << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(EachShape, ShapePicture, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // number is used; "corner slope" has a space.
                           return "Mesh" + std::to_string(info.param.number);
                         });

}  // namespace
}  // namespace bloc::test
