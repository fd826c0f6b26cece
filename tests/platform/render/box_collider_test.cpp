/*
 * Checks how a BoxCollider gets its box and turns it into world bounds. A box given explicitly is
 * kept; otherwise the collider fits itself to the mesh of the renderer on its object when it
 * wakes, or falls back to a unit box. The renderer therefore has to be added before the collider.
 * Nothing is drawn, so an Engine without a display is enough.
 */
#include "platform/render/box_collider.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {
namespace {

// The midpoint lies within the two corners, so the mesh's bounds are exactly low to high.
std::shared_ptr<Mesh> meshSpanning(glm::vec3 low, glm::vec3 high) {
  auto mesh = std::make_shared<Mesh>("span");
  mesh->setVertices({low, high, (low + high) * 0.5f});
  return mesh;
}

TEST(BoxCollider, FitsTheRenderersMeshWhenAdded) {
  Engine engine;
  SceneObject& part = engine.createObject("part");
  // From (-1, 0, 2) to (3, 4, 5) the middle is (1, 2, 3.5) and the size (4, 4, 3).
  part.addComponent<MeshRenderer>(meshSpanning({-1, 0, 2}, {3, 4, 5}), nullptr);
  const BoxCollider& box = part.addComponent<BoxCollider>();
  EXPECT_EQ(box.center(), glm::vec3(1, 2, 3.5f));
  EXPECT_EQ(box.size(), glm::vec3(4, 4, 3));

  SceneObject& bare = engine.createObject("bare");
  const BoxCollider& unit = bare.addComponent<BoxCollider>();
  EXPECT_EQ(unit.center(), glm::vec3(0));
  EXPECT_EQ(unit.size(), glm::vec3(1));
}

TEST(BoxCollider, ABoxSetBeforeItWakesIsKeptAndCopiesKeepTheirOriginalsBox) {
  Engine engine;
  SceneObject& original = engine.createTemplate("original");
  original.addComponent<MeshRenderer>(meshSpanning({0, 0, 0}, {8, 8, 8}), nullptr);
  original.addComponent<BoxCollider>();  // a template never wakes: fitted on its copies
  SceneObject& set = engine.createTemplate("set");
  set.addComponent<MeshRenderer>(meshSpanning({0, 0, 0}, {8, 8, 8}), nullptr);
  set.addComponent<BoxCollider>(glm::vec3(1), glm::vec3(2));

  // Instantiating wakes the copy, which then fits the 0 to 8 mesh: centre 4, size 8. The other
  // copy has the same mesh, so its centre 1 and size 2 can come from the explicit box alone.
  const BoxCollider& fitted = *engine.instantiate(original).getComponent<BoxCollider>();
  EXPECT_EQ(fitted.center(), glm::vec3(4));
  EXPECT_EQ(fitted.size(), glm::vec3(8));
  const BoxCollider& kept = *engine.instantiate(set).getComponent<BoxCollider>();
  EXPECT_EQ(kept.center(), glm::vec3(1));
  EXPECT_EQ(kept.size(), glm::vec3(2));
}

TEST(BoxCollider, BoundsAreTheWorldBoxAroundTheTurnedAndScaledBox) {
  Engine engine;
  SceneObject& holder = engine.createObject("holder");
  holder.transform().setPosition({10, 0, 0});
  SceneObject& part = holder.createChild("part");
  part.transform().setLocal({0, 1, 0}, quatFromEuler({0, 90, 0}), {2, 1, 1});
  BoxCollider& box = part.addComponent<BoxCollider>(glm::vec3(1, 0, 0), glm::vec3(2, 1, 6));
  const Bounds world = box.bounds();
  const glm::vec3 centre = part.transform().transformPoint(box.center());
  // Scaled to 4 x 1 x 6, then a quarter turn about y swaps the x and z extents.
  const glm::vec3 extents(3, 0.5f, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(world.min[i], centre[i] - extents[i], 1e-5f) << i;
    EXPECT_NEAR(world.max[i], centre[i] + extents[i], 1e-5f) << i;
    EXPECT_NEAR(world.extents()[i], extents[i], 1e-5f) << i;
  }
  // Pins one coordinate to a plain number, since the centre above comes from the transform itself:
  // the part is raised by 1 and the turn about y leaves height alone.
  EXPECT_NEAR(world.center().y, 1.0f, 1e-5f);

  // A size of zero is a valid box and is not replaced by a fitted or unit one.
  box.setSize(glm::vec3(0));
  EXPECT_EQ(box.bounds().size(), glm::vec3(0));
}

}  // namespace
}  // namespace bloc
