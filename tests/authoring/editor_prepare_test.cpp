// The export as a whole, canonical meshes, duplicate parts and fresh groups.

#include <algorithm>
#include <functional>
#include <optional>

#include "authoring/editor_fixture.h"
#include "level/triple.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "platform/render/box_collider.h"
#include "platform/render/camera.h"
#include "play/shapes.h"

namespace bloc {
namespace {

using test::group;
using test::kBlue;
using test::kRed;
using test::modelOf;
using test::near;
using test::part;

// The trailing space belongs to the text: the setUp test compares whole log entries with it.
constexpr std::string_view kUnknownMesh = "Mesh Vertices are not in given Correctly ";

// Covers the steps that get a scene ready for export, each on its own and then together through
// setUp. A test builds a model, often swaps meshes or transforms on the live objects, calls the
// tool, and checks the objects and the log. ResetGroup tests must also run engine frames before
// they count groups, because the replaced ones stay in the tree for a while.
class EditorPrepare : public test::EditorTest {};

TEST_F(EditorPrepare, TheSceneStartHandsTheToolTheModelRootAndLogsItsName) {
  Editor& tool = build(modelOf("cottage", {group("a", {part("p", {0, 0, 20})})}));
  // The tool is given the model's root, which is the holder's first child, and not the holder
  // itself.
  EXPECT_EQ(tool.character.get(), holder->child(0));
  EXPECT_EQ(tool.character->name(), "cottage");
  const std::vector<LogEntry> log = Log::entries();
  EXPECT_TRUE(std::ranges::any_of(log, [](const LogEntry& e) {
    return e.level == LogLevel::Info && e.text == "cottage" && e.context == "cottage";
  }));
}

// The order is read off the log, since each step leaves its own trace: the start logs the root,
// the mesh step the unknown mesh, the palette the new part names, and the writer its folder. The
// pivots and the frame log nothing here, so they are checked through the written level.
TEST_F(EditorPrepare, SetUpRunsMeshesCentresPaletteFrameAndWriterInThatOrder) {
  Editor& tool = build(
      modelOf("order", {group("a", {part("first", {0, 0, 20}, kRed), part("second", {2, 0, 20}, kBlue)})}));
  // An unknown mesh is reported under the part's own name: the palette had not renamed it yet.
  partAt(0, 1).getComponent<MeshRenderer>()->mesh = test::meshWithVertices(10, 0.0f, "1");
  ASSERT_TRUE(tool.setUp().ok());

  std::vector<std::string> steps;
  // Joining text and context lets one list comparison check order, wording and the object
  // concerned. The writer's entry has an empty context and so ends in a bare "@".
  for (const LogEntry& e : Log::entries()) steps.push_back(e.text + "@" + e.context);
  const std::string folder = tool.levelFolder().generic_string();
  const std::vector<std::string> expected = {"order@order", std::string(kUnknownMesh) + "@second", "0@0",
                                             "1@1", folder + "@"};
  EXPECT_EQ(steps, expected);

  // The writer saw the centred pivots and the markers of the fresh frame.
  Result<Model> level = readLevelFile(levelFile("order"));
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_EQ(level->pos, "1.0000,0.0000,20.0000");
  // The frame is added after the model's groups, so it is the root's last child.
  const SceneObject& frame = *root().child(root().childCount() - 1);
  EXPECT_EQ(frame.name(), "Boundary");
  EXPECT_EQ(
      level->boundaries,
      formatBoundaries({frame.child(0)->transform().position(), frame.child(1)->transform().position(),
                        frame.child(2)->transform().position(), frame.child(3)->transform().position()}));
}

// One mesh put on a part, and what the tool must make of it. A part can keep its own mesh without
// being reported, which is why shape and reported are separate fields.
struct MeshCase {
  const char* label;
  std::size_t vertices;
  float firstX;
  std::optional<std::size_t> shape;  // none: the part keeps its own mesh
  bool reported;
};

// The vertex count decides, and for 639 vertices the x of the first vertex does too: 0.95 gives
// shape 4 and 0.45 gives shape 5. With any other tested x the part keeps its mesh and no error is
// logged, whereas an unknown count such as 641 is reported even at 0.95.
TEST_F(EditorPrepare, AssignComponentsRecognisesTheShapesByVertexCount) {
  const MeshCase cases[] = {
      {"292", 292, -0.5f, 0, false},
      {"640", 640, -0.5f, 1, false},
      {"580", 580, -0.5f, 2, false},
      {"446", 446, -0.5f, 3, false},
      {"639 at 0.95", 639, 0.95f, 4, false},
      {"639 at 0.45", 639, 0.45f, 5, false},
      {"639 at 0.5", 639, 0.5f, std::nullopt, false},
      {"639 at -0.95", 639, -0.95f, std::nullopt, false},
      {"232", 232, -0.5f, 6, false},
      {"641", 641, 0.95f, std::nullopt, true},
      {"8", 8, -0.5f, std::nullopt, true},
  };
  std::vector<AuthoringPart> parts;
  for (const MeshCase& c : cases) parts.push_back(part(c.label, {0, 0, 20}));
  Editor& tool = build(modelOf("shapes", {group("a", parts)}));
  std::vector<std::shared_ptr<Mesh>> own;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    own.push_back(test::meshWithVertices(cases[i].vertices, cases[i].firstX, "own"));
    // The mesh is swapped on the live renderer after the build, so a case is free to use a mesh
    // that no numbered shape has. The own list keeps the pointers for the identity check.
    partAt(0, i).getComponent<MeshRenderer>()->mesh = own.back();
  }
  tool.assignComponents();

