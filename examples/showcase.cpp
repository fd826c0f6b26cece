// Showcase of the renderer: a level file's model, lit and slowly turning. Opens a window, or
// with --headless renders frames offscreen and saves the last one as a PNG file.

#include <CLI/CLI.hpp>

#include <memory>
#include <vector>

#include "level/level_file.h"
#include "level/triple.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/window/app_loop.h"

namespace {

using bloc::SceneObject;

class Turntable : public bloc::Component {
 public:
  float degreesPerSecond = 12.0f;

 protected:
  void update() override {
    transform().rotate({0, degreesPerSecond * engine().deltaTime(), 0}, bloc::Space::World);
  }
};

glm::vec3 triple(const std::string& text) { return bloc::parseTriple(text).value_or(glm::vec3(0)); }

// Every shape is drawn as a block here: the showcase is about the renderer, not the shapes.
int buildModel(bloc::Engine& engine, const bloc::Model& level) {
  std::vector<std::shared_ptr<bloc::Material>> palette;
  for (const std::string& colour : level.col) {
    palette.push_back(std::make_shared<bloc::Material>(bloc::parseColour(colour).value_or(glm::vec4(1))));
  }
  auto block = bloc::Mesh::cube();
  SceneObject& root = engine.createObject("Model");
  root.transform().setLocal(triple(level.pos), bloc::quatFromEuler(triple(level.rot)), triple(level.sca));
  root.addComponent<Turntable>();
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
  return parts;
}

void buildScene(bloc::Engine& engine, const bloc::Model& level) {
  SceneObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().setPosition({0, 18, -46});
  cameraObject.transform().lookAt({0, 3.0f, 0});
  bloc::Camera& camera = cameraObject.addComponent<bloc::Camera>();
  camera.fieldOfView = 40.0f;
  camera.backgroundColor = {0.62f, 0.80f, 0.95f, 1};

  SceneObject& sun = engine.createObject("Sun");
  sun.transform().setEulerAngles({50, 35, 0});
  sun.addComponent<bloc::Light>();

  bloc::Log::info("Showcase: " + std::to_string(buildModel(engine, level)) + " parts");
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
  cli.add_option("--width", loop.display.width, "Width in pixels")->check(CLI::PositiveNumber);
  cli.add_option("--height", loop.display.height, "Height in pixels")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);
  loop.display.title = "Bloc showcase";
  if (loop.display.headless) {
    loop.frames = std::max(1, loop.frames);
    loop.screenshot = out;
  }

  auto level = bloc::readLevelFile(levelFile);
  if (!level) {
    bloc::Log::error(level.error());
    return 1;
  }
  bloc::Engine engine;
  auto app = bloc::AppLoop::open(engine, loop);
  if (!app) {
    bloc::Log::error(app.error());
    return 1;
  }
  buildScene(engine, *level);
  if (bloc::Status ran = (*app)->run(); !ran) {
    bloc::Log::error(ran.error());
    return 1;
  }
  return 0;
}
