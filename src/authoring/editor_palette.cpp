// Pivots at the centre of the parts, and the palette the parts' colours make.

#include <algorithm>

#include "authoring/editor.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace bloc {

void Editor::centerCalculation() {
  SceneObject* root = character.get();
  if (!root) return;
  std::vector<glm::vec3> groupCentres;
  // Where every part stands now, by group and part index, to put it back after its pivots moved.
  std::vector<std::vector<glm::vec3>> partPositions;
  glm::vec3 total(0.0f);
  std::size_t partCount = 0;
  for (std::size_t g = 0; g < root->childCount(); ++g) {
    const SceneObject& group = *root->child(g);
    glm::vec3 sum(0.0f);
    std::vector<glm::vec3>& positions = partPositions.emplace_back();
    for (std::size_t p = 0; p < group.childCount(); ++p) {
      positions.push_back(group.child(p)->transform().position());
      sum += positions.back();
    }
    partCount += positions.size();
    total += sum;
    // An empty group has no centre; its pivot stays where it is.
    groupCentres.push_back(positions.empty() ? group.transform().position()
                                             : sum / static_cast<float>(positions.size()));
  }
  if (partCount > 0) root->transform().setPosition(total / static_cast<float>(partCount));
  for (std::size_t g = 0; g < root->childCount(); ++g) {
    SceneObject& group = *root->child(g);
    group.transform().setPosition(groupCentres[g]);
    for (std::size_t p = 0; p < group.childCount(); ++p)
      group.child(p)->transform().setPosition(partPositions[g][p]);
  }
}

void Editor::makeColorList() {
  forEachPart([this](SceneObject& part) {
    MeshRenderer* renderer = part.getComponent<MeshRenderer>();
    if (!renderer) return;
    const glm::vec4 colour = renderer->sharedMaterial ? renderer->sharedMaterial->color : Material().color;
    // Exact equality of all four channels: colours that differ only in alpha stay apart.
    const auto known = std::ranges::find(colorList, colour);
    std::size_t index = static_cast<std::size_t>(known - colorList.begin());
    if (known == colorList.end()) {
      index = colorList.size();
      colorList.push_back(colour);
      auto copy = std::make_shared<Material>(material ? *material : Material());
      copy->color = colour;
      materialList.push_back(std::move(copy));
    }
    part.setName(std::to_string(index));
    renderer->sharedMaterial = materialList[index];
  });
}

}  // namespace bloc
