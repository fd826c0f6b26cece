// Pivots at the centre of the parts, and the palette.

#include "authoring/editor_fixture.h"

namespace bloc {
namespace {

using test::group;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::modelOf;
using test::near;
using test::part;

// Small models are built and two steps of the tool are called on them directly, centerCalculation
// and makeColorList, without a full setUp. Results are read from the live scene objects and from
// the tool's colorList and materialList, where equal indexes belong to the same colour.
class EditorPalette : public test::EditorTest {};

// The parts stand at world (2, 6, 5) and (4, 6, 5), so the pivots must land on (3, 6, 5). With a
// single group the root and the group share that point. Moving a parent carries its children
// along, so the step has to leave the parts at their old world positions.
TEST_F(EditorPalette, CentresTheModelRootAndTheGroupBetweenTwoParts) {
  Editor& tool =
      build(modelOf("m", {group("a", {part("p", {0, 0, 0}), part("q", {2, 0, 0})}, {-3, 1, 0})}, {5, 5, 5}));
  const glm::vec3 first = partAt(0, 0).transform().position();
  const glm::vec3 second = partAt(0, 1).transform().position();
  tool.centerCalculation();
  const glm::vec3 middle = (first + second) * 0.5f;
  EXPECT_TRUE(near(root().transform().position(), middle));
  EXPECT_TRUE(near(groupAt(0).transform().position(), middle));
  EXPECT_TRUE(near(partAt(0, 0).transform().position(), first));
  EXPECT_TRUE(near(partAt(0, 1).transform().position(), second));
}

TEST_F(EditorPalette, WeighsEveryPartEquallyAndTouchesOnlyPositions) {
  std::vector<AuthoringPart> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(part("p", {0, float(i % 2), 20}));
  AuthoringPart turned = part("t", {0, 0, 0});
  turned.rotation = {10, 20, 30};
  turned.scale = {2, 3, 4};
  Editor& tool = build(modelOf("m", {group("big", ten), group("one", {turned}, {11, 0, 20})}));
  // Turned before the two rotations are read, so the step has a group rotation it could lose. The
  // part sits at its group's origin and therefore stays at (11, 0, 20) through the turn.
  groupAt(1).transform().setLocalEulerAngles({0, 45, 0});
  const glm::quat partRotation = partAt(1, 0).transform().rotation();
  const glm::quat groupRotation = groupAt(1).transform().rotation();
  tool.centerCalculation();
  // Mean over the eleven parts, not over the two group centres (which would give x = 5.5).
  EXPECT_TRUE(near(root().transform().position(), {1, 5.0f / 11.0f, 20}));
  EXPECT_TRUE(near(groupAt(0).transform().position(), {0, 0.5f, 20}));
  EXPECT_TRUE(near(groupAt(1).transform().position(), {11, 0, 20}));
  EXPECT_TRUE(near(partAt(1, 0).transform().position(), {11, 0, 20}));
  // A quaternion and its negative are the same rotation, so the size of the dot product is
  // compared, not its sign.
  EXPECT_NEAR(std::abs(glm::dot(partAt(1, 0).transform().rotation(), partRotation)), 1.0f, 1e-6f);
  EXPECT_NEAR(std::abs(glm::dot(groupAt(1).transform().rotation(), groupRotation)), 1.0f, 1e-6f);
  EXPECT_EQ(partAt(1, 0).transform().localScale(), glm::vec3(2, 3, 4));
}

TEST_F(EditorPalette, NumbersColoursInOrderOfFirstAppearanceAndSharesTheirMaterials) {
  Editor& tool =
      build(modelOf("m", {group("a", {part("1", {0, 0, 20}, kRed), part("2", {1, 0, 20}, kBlue)}),
                          group("b", {part("3", {2, 0, 20}, kRed), part("4", {3, 0, 20}, kGreen)})}));
  // Set on the base before the run, so that the palette's materials can be seen to have taken it
  // over.
  tool.material->lit = false;
  tool.makeColorList();
  EXPECT_EQ(tool.colorList, (std::vector<glm::vec4>{kRed, kBlue, kGreen}));
  EXPECT_EQ(partNames(0), (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(partNames(1), (std::vector<std::string>{"0", "2"}));
  ASSERT_EQ(tool.materialList.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tool.materialList[i]->color, tool.colorList[i]);
    // Copies of the base material, not the base itself.
    EXPECT_FALSE(tool.materialList[i]->lit);
    EXPECT_NE(tool.materialList[i], tool.material);
  }
  // Pointer equality: both red parts, though in different groups, must end up with one material
  // object.
  EXPECT_EQ(partAt(0, 0).getComponent<MeshRenderer>()->sharedMaterial, tool.materialList[0]);
  EXPECT_EQ(partAt(1, 0).getComponent<MeshRenderer>()->sharedMaterial, tool.materialList[0]);
  EXPECT_EQ(partAt(1, 1).getComponent<MeshRenderer>()->sharedMaterial, tool.materialList[2]);
}

TEST_F(EditorPalette, ColoursThatDifferOnlyInAlphaAreTwoEntries) {
  Editor& tool = build(modelOf(
      "m", {group("a", {part("p", {0, 0, 20}, {1, 0, 0, 1}), part("q", {1, 0, 20}, {1, 0, 0, 0.5f})})}));
  tool.makeColorList();
  EXPECT_EQ(tool.colorList, (std::vector<glm::vec4>{{1, 0, 0, 1}, {1, 0, 0, 0.5f}}));
  EXPECT_EQ(tool.materialList.size(), 2u);
  EXPECT_EQ(partNames(0), (std::vector<std::string>{"0", "1"}));
}

TEST_F(EditorPalette, ASecondRunKeepsThePaletteAndAppendsOnlyNewColours) {
  Editor& tool = build(modelOf("m", {group("a", {part("p", {0, 0, 20}, kBlue)})}));
  tool.makeColorList();
  // Held to compare identity later: the second run must keep this very object, not make an equal
  // one.
  const std::shared_ptr<Material> blue = tool.materialList[0];
  SceneObject& added = groupAt(0).createChild("new");
  added.addComponent<MeshRenderer>(test::testShapes()[0], std::make_shared<Material>(kRed));
  SceneObject& again = groupAt(0).createChild("again");
  // A separate material object with an equal colour. It gets the name "0" again, so entries are
  // matched by colour value and not by material pointer.
  again.addComponent<MeshRenderer>(test::testShapes()[0], std::make_shared<Material>(kBlue));
  tool.makeColorList();
  EXPECT_EQ(tool.colorList, (std::vector<glm::vec4>{kBlue, kRed}));
  EXPECT_EQ(tool.materialList[0], blue);
  EXPECT_EQ(partNames(0), (std::vector<std::string>{"0", "1", "0"}));
}

}  // namespace
}  // namespace bloc
