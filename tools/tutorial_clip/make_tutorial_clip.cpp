// Records the tutorial clip: the first placement of a part, played on the engine's fixed clock,
// rendered headless frame by frame and encoded with ffmpeg. A stand-in until the clip is
// recorded from the real play scene; every shape is a block.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

extern char** environ;

namespace {

using namespace bloc;

constexpr int kFps = 30;
constexpr float kSeconds = 5.0f;              // a whole number of glow pulses, so the loop joins up
constexpr std::int32_t kHeldLayer = 8;        // drawn over the strip while the finger holds it
const glm::vec3 kTarget{-1.5f, 2.5f, -1.0f};  // the front left roof beam, the part placed
const glm::vec3 kBeam{3.0f, 1.0f, 1.0f};
constexpr float kPressAt = 1.15f;
constexpr float kVeilAt = 4.6f;  // the peak of the fade that joins the end to the start
const glm::vec4 kRoof{0.86f, 0.31f, 0.25f, 1.0f};
const glm::vec4 kGlow{1.0f, 0.80f, 0.25f, 1.0f};

glm::vec4 pale(glm::vec4 colour) {
  return glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.45f), 1.0f);
}
float smooth(float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// White pictures the UI tints: a rounded square (a circle at radius size/2) and a soft blob.
std::shared_ptr<Sprite> sprite(int size, const std::function<float(float, float)>& alphaAt) {
  Picture picture(size, size, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float a = glm::clamp(alphaAt(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f), 0.0f, 1.0f);
      picture.setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
    }
  return std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(picture))));
}
std::shared_ptr<Sprite> roundedSquare(int size, float radius) {
  return sprite(size, [=](float x, float y) {
    const glm::vec2 q = glm::max(glm::abs(glm::vec2(x, y)) - glm::vec2(size * 0.5f - radius), 0.0f);
    return radius + 0.5f - glm::length(q);
  });
}
std::shared_ptr<Sprite> softBlob(int size) {
  return sprite(size, [=](float x, float y) {
    const float r = glm::length(glm::vec2(x, y)) / (size * 0.5f);
    return std::exp(-2.5f * r * r) * (1.0f - smooth(r));
  });
}

Image& widget(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
              glm::vec2 size, glm::vec4 colour, std::shared_ptr<Sprite> picture = nullptr) {
  SceneObject& object = parent.createChild(name);
  RectTransform::of(object).set(anchor, anchor, glm::vec2(0.5f), position, size);
  Image& image = object.addComponent<Image>();
  image.color = colour;
  image.sprite = std::move(picture);
  return image;
}

MeshRenderer& block(SceneObject& parent, glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
  SceneObject& object = parent.createChild("Block");
  object.transform().setLocalPosition(centre);
  object.transform().setLocalScale(size);
  return object.addComponent<MeshRenderer>(Mesh::cube(), std::make_shared<Material>(colour));
}

// The house with its walls done and two of the three roof beams on.
void buildHouse(SceneObject& model) {
  block(model, {0, -0.5f, 0}, {8, 1, 6.2f}, {0.47f, 0.76f, 0.38f, 1});
  block(model, {0, -1.6f, 0}, {7.4f, 1.2f, 5.6f}, {0.58f, 0.42f, 0.30f, 1});
  for (int y = 0; y < 2; ++y)
    for (int x = -2; x <= 2; ++x)
      for (int z = -1; z <= 1; ++z) {
        if (std::abs(x) != 2 && z == 0) continue;
        glm::vec4 colour =
            (x + y + z) % 2 == 0 ? glm::vec4(0.97f, 0.89f, 0.73f, 1) : glm::vec4(0.92f, 0.83f, 0.66f, 1);
        if (z == -1 && x == 0 && y == 0) colour = {0.56f, 0.35f, 0.21f, 1};
        if (y == 1 && ((z == -1 && std::abs(x) == 1) || (x == -2 && z == 0)))
          colour = {0.56f, 0.80f, 0.95f, 1};
        block(model, {x, y + 0.5f, z}, glm::vec3(1), colour);
      }
  for (float x : {-1.5f, 1.5f})
    for (float z : {0.0f, 1.0f}) block(model, {x, 2.5f, z}, kBeam, kRoof);
  block(model, {3.2f, 0.8f, 2.2f}, {0.5f, 1.6f, 0.5f}, {0.50f, 0.33f, 0.22f, 1});
  block(model, {3.2f, 2.1f, 2.2f}, {1.4f, 1.4f, 1.4f}, {0.30f, 0.62f, 0.30f, 1});
}

