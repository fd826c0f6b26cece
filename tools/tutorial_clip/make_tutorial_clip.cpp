// Records the tutorial clip from the real play scene: shipped model 0 opened from a scratch data
// folder, played on the engine's fixed clock by an injected finger that takes the first two
// parts from the strip onto their hints, rendered headless frame by frame and encoded with
// ffmpeg. The game draws no finger, so a marker over everything shows where it is.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "finger_marker.h"
#include "finger_script.h"
#include "level/global_values.h"
#include "level/level_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/render/headless.h"
#include "platform/ui/rect_transform.h"
#include "play/game_manager.h"
#include "play/shapes.h"
#include "scenes/scenes.h"

extern char** environ;

namespace {

using namespace bloc;
namespace fs = std::filesystem;

// Half the reference screen: the size the tutorial panel shows the clip at.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kFps = 30;
constexpr int kParts = 2;
constexpr float kSeconds = 7.0f;
constexpr float kVeilSeconds = 0.35f;  // the fades that join the end to the start
// Enough for the strip to tell a lift from a sideways scroll (40 pixels, mostly up).
constexpr float kLiftPixels = 80.0f;

// The middle of the next part's card in the strip: where a player puts a finger.
glm::vec2 nextCard(const GameManager& game) {
  const SceneObject* button =
      game.buttonList->findChild(std::to_string(game.numberofPartCompletedInRequiredGroup));
  SceneObject* card = button ? button->findChild("Card") : nullptr;
  if (!card) {
    Log::error("The strip shows no card for the next part");
    return {kWidth * 0.5f, kHeight * 0.1f};
  }
  const Rect r = RectTransform::of(*card).screenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

glm::vec2 hintOnScreen(const GameManager& game, const Camera& camera) {
  if (!game.hint) {
    Log::error("The model shows no hint");
    return {kWidth * 0.5f, kHeight * 0.5f};
  }
  return glm::vec2(camera.worldToScreenPoint(game.hint->transform().position()));
}

// One part from the strip to its hint, the finger on the card at `start`: press, lift it out
// of the strip, carry it over and let go on the hint.
void placeNext(std::vector<FingerKey>& keys, float start, const GameManager& game, const Camera& camera) {
  const auto card = [&game] { return nextCard(game); };
  const auto lifted = [&game] { return nextCard(game) + glm::vec2(0.0f, kLiftPixels); };
  const auto hint = [&game, &camera] { return hintOnScreen(game, camera); };
  keys.push_back({start, card, false, 1.0f});
  keys.push_back({start + 0.15f, card, true, 1.0f});
  keys.push_back({start + 0.45f, lifted, true, 1.0f});
  keys.push_back({start + 1.35f, hint, true, 1.0f});
  keys.push_back({start + 1.5f, hint, false, 1.0f});
}

// The whole gesture: in from the side, the first part, a pause while it lands and the next
// hint grows in, the second part, and away.
std::vector<FingerKey> gesture(const GameManager& game, const Camera& camera) {
  const auto rest = [&game] { return nextCard(game) + glm::vec2(170.0f, 190.0f); };
  const auto beside = [&game, &camera] { return hintOnScreen(game, camera) + glm::vec2(60.0f, 45.0f); };
  std::vector<FingerKey> keys{{0.0f, rest, false, 0.0f}, {0.45f, rest, false, 0.0f}};
  placeNext(keys, 1.05f, game, camera);
  // Longer than the landing flight, so the strip already offers the next part.
  keys.push_back({3.0f, beside, false, 1.0f});
  placeNext(keys, 3.7f, game, camera);
  keys.push_back({5.8f, beside, false, 0.0f});
  return keys;
}

// The app's start-up, pointed at a scratch data folder holding model 0's level.
Status startServices(const fs::path& assets, const fs::path& data) {
  const fs::path level = levelPath(0, 0);
  std::error_code ec;
  fs::create_directories((data / level).parent_path(), ec);
  if (!ec) fs::copy_file(assets / "shipped" / level, data / level, fs::copy_options::overwrite_existing, ec);
  if (ec) return failure("cannot put model 0 into " + data.string() + ": " + ec.message());

  DataFolders::configure(data);
  Prefs::use(PreferenceStore::openInMemory());
  // A player who has seen the tutorial: the panel would open over the clip otherwise.
  if (Status learnt = Prefs::setInt("IsUserLearning", 1); !learnt) return learnt;
  registerShapeResources();
  GlobalValues::currentCategory = 0;
  GlobalValues::currentModel = 0;
  Input::reset();
  Input::setScreenSize(kWidth, kHeight);
  return success();
}

// ffmpeg from the system, run without a shell so no path needs quoting.
Status encode(const fs::path& frames, const fs::path& out) {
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

Status play(const fs::path& assets, const fs::path& scratch) {
  if (Status started = startServices(assets, scratch / "data"); !started) return started;
  auto headless = HeadlessRenderer::open(kWidth, kHeight);
  if (!headless) return failure(headless.error());
  Engine engine;
  engine.setFixedStep(1.0 / kFps);
  engine.setInputStage([] { Input::beginFrame(); });
  Random::seed(11);  // the same bursts every time
  registerScenes(engine);
  if (!engine.openScene("Main")) return failure("the play scene did not open");
  (*headless)->attach(engine);
  engine.advance(0.6);  // the first hint has grown in
  SceneObject* view = engine.find("Main Camera");
  GameManager* game = view ? view->getComponent<GameManager>() : nullptr;
  const Camera* camera = view ? view->getComponent<Camera>() : nullptr;
  if (!game || !camera || !game->isPlayable() || !game->hint)
    return failure("model 0 did not come up ready to play");

  FingerMarker marker(engine);
  FingerScript finger(gesture(*game, *camera));
  const fs::path frames = scratch / "frames";
  std::error_code ec;
  fs::create_directories(frames, ec);
  if (ec) return failure("cannot make " + frames.string() + ": " + ec.message());
  const int count = static_cast<int>(std::lround(kSeconds * kFps));
  for (int i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kFps;
    marker.show(finger.advance(t));
    if (const auto& press = finger.lastPress()) marker.ripple(press->where, t - press->at);
    marker.veil(std::max(1.0f - t / kVeilSeconds, (t - (kSeconds - kVeilSeconds)) / kVeilSeconds));
    char name[16];
    std::snprintf(name, sizeof name, "%04d.png", i);
    if (Status drawn = (*headless)->renderFramesToPng(engine, 1, frames / name); !drawn) return drawn;
  }
  if (game->numberofPartCompletedInDiagram != kParts)
    return failure("the finger placed " + std::to_string(game->numberofPartCompletedInDiagram) + " of " +
                   std::to_string(kParts) + " parts; the game did not take the gesture");
  return success();
}

Status record(const fs::path& assets, const fs::path& out) {
  const fs::path scratch = fs::temp_directory_path() / ("bloc-tutorial-clip-" + std::to_string(getpid()));
  Status done = play(assets, scratch);
  if (done) {
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    done = encode(scratch / "frames", out);
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  return done;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Records the tutorial clip from the play scene"};
  std::string out = BLOC_TUTORIAL_CLIP;
  cli.add_option("--out", out, "WebM file to write");
  CLI11_PARSE(cli, argc, argv);
  if (Status recorded = record(BLOC_ASSETS_DIR, out); !recorded) {
    Log::error(recorded.error());
    return 1;
  }
  Log::info("Tutorial clip written to " + out);
  return 0;
}
