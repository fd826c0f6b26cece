// The authoring window's exploded view, shake and mirror floor, which must never reach a level.

#include "authoring/author_view.h"

#include <gtest/gtest.h>

#include "camera/explode_part_manager.h"
#include "camera/mirror_reflection_script.h"
#include "camera/object_shake.h"
#include "editor_fixture.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace bloc::test {
namespace {

// Builds a model of three groups, left, right and top, and puts the author view on it. Tests drive
// it through frame() and toggle(), one fixed step at a time, so the motion doesn't depend on real
// time.
class AuthorViewTest : public EditorTest {
 protected:
  AuthorViewTest() {
    // Input is shared by the whole process, so it is cleared here and again in the destructor to
    // keep held keys from reaching another test.
    Input::reset();
    engine.setInputStage([] { Input::beginFrame(); });
    build(modelOf("tower",
                  {group("a", {part("p", {-3, 0, 20}), part("q", {-2, 0, 20})}),
                   group("b", {part("r", {3, 0, 20}, kRed)}), group("c", {part("s", {0, 4, 20}, kBlue)})}));
    Camera* measuring = engine.find("Main Camera")->getComponent<Camera>();
    looks = &addAuthorView(engine, *holder, root(), *measuring);
    // build() has already run a frame, but the view was added after it and needs one of its own
    // before a test begins.
    engine.frame(engine.fixedStep());
  }
  ~AuthorViewTest() override { Input::reset(); }

  void frame(const std::vector<InputEvent>& events = {}) {
    for (const InputEvent& e : events) Input::handleEvent(e);
    engine.frame(engine.fixedStep());
  }
  // Press and release go in separate frames, so the next toggle is a new press and not a key still
  // held.
  void toggle() {
    frame({InputEvent::keyDown(Key::E)});
    frame({InputEvent::keyUp(Key::E)});
  }
  std::vector<glm::vec3> groupPlaces() const {
    std::vector<glm::vec3> places;
    for (std::size_t g = 0; g < root().childCount(); ++g) places.push_back(groupAt(g).transform().position());
    return places;
  }

  AuthorView* looks = nullptr;
};

TEST_F(AuthorViewTest, EExplodesTheGroupsAwayFromTheMiddleAndBack) {
  const std::vector<glm::vec3> assembled = groupPlaces();
  toggle();
  for (int i = 0; i < 60; ++i) frame();
  const std::vector<glm::vec3> exploded = groupPlaces();
  // The groups were given no positions of their own, so the direction has to come from where their
  // parts lie.
  EXPECT_LT(exploded[0].x, assembled[0].x - 1.0f) << "the left group goes left";
  EXPECT_GT(exploded[1].x, assembled[1].x + 1.0f) << "the right one right";
  EXPECT_GT(exploded[2].y, assembled[2].y + 1.0f) << "the top one up";
  toggle();
  for (int i = 0; i < 60; ++i) frame();
  for (std::size_t g = 0; g < assembled.size(); ++g) EXPECT_TRUE(near(groupPlaces()[g], assembled[g]));
}

TEST_F(AuthorViewTest, ACommandFindsTheModelTogetherAndStillAndTheNextExplodeStartsFromItsResult) {
  const std::vector<glm::vec3> assembled = groupPlaces();
  const glm::vec3 holderAt = holder->transform().position();
  toggle();
  for (int i = 0; i < 20; ++i) frame();
  looks->shake->Shake();
  for (int i = 0; i < 10; ++i) frame();
  // Makes sure the model is both apart and shaken at this point; otherwise the checks after the
  // command would prove nothing.
  ASSERT_NE(groupPlaces()[0], assembled[0]);
  ASSERT_NE(holder->transform().position(), holderAt);

  looks->assembleForEditing();
  // No frame runs between the command and these checks, so the model has to be back at once, not
  // glide back.
  for (std::size_t g = 0; g < assembled.size(); ++g) EXPECT_TRUE(near(groupPlaces()[g], assembled[g]));
  EXPECT_EQ(holder->transform().position(), holderAt);
  EXPECT_EQ(holder->transform().rotation(), glm::quat(1, 0, 0, 0));
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_TRUE(near(groupPlaces()[0], assembled[0])) << "nothing moves on by itself afterwards";
  EXPECT_EQ(holder->transform().position(), holderAt);

  // A group moved by the tool in the meantime explodes from, and comes back to, its new place.
  groupAt(0).transform().setPosition(assembled[0] + glm::vec3(0, -2, 0));
  // The places to return to have to be read at this press; those kept from the first explode would
  // lose the move by -2 in y.
  toggle();
  for (int i = 0; i < 60; ++i) frame();
  toggle();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_TRUE(near(groupPlaces()[0], assembled[0] + glm::vec3(0, -2, 0)));
}

TEST_F(AuthorViewTest, TheMirrorFloorLiesUnderTheModelAndOnlyTheViewerSeesIt) {
  SceneObject* floor = engine.find("Mirror Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_NE(floor->getComponent<MirrorReflectionScript>(), nullptr);
  EXPECT_EQ(floor->layer, MirrorReflectionScript::kMirrorLayer);
  // The lowest parts are unit boxes centred at y 0, so their undersides are at -0.5.
  EXPECT_LT(floor->transform().position().y, -0.5f) << "below the lowest part";
  const Camera* measuring = engine.find("Main Camera")->getComponent<Camera>();
  // This camera measures the model, so the floor's layer has to stay out of its view.
  EXPECT_FALSE(measuring->sees(MirrorReflectionScript::kMirrorLayer));
}

}  // namespace
}  // namespace bloc::test