class Clip final : public Component {
 public:
  Camera* camera = nullptr;
  MeshRenderer* hint = nullptr;
  MeshRenderer* part = nullptr;  // the beam in the hand, then on the house
  Image* slot = nullptr;         // its button; the first child shows the beam
  Image* slotGlow = nullptr;
  Image* ripple = nullptr;
  Image* progress = nullptr;
  Image* veil = nullptr;
  SceneObject* finger = nullptr;
  ParticleBurst* burst = nullptr;
  // Screen points (pixels) the finger goes through, set once the layout is known.
  glm::vec2 rest{0}, button{0}, drop{0}, away{0}, lift{0};

  const MethodTable& methods() const override {
    static const MethodTable table =
        MethodTable::of<Clip>().add("takeColour", &Clip::takeColour).add("setProgress", &Clip::setProgress);
    return table;
  }

  // The calm frame the clip starts and ends on: the part waits in its glowing button.
  void reset() {
    engine().tweens().stop(part->object());
    part->object().setActive(false);
    part->object().layer = kHeldLayer;
    part->material().color = pale(kRoof);
    slot->object().child(0)->setActive(true);
    slot->color.a = 0.95f;
    hint->object().setActive(true);
    slotGlow->object().setActive(true);
    setProgress(0.55f);
    held_ = false;
  }

 protected:
  void start() override {
    // The script, in seconds from the start of the loop.
    steps_ = {
        {0.0f, [this] { reset(); }},
        // The finger presses the glowing button and the part lifts out of it.
        {kPressAt,
         [this] {
           slot->object().child(0)->setActive(false);
           slot->color.a = 0.5f;
           slotGlow->object().setActive(false);
           part->object().setActive(true);
           part->transform().setLocalScale(kBeam * 0.5f);
           engine().tweens().scaleTo(part->object(), kBeam, {.time = 0.3f, .ease = Ease::easeOutBack});
           held_ = true;
         }},
        // It lets go just short of the glow, within a unit: the part flies home.
        {2.55f,
         [this] {
           held_ = false;
           hint->object().setActive(false);
           engine().tweens().moveTo(part->object(), kTarget, {.time = 1.0f, .ease = Ease::easeOutElastic});
         }},
        // First touch of the elastic landing: it takes its colour, a burst, the bar grows.
        {2.63f,
         [this] {
           part->object().layer = 0;
           burst->play();
           engine().tweens().valueTo(object(), 0, 1, {.time = 0.5f, .onupdate = "takeColour"});
           engine().tweens().valueTo(object(), 0.55f, 0.65f, {.time = 0.7f, .onupdate = "setProgress"});
         }},
        // Under the veil, back to the first frame.
        {kVeilAt, [this] { reset(); }},
    };
  }

  void update() override {
    const float t = std::fmod(engine().time(), kSeconds);
    for (; next_ < steps_.size() && steps_[next_].at <= t; ++next_) steps_[next_].act();
    moveFinger(t);
    if (held_) {
      const float depth = camera->worldToScreenPoint(kTarget).z;
      part->transform().setPosition(camera->screenToWorldPoint(glm::vec3(fingerAt_ + lift, depth)));
    }
    const float pulse = 0.5f + 0.5f * std::sin(t * glm::two_pi<float>());
    hint->material().color.a = 0.55f + 0.3f * pulse;
    hint->transform().setLocalScale(kBeam * (1.02f + 0.05f * pulse));
    slotGlow->color.a = 0.5f + 0.5f * pulse;
    slotGlow->transform().setLocalScale(glm::vec3(0.97f + 0.05f * pulse));
    const float wave = (t - kPressAt) / 0.45f;  // a ring spreads from the press
    ripple->object().setActive(wave > 0.0f && wave < 1.0f);
    ripple->transform().setPosition({button, ripple->transform().position().z});
    ripple->transform().setLocalScale(glm::vec3(0.6f + wave));
    ripple->color.a = 0.9f * (1.0f - wave);
    veil->color.a = smooth(1.0f - std::abs(t - kVeilAt) / 0.35f);
  }

 private:
  struct Step {
    float at;
    std::function<void()> act;
  };
  // Where the finger is, how far it presses down and how much of it shows.
  struct Key {
    float at;
    glm::vec2 where;
    float pressed, shown;
  };

  void moveFinger(float t) {
    const Key keys[] = {
        {0.0f, rest, 0, 0},   {0.4f, rest, 0, 0},  {1.0f, button, 0, 1}, {kPressAt, button, 1, 1},
        {1.4f, button, 1, 1}, {2.45f, drop, 1, 1}, {2.55f, drop, 0, 1},  {3.3f, away, 0, 0},
    };
    std::size_t k = 1;
    while (k + 1 < std::size(keys) && t > keys[k].at) ++k;
    const float f = smooth((t - keys[k - 1].at) / (keys[k].at - keys[k - 1].at));
    fingerAt_ = glm::mix(keys[k - 1].where, keys[k].where, f);
    finger->transform().setPosition({fingerAt_, finger->transform().position().z});
    finger->transform().setLocalScale(
        glm::vec3(1.0f - 0.18f * glm::mix(keys[k - 1].pressed, keys[k].pressed, f)));
    finger->getComponent<CanvasGroup>()->alpha = glm::mix(keys[k - 1].shown, keys[k].shown, f);
  }

