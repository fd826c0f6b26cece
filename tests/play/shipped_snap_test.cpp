// Placing a part never needs pixel aim: on every shipped model, at phone size, a part let go
// anywhere over its glowing place lands. The drop is judged as the part strip's Compare judges
// it: the finger's point in the depth plane of the place, less than one unit from its centre.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/geometric.hpp>

#include "authoring/play_view.h"
#include "level/level_file.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "play/compare.h"
#include "play/shapes.h"

namespace bloc {
namespace {

glm::vec3 triple(std::string_view text) { return parseTriple(text).value_or(glm::vec3(0.0f)); }

class ShippedSnap : public ::testing::Test {
 protected:
  ShippedSnap() {
    Input::reset();
    Input::setScreenSize(540, 960);
    Resources::clearCache();
    ShippedFiles::reset();
    registerShapeResources();
    SceneObject& view = engine.createObject("Camera");
    view.transform().setEulerAngles({play_view::kPlayCameraPitch, 0.0f, 0.0f});
    camera = &view.addComponent<Camera>();
    camera->fieldOfView = play_view::kFieldOfView;
  }
  ~ShippedSnap() override {
    ShippedFiles::reset();
    Resources::clearCache();
    Input::reset();
  }

  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(ShippedSnap, ADropAnywhereOnTheHintLandsOnEveryModelAtPhoneSize) {
  // A fingertip's width: the circle a drop lands in is never smaller on the screen.
  constexpr float kFingerPixels = 24.0f;
  for (int m = 0; m < 50; ++m) {
    SCOPED_TRACE("model " + std::to_string(m));
    Result<Model> level = readLevelFile(std::filesystem::path(BLOC_SHIPPED_DIR) / levelPath(0, m));
    ASSERT_TRUE(level) << level.error();
    SceneObject& root = engine.createObject("Model");
    root.transform().setPosition(triple(level->pos));
    root.transform().setEulerAngles(triple(level->rot));
    root.transform().setLocalScale(triple(level->sca));
    float worst = 0.0f, worstHint = 0.0f, worstSnap = 0.0f;
    std::string worstPart;
    for (std::size_t g = 0; g < level->parent.size(); ++g) {
      SceneObject& group = root.createChild(std::to_string(g));
      group.transform().setLocalPosition(triple(level->parent[g].pos));
      // The play camera rests level with the group being played.
      const glm::vec3 at = group.transform().position();
      camera->transform().setPosition({at.x, at.y, 0.0f});
      for (std::size_t i = 0; i < level->parent[g].child.size(); ++i) {
        const Child& p = level->parent[g].child[i];
        SceneObject& part = group.createChild(std::to_string(i));
        part.transform().setLocalPosition(triple(p.pos));
        part.transform().setLocalEulerAngles(triple(p.rot));
        part.transform().setLocalScale(triple(p.sca));
        const std::shared_ptr<Mesh> mesh = Resources::load<Mesh>("Meshes/" + std::to_string(p.mesh));
        ASSERT_NE(mesh, nullptr);
        glm::vec3 low = mesh->vertices().front(), high = low;
        for (const glm::vec3& v : mesh->vertices()) {
          low = glm::min(low, v);
          high = glm::max(high, v);
        }
        const glm::vec3 target = part.transform().position();
        const glm::vec2 centre(camera->worldToScreenPoint(target));
        // Where a finger over each corner of the place's bounds would let the part go.
        float reach = 0.0f, hintPixels = 0.0f;
        for (int c = 0; c < 8; ++c) {
          const glm::vec3 corner{c & 1 ? high.x : low.x, c & 2 ? high.y : low.y, c & 4 ? high.z : low.z};
          const glm::vec3 screen =
              camera->worldToScreenPoint(part.transform().localToWorld() * glm::vec4(corner, 1));
          const glm::vec3 drop = camera->screenToWorldPoint({screen.x, screen.y, target.z});
          reach = std::max(reach, glm::distance(glm::vec3(drop.x, drop.y, target.z), target));
          hintPixels = std::max(hintPixels, glm::distance(glm::vec2(screen), centre));
        }
        const float snapPixels = glm::distance(
            glm::vec2(camera->worldToScreenPoint(target + glm::vec3(Compare::kSnapDistance, 0, 0))), centre);
        EXPECT_GE(snapPixels, kFingerPixels) << "group " << g << " part " << i;
        if (reach > worst) {
          worst = reach;
          worstHint = hintPixels;
          worstSnap = snapPixels;
          worstPart = "group " + std::to_string(g) + " part " + std::to_string(i);
        }
      }
    }
    EXPECT_LT(worst, Compare::kSnapDistance)
        << worstPart << ": its place reaches " << worstHint << " px from its centre, a drop lands within "
        << worstSnap << " px";
    engine.destroyNow(root);
  }
}

}  // namespace
}  // namespace bloc
