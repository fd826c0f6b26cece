// Showcase of the renderer and the UI: a level file's model, lit and slowly turning, with a
// row of widgets along the bottom: a button that counts its clicks, a toggle that stops and
// starts the turning, a dial that fills with the turn and a line of text. With --debug-ui a
// debug window lies over it all. Opens a window, or with --headless renders frames offscreen
// and saves the last one as a PNG file.

#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/layers.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/debug_ui.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/window/app_loop.h"

namespace {

using bloc::SceneObject;

// Keeps the turn twice, in the transform and as a number, and moves both by the same step so that
// the display can trust the number. Disabling the component stops both together, and enabling it
// goes on from the same angle.
class Turntable : public bloc::Component {
 public:
  float degreesPerSecond = 12.0f;
  float angle = 0.0f;  // degrees turned, 0 to 360

 protected:
  void update() override {
    const float step = degreesPerSecond * engine().deltaTime();
    // At 12 degrees a second a full turn takes 30 seconds. The remainder keeps the part past 360:
    // 359.9 plus 0.2 becomes 0.1, not 0, so the number does not drift from the model.
    angle = std::fmod(angle + step, 360.0f);
    // World space keeps the turn about the vertical even when the level's own rotation tilts the
    // model.
    transform().rotate({0, step, 0}, bloc::Space::World);
  }
};

// The dial follows the turn; the debug window, when there is one, can set the turn back.
class TurnDisplay : public bloc::Component {
 public:
  bloc::Ref<Turntable> turntable;
  bloc::Ref<bloc::Image> dial;
  bloc::Ref<bloc::Text> degrees;
  // Borrowed, not owned; null means no debug window.
  bloc::DebugUi* debugUi = nullptr;

 protected:
  void update() override {
    // Without a turntable there is nothing to show, so the debug window is skipped as well.
    if (!turntable) return;
    if (debugUi) {
      debugUi->beginWindow("Debug");
      debugUi->text("Turned " + std::to_string(static_cast<int>(turntable->angle)) + " degrees");
      if (debugUi->button("Turn back")) {
        // The turns share one world axis and so add up; turning by minus the angle restores the
        // starting pose without having stored it. Whole turns dropped by the remainder make no
        // difference. The angle is cleared afterwards because this line still needs it.
        turntable->transform().rotate({0, -turntable->angle, 0}, bloc::Space::World);
        turntable->angle = 0.0f;
      }
      debugUi->endWindow();
    }
    // Runs after the debug button, so a turn back shows in the same frame. At 90 degrees the dial
    // is a quarter full; the text drops the fraction, so 359.9 reads 359.
    if (dial) dial->fillAmount = turntable->angle / 360.0f;
    if (degrees) degrees->text = std::to_string(static_cast<int>(turntable->angle));
  }
};

// Text that does not parse counts as (0, 0, 0), for positions, rotations and scales alike.
glm::vec3 triple(std::string_view text) { return bloc::parseTriple(text).value_or(glm::vec3(0)); }

// The turntable belongs to its scene object; this holds a reference for wiring up the widgets.
struct BuiltModel {
  Turntable& turntable;
  int parts = 0;
};

// Every shape is drawn as a block here: the showcase is about the renderer, not the shapes.
BuiltModel buildModel(bloc::Engine& engine, const bloc::Model& level) {
  // Keeps the order of the level's colours, because parts pick theirs by index. A colour that does
  // not parse becomes white and still takes its slot, so later indices do not shift.
  std::vector<std::shared_ptr<bloc::Material>> palette;
  for (const bloc::LevelText& colour : level.col) {
    palette.push_back(std::make_shared<bloc::Material>(bloc::parseColour(colour).value_or(glm::vec4(1))));
  }
  // Parts share this one mesh and the palette's materials, which lets the renderer draw parts of
  // one colour together.
  auto block = bloc::Mesh::cube();
  SceneObject& root = engine.createObject("Model");
  root.transform().setLocal(triple(level.pos), bloc::quatFromEuler(triple(level.rot)), triple(level.sca));
  // Sits on the root, so groups and parts turn with it as one body while their own local
  // transforms stay as the level gave them.
  Turntable& turntable = root.addComponent<Turntable>();
  int parts = 0;
  for (const bloc::Parent& group : level.parent) {
    SceneObject& g = root.createChild("Group");
    g.transform().setLocalPosition(triple(group.pos));
    for (const bloc::Child& child : group.child) {
      SceneObject& part = g.createChild(std::to_string(child.col));
      part.transform().setLocal(triple(child.pos), bloc::quatFromEuler(triple(child.rot)), triple(child.sca));
      part.addComponent<bloc::MeshRenderer>(block, palette.at(child.col));
      ++parts;
    }
  }
  return {turntable, parts};
}

// A disc, opaque inside and clear at the corners, for round widgets.
std::shared_ptr<bloc::Sprite> disc() {
  constexpr int kSide = 64;
  bloc::Picture picture(kSide, kSide, 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const glm::vec2 d = glm::vec2(x, y) + 0.5f - kSide / 2.0f;
      // Alpha falls from full to clear over the last pixel of the radius, for a smooth rim. With
      // radius 32, the pixel at (0, 32) lies about 31.5 from the centre and gets alpha 126; the
      // corner at (0, 0) lies about 44.5 away and is clamped to 0.
      const float edge = std::clamp(kSide / 2.0f - glm::length(d), 0.0f, 1.0f);
      picture.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(edge * 255.0f)});
    }
  }
  return std::make_shared<bloc::Sprite>(
      bloc::Sprite::whole(std::make_shared<bloc::Texture>(std::move(picture))));
}