  // A flash of white that settles on the part's own colour.
  void takeColour(float f) { part->material().color = glm::mix(glm::vec4(1.0f), kRoof, f); }
  void setProgress(float amount) { progress->fillAmount = amount; }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool held_ = false;
  glm::vec2 fingerAt_{0};
};

Camera& buildWorld(Engine& engine, Clip& clip) {
  SceneObject& view = engine.createObject("Main Camera");
  view.tag = "MainCamera";
  view.transform().setPosition({-9.2f, 8.4f, -18.4f});
  view.transform().lookAt({-0.2f, -0.6f, 0});
  Camera& camera = view.addComponent<Camera>();
  camera.fieldOfView = 40.0f;
  camera.cullingMask = ~(1u << kHeldLayer);
  // A sky of two colours, far behind the house.
  SceneObject& sky = view.createChild("Sky");
  sky.transform().setLocalPosition({0, 0, 90});
  sky.transform().setLocalScale({80, 120, 1});
  auto quad = Mesh::quad();
  std::vector<glm::vec4> colours;
  for (glm::vec3 v : quad->vertices())
    colours.push_back(v.y > 0 ? glm::vec4(0.52f, 0.75f, 0.96f, 1) : glm::vec4(0.88f, 0.94f, 0.99f, 1));
  quad->setColors(std::move(colours));
  sky.addComponent<MeshRenderer>(quad, std::make_shared<Material>(glm::vec4(1), false));
  Camera& held = view.createChild("Held view").addComponent<Camera>();
  held.fieldOfView = camera.fieldOfView;
  held.clearFlags = CameraClear::Depth;
  held.cullingMask = 1u << kHeldLayer;
  held.depth = 150.0f;  // over the strip's canvas, under the finger's

  SceneObject& sun = engine.createObject("Sun");
  // Chosen so the parts in the buttons, turned to the camera, are lit about as well as the house.
  sun.transform().setEulerAngles({38, 18, 0});
  Light& light = sun.addComponent<Light>();
  light.intensity = 0.6f;
  light.ambientIntensity = 0.52f;

  SceneObject& model = engine.createObject("House");
  buildHouse(model);
  clip.hint = &block(model, kTarget, kBeam, kGlow);
  clip.hint->sharedMaterial->lit = false;
  clip.hint->sharedMaterial->color = {1.0f, 0.97f, 0.72f, 0.7f};
  clip.part = &block(model, kTarget, kBeam, pale(kRoof));
  ParticleBurst& burst = model.createChild("Burst").addComponent<ParticleBurst>();
  burst.transform().setLocalPosition(kTarget);
  burst.transform().setLocalScale(kBeam);
  burst.shape = Mesh::cube();
  burst.startColor = {1.0f, 0.93f, 0.55f, 1};
  burst.startSize = 0.22f;
  burst.startSpeed = 3.5f;
  burst.count = 48;
  clip.burst = &burst;
  return camera;
}

