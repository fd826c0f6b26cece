// Showcase of the renderer: a small voxel cottage with a tree, lit and slowly turning. Opens a
// window, or with --headless renders frames offscreen and saves the last one as a PNG file.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/window/display.h"

namespace {

using bloc::Material;
using bloc::SceneObject;

class Turntable : public bloc::Component {
 public:
  float degreesPerSecond = 12.0f;

 protected:
  void update() override {
    transform().rotate({0, degreesPerSecond * engine().deltaTime(), 0}, bloc::Space::World);
  }
};

// The cottage, one voxel at a time: a grass plot, walls with a door and windows, a stepped
// roof, a chimney, and a tree.
class Cottage {
 public:
  Cottage(bloc::Engine& engine, SceneObject& root) : engine_(engine), root_(root) {
    palette_ = {{'g', {0.38f, 0.70f, 0.32f, 1}}, {'w', {0.95f, 0.88f, 0.72f, 1}},
                {'r', {0.78f, 0.24f, 0.20f, 1}}, {'d', {0.45f, 0.28f, 0.16f, 1}},
                {'b', {0.55f, 0.80f, 0.95f, 1}}, {'s', {0.55f, 0.55f, 0.58f, 1}},
                {'l', {0.20f, 0.55f, 0.25f, 1}}};
    for (auto& [key, colour] : palette_) materials_[key] = std::make_shared<Material>(colour);
  }

  void build() {
    // Plot: 14 x 12 voxels of grass.
    for (int x = -7; x < 7; ++x) {
      for (int z = -6; z < 6; ++z) put(x, 0, z, 'g');
    }
    // Walls: 8 wide (x -5..2), 6 deep (z -3..2), 4 high.
    for (int y = 1; y <= 4; ++y) {
      for (int x = -5; x <= 2; ++x) {
        for (int z = -3; z <= 2; ++z) {
          const bool wall = x == -5 || x == 2 || z == -3 || z == 2;
          if (!wall) continue;
          char kind = 'w';
          if (z == -3 && x == -1 && y <= 2) kind = 'd';                          // door, facing the camera
          if (z == -3 && (x == -4 || x == 1) && y == 2) kind = 'b';              // front windows
          if ((x == -5 || x == 2) && (z == -1 || z == 0) && y == 3) kind = 'b';  // side windows
          put(x, y, z, kind);
        }
      }
    }
    // Roof: steps narrowing towards the ridge along x.
    for (int step = 0; step < 4; ++step) {
      const int y = 5 + step;
      for (int x = -6; x <= 3; ++x) {
        for (int z = -4 + step; z <= 3 - step; ++z) {
          const bool edge = z == -4 + step || z == 3 - step || step == 3;
          if (edge) put(x, y, z, 'r');
          if (!edge && (x == -6 || x == 3)) put(x, y, z, 'w');
        }
      }
    }
    for (int y = 6; y <= 9; ++y) put(1, y, 1, 's');  // chimney
    // Tree: a trunk and a round crown.
    for (int y = 1; y <= 3; ++y) put(5, y, -3, 'd');
    for (int x = -2; x <= 2; ++x) {
      for (int y = -2; y <= 2; ++y) {
        for (int z = -2; z <= 2; ++z) {
          if (x * x + y * y + z * z <= 5) put(5 + x, 6 + y, -3 + z, 'l');
        }
      }
    }
  }

  int parts() const { return parts_; }

 private:
  void put(int x, int y, int z, char kind) {
    SceneObject& part = engine_.createObject("Part", &root_);
    // Centred on the plot, resting on y = 0.
    part.transform().setLocalPosition({x + 0.5f, y - 0.5f, z + 0.5f});
    part.addComponent<bloc::MeshRenderer>(cube_, materials_.at(kind));
    ++parts_;
  }

  bloc::Engine& engine_;
  SceneObject& root_;
  std::shared_ptr<bloc::Mesh> cube_ = bloc::Mesh::cube();
  std::map<char, glm::vec4> palette_;
  std::map<char, std::shared_ptr<Material>> materials_;
  int parts_ = 0;
};

void buildScene(bloc::Engine& engine) {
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

  SceneObject& model = engine.createObject("Cottage");
  model.transform().setEulerAngles({0, -30, 0});
  model.addComponent<Turntable>();
  Cottage cottage(engine, model);
  cottage.build();
  bloc::Log::info("Showcase: " + std::to_string(cottage.parts()) + " parts");
}

int runWindow(bloc::Engine& engine, int width, int height, int frames) {
  bloc::DisplayOptions options;
  options.title = "Bloc showcase";
  options.width = width;
  options.height = height;
  auto display = bloc::Display::open(options);
  if (!display) {
    bloc::Log::error(display.error());
    return 1;
  }
  auto renderer = bloc::Renderer::create(**display);
  if (!renderer) {
    bloc::Log::error(renderer.error());
    return 1;
  }
  engine.setRenderStage([&] {
    (*renderer)->render(engine);
    (*display)->present();
  });
  bool running = true;
  auto last = std::chrono::steady_clock::now();
  for (int frame = 0; running && (frames <= 0 || frame < frames); ++frame) {
    (*display)->pollEvents([&](const bloc::DisplayEvent& event) {
      switch (event.kind) {
        case bloc::DisplayEventKind::Quit:
          engine.applicationQuitting();
          running = false;
          break;
        case bloc::DisplayEventKind::Background:
          engine.applicationPaused(true);
          break;
        case bloc::DisplayEventKind::Foreground:
          engine.applicationPaused(false);
          break;
        default:
          break;
      }
    });
    const auto now = std::chrono::steady_clock::now();
    // A long stall (a dragged window) must not make the model jump.
    const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
    last = now;
    engine.frame(dt);
  }
  engine.setRenderStage({});
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Bloc renderer showcase: a lit, turning voxel model"};
  bool headless = false;
  int frames = 0;
  int width = 540;
  int height = 960;
  std::string out = "showcase.png";
  cli.add_flag("--headless", headless, "Render offscreen and save the last frame as a PNG file");
  cli.add_option("--frames", frames, "Frames to run (headless: default 1; window: until closed)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--out", out, "PNG file for --headless");
  cli.add_option("--width", width, "Width in pixels")->check(CLI::PositiveNumber);
  cli.add_option("--height", height, "Height in pixels")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);

  bloc::Engine engine;
  buildScene(engine);
  if (!headless) return runWindow(engine, width, height, frames);
  bloc::Status saved = bloc::renderFramesToPng(engine, std::max(1, frames), out, width, height);
  if (!saved) {
    bloc::Log::error(saved.error());
    return 1;
  }
  bloc::Log::info("Saved " + out);
  return 0;
}