// Positions and sizes in the canvas's reference units (1080 wide).
SceneObject& widget(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  SceneObject& object = parent.createChild(name);
  // Both anchors are the same point, so the size is taken as given instead of stretching with the
  // parent. The middle pivot makes the position that of the widget's centre.
  bloc::RectTransform::of(object).set(anchor, anchor, glm::vec2(0.5f), position, size);
  return object;
}

// Returns the image so that callers can go on to set its sprite, fill or raycast flag.
bloc::Image& panel(SceneObject& object, glm::vec4 colour) {
  bloc::Image& image = object.addComponent<bloc::Image>();
  image.color = colour;
  return image;
}

bloc::Text& label(SceneObject& parent, const std::string& words, int size, glm::vec4 colour = glm::vec4(1)) {
  SceneObject& object = parent.createChild("Label");
  // Anchored to opposite corners with no extra size, so the label fills its parent and the text is
  // centred over it.
  bloc::RectTransform::of(object).set({0, 0}, {1, 1}, glm::vec2(0.5f), {0, 0}, {0, 0});
  bloc::Text& text = object.addComponent<bloc::Text>();
  text.text = words;
  text.fontSize = size;
  text.alignment = bloc::TextAnchor::MiddleCenter;
  text.color = colour;
  // Keeps the words out of raycasts, so a click on them reaches the button or toggle behind.
  text.raycastTarget = false;
  return text;
}

void buildWidgets(bloc::Engine& engine, Turntable& turntable, int parts, bloc::DebugUi* debugUi) {
  engine.createObject("EventSystem").addComponent<bloc::EventSystem>();
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<bloc::Canvas>();
  SceneObject& row = canvas.createChild("Row");
  // Stretches along the bottom edge at the canvas's full width, 280 units high.
  bloc::RectTransform::of(row).set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 280});
  panel(row, {0.05f, 0.08f, 0.15f, 0.6f}).raycastTarget = false;
  const glm::vec4 ink{0.12f, 0.16f, 0.28f, 1};
  // Cell centres as fractions of the row's width. At 1080 units they lie about 259 apart, so
  // widgets 230 wide leave gaps of about 29.
  const float cells[] = {0.14f, 0.38f, 0.62f, 0.86f};

  SceneObject& counter = widget(row, "Counter", {cells[0], 0.5f}, {0, 0}, {230, 150});
  panel(counter, {0.98f, 0.62f, 0.20f, 1});
  bloc::Text& clicks = label(counter, "Clicks: 0", 40, ink);
  // Held by a shared pointer so that copies of the listener keep one common count. The listener
  // takes the label as a Ref and checks it before writing.
  auto count = std::make_shared<int>(0);
  counter.addComponent<bloc::Button>().onClick.addListener([count, text = bloc::Ref<bloc::Text>(clicks)] {
    if (text) text->text = "Clicks: " + std::to_string(++*count);
  });

  SceneObject& turning = widget(row, "Turning", {cells[1], 0.5f}, {0, 0}, {230, 150});
  panel(turning, {0.85f, 0.90f, 0.97f, 1});
  SceneObject& box = widget(turning, "Box", {0, 0.5f}, {50, 0}, {60, 60});
  panel(box, ink).raycastTarget = false;
  SceneObject& mark = widget(box, "Mark", {0.5f, 0.5f}, {0, 0}, {40, 40});
  bloc::Image& tick = panel(mark, {0.30f, 0.85f, 0.40f, 1});
  tick.raycastTarget = false;
  SceneObject& words = widget(turning, "Words", {0.62f, 0.5f}, {0, 0}, {150, 150});
  label(words, "Turn", 40, ink);
  bloc::Toggle& toggle = turning.addComponent<bloc::Toggle>();
  toggle.graphic = tick;
  // Stops the turntable but not TurnDisplay, so the debug window can still turn a stopped model
  // back.
  toggle.onValueChanged.addListener([spin = bloc::Ref<Turntable>(turntable)](bool on) {
    if (spin) spin->setEnabled(on);
  });

  const auto round = disc();
  SceneObject& dialFace = widget(row, "Dial", {cells[2], 0.5f}, {0, 0}, {190, 190});
  panel(dialFace, {0.85f, 0.90f, 0.97f, 1}).sprite = round;
  SceneObject& fill = widget(dialFace, "Fill", {0.5f, 0.5f}, {0, 0}, {190, 190});
  bloc::Image& dial = panel(fill, {0.20f, 0.55f, 0.95f, 1});
  dial.sprite = round;
  dial.type = bloc::Image::Type::Filled;
  dial.fillOrigin = bloc::Image::FillOrigin::Top;
  dial.raycastTarget = false;
  // Covers the middle of the fill, which leaves a ring 40 units wide: (190 - 110) / 2.
  SceneObject& hub = widget(dialFace, "Hub", {0.5f, 0.5f}, {0, 0}, {110, 110});
  panel(hub, {1, 1, 1, 1}).sprite = round;
  bloc::Text& degrees = label(hub, "0", 36, ink);

  SceneObject& caption = widget(row, "Caption", {cells[3], 0.5f}, {0, 0}, {230, 150});
  label(caption, std::to_string(parts) + "\nparts", 44);

  // Added last, since it needs the dial and the degree label made above. From its first update it
  // replaces the label's starting "0".
  TurnDisplay& display = canvas.addComponent<TurnDisplay>();
  display.turntable = turntable;
  display.dial = dial;
  display.degrees = degrees;
  display.debugUi = debugUi;
}