  std::vector<std::string> reported;
  for (const LogEntry& e : errors(kUnknownMesh)) reported.push_back(e.context);
  std::vector<std::string> expectedReports;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const MeshCase& c = cases[i];
    SCOPED_TRACE(c.label);
    const MeshRenderer& renderer = *partAt(0, i).getComponent<MeshRenderer>();
    // Pointers are compared: a recognised part must share the tool's canonical mesh, and an
    // unrecognised one must still hold exactly the mesh it was given.
    EXPECT_EQ(renderer.mesh, c.shape ? tool.shapes[*c.shape] : own[i]);
    // The collider is expected in each case, also where the mesh was reported, so an unknown mesh
    // does not end the work on its part.
    EXPECT_NE(partAt(0, i).getComponent<BoxCollider>(), nullptr);
    if (c.reported) expectedReports.push_back(c.label);
  }
  // Equal lists mean one report per unknown mesh, in part order, under the part's label.
  EXPECT_EQ(reported, expectedReports);
}

TEST_F(EditorPrepare, TheGamesOwnShapesAreRecognisedAsThemselves) {
  ShippedFiles::reset();
  registerShapeResources();
  std::vector<AuthoringPart> parts;
  for (int n = 0; n < 7; ++n) parts.push_back(part("shape " + std::to_string(n), {float(n) * 2, 0, 20}));
  Editor& tool = build(modelOf("shapes", {group("a", parts)}));
  for (std::size_t n = 0; n < 7; ++n) {
    std::shared_ptr<Mesh> shipped = shapeResourceMesh(int32_t(n));
    ASSERT_NE(shipped, nullptr) << n;
    // The tool's canonical shape and the part's mesh become different objects with equal contents.
    // The pointer check after the step can then pass only if the part's mesh was recognised and
    // replaced.
    tool.shapes[n] = shipped;
    // A copy, as an author's scene holds its own mesh of the shape.
    partAt(0, n).getComponent<MeshRenderer>()->mesh = std::make_shared<Mesh>(*shipped);
  }
  tool.assignComponents();
  for (std::size_t n = 0; n < 7; ++n)
    EXPECT_EQ(partAt(0, n).getComponent<MeshRenderer>()->mesh, tool.shapes[n]) << n;
  EXPECT_TRUE(errors(kUnknownMesh).empty());
}

TEST_F(EditorPrepare, AssignComponentsKeepsABoxColliderThePartHas) {
  Editor& tool = build(modelOf("kept", {group("a", {part("p", {0, 0, 20})})}));
  BoxCollider& own = partAt(0, 0).addComponent<BoxCollider>(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6));
  tool.assignComponents();
  // A list with this one pointer shows both that no second collider was added and that the
  // existing one was not exchanged for another.
  EXPECT_EQ(partAt(0, 0).getComponents<BoxCollider>(), std::vector<BoxCollider*>{&own});
  EXPECT_EQ(own.size(), glm::vec3(4, 5, 6));
}

