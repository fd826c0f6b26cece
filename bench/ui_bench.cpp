// Frame cost of a UI screen: a canvas of 60 widgets (pictures, filled pictures turning like
// timers, labels and buttons with labels) over a plain game view, through a hidden display on
// the software rasteriser. Figures only: the layout alone, and the whole frame (layout, the
// canvas's meshes and drawing), with and without labels that change every frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/layers.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

constexpr int kWidgets = 60;
constexpr int kColumns = 6;

using bloc::SceneObject;

// A round badge: opaque in the middle, clear at the corners.
std::shared_ptr<bloc::Sprite> badge() {
  constexpr int kSide = 32;
  bloc::Picture picture(kSide, kSide, 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float dx = x - kSide / 2.0f + 0.5f;
      const float dy = y - kSide / 2.0f + 0.5f;
      const bool inside = dx * dx + dy * dy < kSide * kSide / 4.0f;
      picture.setPixel(x, y, {255, 255, 255, inside ? 255 : 0});
    }
  }
  return std::make_shared<bloc::Sprite>(
      bloc::Sprite::whole(std::make_shared<bloc::Texture>(std::move(picture))));
}

struct UiScreen {
  bloc::Canvas* canvas = nullptr;
  std::vector<bloc::Image*> dials;
  std::vector<bloc::Text*> labels;
};

bloc::Text& addLabel(SceneObject& parent, const std::string& words) {
  SceneObject& object = parent.createChild("Label");
  bloc::RectTransform::of(object).set({0, 0}, {1, 1}, glm::vec2(0.5f), {0, 0}, {0, 0});
  bloc::Text& text = object.addComponent<bloc::Text>();
  text.text = words;
  text.fontSize = 36;
  text.alignment = bloc::TextAnchor::MiddleCenter;
  return text;
}

// Ten rows of six cells, each kind in turn: picture, filled picture, label, button.
UiScreen buildScreen(bloc::Engine& engine) {
  SceneObject& cameraObject = engine.createObject("Main Camera");
  cameraObject.tag = "MainCamera";
  bloc::Camera& camera = cameraObject.addComponent<bloc::Camera>();
  camera.cullingMask = bloc::kGameLayers;
  engine.createObject("EventSystem").addComponent<bloc::EventSystem>();

  UiScreen screen;
  SceneObject& root = engine.createObject("Canvas");
  screen.canvas = &root.addComponent<bloc::Canvas>();
  const auto sprite = badge();
  for (int i = 0; i < kWidgets; ++i) {
    SceneObject& cell = root.createChild("Cell " + std::to_string(i));
    const glm::vec2 at{(i % kColumns - (kColumns - 1) / 2.0f) * 170.0f, (i / kColumns - 4.5f) * 180.0f};
    bloc::RectTransform::of(cell).set(glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), at, {150, 150});
    const float shade = 0.3f + 0.7f * static_cast<float>(i) / kWidgets;
    switch (i % 4) {
      case 0: {
        bloc::Image& image = cell.addComponent<bloc::Image>();
        image.sprite = sprite;
        image.color = {shade, 0.6f, 1.0f - shade, 1.0f};
        break;
      }
      case 1: {
        bloc::Image& dial = cell.addComponent<bloc::Image>();
        dial.type = bloc::Image::Type::Filled;
        dial.color = {1.0f, shade, 0.2f, 1.0f};
        screen.dials.push_back(&dial);
        break;
      }
      case 2:
        screen.labels.push_back(&addLabel(cell, "Label " + std::to_string(i)));
        break;
      default: {
        cell.addComponent<bloc::Image>().color = {0.2f, 0.3f, shade, 1.0f};
        cell.addComponent<bloc::Button>();
        screen.labels.push_back(&addLabel(cell, "Go " + std::to_string(i)));
        break;
      }
    }
  }
  return screen;
}

void animate(UiScreen& screen, int frame, bool changeLabels) {
  for (std::size_t k = 0; k < screen.dials.size(); ++k) {
    screen.dials[k]->fillAmount = static_cast<float>((frame + 7 * k) % 100) / 100.0f;
  }
  if (!changeLabels) return;
  for (bloc::Text* label : screen.labels) label->text = std::to_string(frame);
}

void BM_UiLayout(benchmark::State& state) {
  auto headless = bloc::HeadlessRenderer::open(540, 960);
  if (!headless) {
    state.SkipWithError(headless.error().c_str());
    return;
  }
  bloc::Engine engine;
  UiScreen screen = buildScreen(engine);
  (*headless)->attach(engine);
  engine.frame(engine.fixedStep());
  for (auto _ : state) screen.canvas->layout();
}
BENCHMARK(BM_UiLayout)->Unit(benchmark::kMicrosecond);

void BM_UiFrame(benchmark::State& state) {
  const bool changeLabels = state.range(0) != 0;
  auto headless = bloc::HeadlessRenderer::open(540, 960);
  if (!headless) {
    state.SkipWithError(headless.error().c_str());
    return;
  }
  bloc::Engine engine;
  UiScreen screen = buildScreen(engine);
  bloc::Renderer& renderer = (*headless)->renderer();
  (*headless)->attach(engine);
  engine.frame(engine.fixedStep());  // rasterises the labels and uploads the meshes
  int frame = 0;
  for (auto _ : state) {
    animate(screen, ++frame, changeLabels);
    engine.frame(engine.fixedStep());
    // Waits for the rasteriser, so each frame's drawing is inside its own iteration.
    benchmark::DoNotOptimize(renderer.readPixels({0, 0, 1, 1}));
  }
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["widgets"] = kWidgets;
}
BENCHMARK(BM_UiFrame)->ArgName("changingLabels")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