void buildScene(bloc::Engine& engine, const bloc::Model& level, bloc::DebugUi* debugUi) {
  SceneObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().setPosition({0, 18, -46});
  cameraObject.transform().lookAt({0, 3.0f, 0});
  bloc::Camera& camera = cameraObject.addComponent<bloc::Camera>();
  // Limits this camera to the game layers.
  camera.cullingMask = bloc::kGameLayers;
  camera.fieldOfView = 40.0f;
  camera.backgroundColor = {0.62f, 0.80f, 0.95f, 1};

  SceneObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, 35, 0});
  sun.addComponent<bloc::Light>();

  // The model comes before the widgets, which need its turntable and part count.
  const BuiltModel model = buildModel(engine, level);
  bloc::Log::info("Showcase: " + std::to_string(model.parts) + " parts");
  buildWidgets(engine, model.turntable, model.parts, debugUi);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Bloc renderer showcase: a lit, turning voxel model"};
  bloc::AppLoopOptions loop;
  std::string levelFile = BLOC_SHOWCASE_LEVEL;
  std::string out = "showcase.png";
  cli.add_option("--level", levelFile, "Level file to show");
  cli.add_flag("--headless", loop.display.headless, "Render offscreen and save the last frame as a PNG file");
  cli.add_option("--frames", loop.frames, "Frames to run (headless: default 1; window: until closed)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--out", out, "PNG file for --headless");
  cli.add_flag("--debug-ui", loop.debugUi, "Show a debug window over the showcase");
  cli.add_option("--width", loop.display.width, "Width in pixels")->check(CLI::PositiveNumber);
  cli.add_option("--height", loop.display.height, "Height in pixels")->check(CLI::PositiveNumber);
  // Returns from main on a bad option or on --help, before any file is read or window opened.
  CLI11_PARSE(cli, argc, argv);
  loop.display.title = "Bloc showcase";
  if (loop.display.headless) {
    // Headless needs at least one frame to save: 0 becomes 1, while 5 stays 5. In a window the
    // number is left as given.
    loop.frames = std::max(1, loop.frames);
    loop.screenshot = out;
  }

  // Read before the display opens, so a bad level file ends the program without a window
  // appearing.
  auto level = bloc::readLevelFile(levelFile);
  if (!level) {
    bloc::Log::error(level.error());
    return 1;
  }
  // Declared before the app so that it is destroyed after it; the app is opened on this engine.
  bloc::Engine engine;
  auto app = bloc::AppLoop::open(engine, loop);
  if (!app) {
    bloc::Log::error(app.error());
    return 1;
  }
  // Must follow the opening, because the debug UI comes from the app, and precede run(), which
  // plays the frames.
  buildScene(engine, *level, (*app)->debugUi());
  if (bloc::Status ran = (*app)->run(); !ran) {
    bloc::Log::error(ran.error());
    return 1;
  }
  return 0;
}