void buildUi(Engine& engine, Clip& clip, const Camera& camera) {
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<Canvas>();
  widget(canvas, "Track", {0.5f, 1}, {0, -130}, {780, 56}, {1, 1, 1, 0.7f});
  clip.progress = &widget(canvas, "Progress", {0.5f, 1}, {0, -130}, {760, 36}, {0.33f, 0.76f, 0.42f, 1});
  clip.progress->type = Image::Type::Filled;
  clip.progress->fillMethod = Image::FillMethod::Horizontal;
  clip.progress->fillOrigin = Image::FillOrigin::Left;

  Image& strip = widget(canvas, "Strip", {0.5f, 0}, {0, 190}, {1200, 380}, {1, 1, 1, 0.6f});
  const auto rounded = roundedSquare(128, 30);
  clip.slotGlow =
      &widget(strip.object(), "Glow", {0.5f, 0.5f}, {0, 0}, {320, 320}, kGlow, roundedSquare(128, 36));
  // The parts of the group, the next one in the middle: chimney, front left beam, front right beam.
  const struct {
    float x;
    glm::vec3 size;
    glm::vec4 colour;
  } slots[] = {{-330, {0.8f, 1.6f, 0.8f}, {0.62f, 0.62f, 0.66f, 1}}, {0, kBeam, kRoof}, {330, kBeam, kRoof}};
  for (const auto& slot : slots) {
    Image& button =
        widget(strip.object(), "Button", {0.5f, 0.5f}, {slot.x, 0}, {280, 280}, {1, 1, 1, 0.95f}, rounded);
    const float fit = 230.0f / std::max({slot.size.x, slot.size.y, slot.size.z});
    MeshRenderer& shown = block(button.object(), {0, 0, -200}, slot.size * fit, pale(slot.colour));
    // Turned as the camera sees the house, so the button shows the part as it will look there.
    shown.transform().setLocalRotation(glm::inverse(camera.transform().rotation()));
    if (slot.x == 0) clip.slot = &button;
  }

  SceneObject& top = engine.createObject("Finger canvas");
  top.addComponent<Canvas>().sortingOrder = 100;
  clip.veil = &widget(top, "Veil", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0.92f, 0.96f, 1.0f, 0});
  RectTransform::of(clip.veil->object()).setAnchors({0, 0}, {1, 1});
  // A thin ring, 5 pixels either side of radius 56.
  clip.ripple =
      &widget(top, "Ripple", {0.5f, 0.5f}, {0, 0}, {200, 200}, kGlow, sprite(128, [](float x, float y) {
                return 1.0f - std::abs(glm::length(glm::vec2(x, y)) - 56.0f) / 5.0f;
              }));
  SceneObject& finger = top.createChild("Finger");
  RectTransform::of(finger).setSize({150, 150});
  finger.addComponent<CanvasGroup>();
  widget(finger, "Shadow", {0.5f, 0.5f}, {12, -22}, {240, 240}, {0.05f, 0.10f, 0.20f, 0.6f}, softBlob(128));
  widget(finger, "Rim", {0.5f, 0.5f}, {0, 0}, {146, 146}, {0.75f, 0.80f, 0.88f, 1}, roundedSquare(128, 64));
  widget(finger, "Tip", {0.5f, 0.5f}, {0, 0}, {136, 136}, {1, 1, 1, 1}, roundedSquare(128, 64));
  clip.finger = &finger;

  Canvas::layoutAll(engine);
  const Rect b = RectTransform::of(clip.slot->object()).screenRect();
  const float unit = canvas.getComponent<Canvas>()->scaleFactor();
  clip.button = {b.x + b.width * 0.5f, b.y + b.height * 0.5f};
  clip.lift = {0, 120 * unit};
  // Let go a little below and left of the glow: within a unit, so the part snaps home.
  clip.drop = glm::vec2(camera.worldToScreenPoint(kTarget + glm::vec3(-0.5f, -0.7f, 0))) - clip.lift;
  clip.rest = clip.button + glm::vec2(260, -140) * unit;
  clip.away = clip.drop + glm::vec2(300, -260) * unit;
}

// ffmpeg from the system, run without a shell so no path needs quoting.
Status encode(const std::filesystem::path& frames, const std::filesystem::path& out) {
  const std::string pattern = (frames / "%04d.png").string();
  const std::string target = out.string();
  std::vector<std::string> args = {
      "ffmpeg", "-y",    "-loglevel", "error",      "-framerate", std::to_string(kFps),
      "-i",     pattern, "-c:v",      "libvpx-vp9", "-b:v",       "0",
      "-crf",   "40",    "-pix_fmt",  "yuv420p",    "-an",        target};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) != 0)
    return failure("cannot run ffmpeg");
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return failure("ffmpeg could not encode " + target);
  return success();
}

// Half the reference screen: the size the tutorial panel shows the clip at.
Status record(const std::filesystem::path& out) {
  auto headless = HeadlessRenderer::open(540, 960);
  if (!headless) return failure(headless.error());
  Engine engine;
  engine.setFixedStep(1.0 / kFps);
  Random::seed(11);  // the same burst every time
  Clip& clip = engine.createObject("Clip").addComponent<Clip>();
  clip.camera = &buildWorld(engine, clip);
  buildUi(engine, clip, *clip.camera);
  clip.reset();

  std::error_code ec;
  const auto frames =
      std::filesystem::temp_directory_path() / ("bloc-tutorial-clip-" + std::to_string(getpid()));
  std::filesystem::create_directories(frames, ec);
  if (ec) return failure("cannot make " + frames.string() + ": " + ec.message());
  Status done = success();
  const int count = static_cast<int>(std::lround(kSeconds * kFps));
  for (int i = 0; i < count && done; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    done = (*headless)->renderFramesToPng(engine, 1, frames / name);
  }
  if (done) {
    std::filesystem::create_directories(out.parent_path(), ec);
    done = encode(frames, out);
  }
  std::filesystem::remove_all(frames, ec);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Records the tutorial clip of the first placement"};
  std::string out = BLOC_TUTORIAL_CLIP;
  cli.add_option("--out", out, "WebM file to write");
  CLI11_PARSE(cli, argc, argv);
  if (Status recorded = record(out); !recorded) {
    Log::error(recorded.error());
    return 1;
  }
  Log::info("Tutorial clip written to " + out);
  return 0;
}