// A scene given as positions, with the part names expected to remain in each group.
struct OverlapCase {
  const char* label;
  std::vector<std::vector<glm::vec3>> groups;  // part positions; parts are named "g.p"
  std::vector<std::vector<std::string>> kept;
};

// Parts are compared within their group, in order, and the earlier one of a close pair stays. In
// the row 0, 0.6, 1.2 the middle part goes because 0.6 is below the distance of 1; the last is
// also 0.6 from the middle one, but 1.2 from the first, and stays.
TEST(EditorRemoveOverlap, KeepsTheEarliestOfCloseParts) {
  const OverlapCase cases[] = {
      {"all farther apart", {{{0, 0, 0}, {2, 0, 0}, {0, 3, 0}}}, {{"0.0", "0.1", "0.2"}}},
      {"exactly the distance apart", {{{0, 0, 0}, {1, 0, 0}, {0, 0, -1}}}, {{"0.0", "0.1", "0.2"}}},
      {"three close to the first", {{{0, 0, 0}, {0.5f, 0, 0}, {0, 0.9f, 0}, {0, 0, 0}}}, {{"0.0"}}},
      // 0.1 goes for being close to 0.0, and is then never compared with 0.2.
      {"a removed part is not compared again", {{{0, 0, 0}, {0.6f, 0, 0}, {1.2f, 0, 0}}}, {{"0.0", "0.2"}}},
      {"close parts of a later part",
       {{{0, 0, 0}, {5, 0, 0}, {5.5f, 0, 0}, {9, 0, 0}}},
       {{"0.0", "0.1", "0.3"}}},
      {"different groups are never compared", {{{0, 0, 0}}, {{0, 0, 0}}}, {{"0.0"}, {"1.0"}}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A scene of its own for each case, as the removals and the logged errors are counted per
    // case.
    test::EditorScene scene;
    std::vector<AuthoringGroup> groups;
    std::size_t expectedRemovals = 0;
    for (std::size_t g = 0; g < c.groups.size(); ++g) {
      std::vector<AuthoringPart> parts;
      for (std::size_t p = 0; p < c.groups[g].size(); ++p) {
        parts.push_back(
            part(std::to_string(g) + "." + std::to_string(p), c.groups[g][p] + glm::vec3(0, 0, 20)));
      }
      // One error is expected per removed part: four parts with one kept must give three.
      expectedRemovals += c.groups[g].size() - c.kept[g].size();
      groups.push_back(group("g", parts));
    }
    Editor& tool = scene.build(modelOf("m", groups));
    tool.removeOverlap();
    // Checked with no engine frame in between, unlike the groups that ResetGroup replaces.
    for (std::size_t g = 0; g < c.kept.size(); ++g) EXPECT_EQ(scene.partNames(g), c.kept[g]);
    EXPECT_EQ(test::EditorScene::errors("Deleted...!").size(), expectedRemovals);
  }
}

// The boundary itself counts as far enough apart: 0.999 is close and 1 is not. The last pair
// differs on two axes by 0.1 each, a distance of about 0.141, which is below 0.25.
TEST_F(EditorPrepare, IsCloseIsStrictlyBelowTheOverlapDistance) {
  Editor& tool = build(modelOf("m", {group("a", {part("p", {0, 0, 20})})}));
  EXPECT_TRUE(tool.isClose({0, 0, 0}, {0.999f, 0, 0}));
  EXPECT_FALSE(tool.isClose({0, 0, 0}, {1, 0, 0}));
  EXPECT_FALSE(tool.isClose({0, 0, 0}, {0, 0, 1}));
  // The field is read at the call, so a change takes effect without building the scene again.
  tool.overlapDistance = 0.25f;
  EXPECT_FALSE(tool.isClose({0, 0, 0}, {0.3f, 0, 0}));
  EXPECT_TRUE(tool.isClose({1, 1, 1}, {1.1f, 1.1f, 1}));
}

// World poses of every part, group by group.
struct Pose {
  std::string name;
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};
// Takes the root's children as groups and their children as parts. The poses are copied out as
// values, so a list taken before ResetGroup stays usable after the old groups are gone.
std::vector<std::vector<Pose>> partPoses(const SceneObject& root) {
  std::vector<std::vector<Pose>> poses;
  for (std::size_t g = 0; g < root.childCount(); ++g) {
    auto& list = poses.emplace_back();
    for (std::size_t p = 0; p < root.child(g)->childCount(); ++p) {
      const SceneObject& o = *root.child(g)->child(p);
      list.push_back(
          {o.name(), o.transform().position(), o.transform().rotation(), o.transform().lossyScale()});
    }
  }
  return poses;
}

// The fresh groups keep the old positions and order but lose names, rotation and scale. Whatever
// turn and stretch a group had must therefore move into the local transforms of its parts, or
// their world poses would change.
TEST_F(EditorPrepare, ResetGroupRebuildsEveryGroupInPlaceAndNamesThemByPosition) {
  Editor& tool =
      build(modelOf("m", {group("walls", {part("w1", {1, 0, 20}), part("w2", {2, 0, 20})}, {1, 1, 1}),
                          group("roof", {part("r1", {0, 4, 20})}, {0, 3, 0}),
                          group("door", {part("d1", {-1, 0, 19}), part("d2", {-1, 1, 19})}, {-2, 0, 0})}));
  // A turned and stretched group: its parts must keep their world poses all the same.
  groupAt(1).transform().setLocalRotation(quatFromEuler({0, 30, 10}));
  // The stretch is the same on all axes, so it causes no shear under the turned part below, and
  // the part's world scale can still be held by a plain local scale.
  groupAt(1).transform().setLocalScale({2, 2, 2});
  partAt(1, 0).transform().setLocalEulerAngles({10, 20, 30});
  const std::vector<std::vector<Pose>> before = partPoses(root());
  const std::vector<glm::vec3> groupPositions = {groupAt(0).transform().position(),
                                                 groupAt(1).transform().position(),
                                                 groupAt(2).transform().position()};

  tool.ResetGroup();
  // The old groups stay in their places until the frame ends.
  ASSERT_EQ(root().childCount(), 6u);
  // Indexes 0 to 2 are still the old groups here, already emptied into the three fresh ones that
  // make up the count of six.
  EXPECT_EQ(groupAt(0).childCount(), 0u);
  // Running frames lets the emptied groups go. The fresh ones then move down to indexes 0 to 2,
  // which the comparisons below rely on.
  engine.frame(engine.fixedStep());
  engine.frame(engine.fixedStep());

  ASSERT_EQ(root().childCount(), 3u);
  const std::vector<std::vector<Pose>> after = partPoses(root());
  for (std::size_t g = 0; g < 3; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(groupAt(g).name(), std::string(1, char('a' + g)));
    EXPECT_TRUE(near(groupAt(g).transform().position(), groupPositions[g]));
    // The quaternion is given with w first, so this is the identity rotation.
    EXPECT_EQ(groupAt(g).transform().localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(groupAt(g).transform().localScale(), glm::vec3(1));
    ASSERT_EQ(after[g].size(), before[g].size());
    for (std::size_t p = 0; p < before[g].size(); ++p) {
      EXPECT_EQ(after[g][p].name, before[g][p].name);
      EXPECT_TRUE(near(after[g][p].position, before[g][p].position));
      EXPECT_NEAR(std::abs(glm::dot(after[g][p].rotation, before[g][p].rotation)), 1.0f, 1e-5f);
      EXPECT_TRUE(near(after[g][p].scale, before[g][p].scale));
    }
  }
}

// ResetGroup does not tell the frame from a group of parts. As the root's third child it is
// rebuilt under the name "c", with its four markers still in order.
TEST_F(EditorPrepare, ResetGroupAfterSetUpMakesTheFrameTheNextGroup) {
  Editor& tool =
      build(modelOf("m", {group("x", {part("p", {0, 0, 20})}), group("y", {part("q", {3, 0, 20})})}));
  ASSERT_TRUE(tool.setUp().ok());
  ASSERT_EQ(groupAt(2).name(), "Boundary");
  tool.ResetGroup();
  engine.frame(engine.fixedStep());
  engine.frame(engine.fixedStep());
  ASSERT_EQ(root().childCount(), 3u);
  EXPECT_EQ(groupAt(2).name(), "c");
  ASSERT_EQ(groupAt(2).childCount(), 4u);
  EXPECT_EQ(groupAt(2).child(0)->name(), "Right");
  EXPECT_EQ(groupAt(2).child(3)->name(), "Bottom");
}

// There is no zero digit: with 26 letters, indexes 0 to 25 take one letter and the next 676 take
// two, so 701 is "zz" and 702 starts three letters. With "xy" the change to three letters comes at
// 2 + 4 = 6. An empty alphabet falls back to the index in decimal.
TEST(EditorGroupName, GoesOnPastTheLastLetterAsSpreadsheetColumnsDo) {
  const struct {
    std::size_t index;
    std::string_view letters;
    std::string name;
  } cases[] = {{0, kGroupLetters, "a"},
               {1, kGroupLetters, "b"},
               {25, kGroupLetters, "z"},
               {26, kGroupLetters, "aa"},
               {27, kGroupLetters, "ab"},
               {51, kGroupLetters, "az"},
               {52, kGroupLetters, "ba"},
               {701, kGroupLetters, "zz"},
               {702, kGroupLetters, "aaa"},
               {0, "xy", "x"},
               {2, "xy", "xx"},
               {5, "xy", "yy"},
               {6, "xy", "xxx"},
               {0, "", "0"},
               {12, "", "12"}};
  for (const auto& c : cases)
    EXPECT_EQ(Editor::groupName(c.index, c.letters), c.name) << c.index << " " << c.letters;
}

// Runs the two-letter names through a real reset. Group 27 started at x = 27 * 2 = 54, so finding
// its part there shows that order and names still match.
TEST_F(EditorPrepare, ResetGroupNamesMoreThanTwentySixGroups) {
  std::vector<AuthoringGroup> groups;
  for (int g = 0; g < 28; ++g) groups.push_back(group("old", {part("p", {float(g) * 2, 0, 20})}));
  Editor& tool = build(modelOf("many", groups));
  tool.ResetGroup();
  engine.frame(engine.fixedStep());
  engine.frame(engine.fixedStep());
  ASSERT_EQ(root().childCount(), 28u);
  EXPECT_EQ(groupAt(25).name(), "z");
  EXPECT_EQ(groupAt(26).name(), "aa");
  EXPECT_EQ(groupAt(27).name(), "ab");
  EXPECT_TRUE(near(partAt(27, 0).transform().position(), {54, 0, 20}));
}

// One way to make a good scene unfit. The root name is a field of its own because it goes into the
// model before the build, while spoil changes the built scene.
struct RefusalCase {
  const char* label;
  std::string rootName;
  std::function<void(SceneObject& root)> spoil;
  std::string message;
};

// All checks must come before the first change, so that a refused scene can be mended and exported
// again without leftovers of a half-done run.
TEST(EditorSetUp, RefusesAnUnfitSceneBeforeChangingIt) {
  const RefusalCase cases[] = {
      {"an empty group", "m", [](SceneObject& root) { root.createChild("empty"); }, "holds no parts"},
      {"a part without a renderer", "m", [](SceneObject& root) { root.child(0)->createChild("bare"); },
       "has no mesh to export"},
      {"a frame left from an earlier export", "m",
       [](SceneObject& root) { root.createChild("Boundary").createChild("Right"); }, "earlier export"},
      {"a root name that leaves the folder", "../m", [](SceneObject&) {}, "cannot name a level file"},
      {"no main camera", "m", [](SceneObject&) { Camera::main()->object().tag = "Untagged"; },
       "no main camera"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.label);
    test::EditorScene scene;
    Editor& tool =
        scene.build(modelOf(c.rootName, {group("a", {part("p", {0, 0, 20}), part("q", {1, 0, 20})})}));
    SceneObject& modelRoot = *tool.character;
    c.spoil(modelRoot);
    // Counted after spoil, since some of the cases add a child to the root themselves.
    const std::size_t children = modelRoot.childCount();
    Status result = tool.setUp();
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(c.message), std::string::npos) << result.error();
    EXPECT_TRUE(Log::contains(c.message, LogLevel::Error));
    // Each of these checks stands for one step that must not have run: no added child means no
    // frame, the name "p" means no palette, no collider means no mesh step, and no folder means no
    // writer.
    EXPECT_EQ(modelRoot.childCount(), children);
    EXPECT_EQ(modelRoot.child(0)->child(0)->name(), "p");
    EXPECT_EQ(modelRoot.child(0)->child(0)->getComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(scene.data / "Json Files"));
  }
}

}  // namespace
}  // namespace bloc
