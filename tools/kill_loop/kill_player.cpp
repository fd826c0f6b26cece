// The kill loop's two halves. `play` opens the real play scene headless on a preference store
// on disk and places part after part, model after model, printing "saved <model> <g,k>" once a
// placement's save has returned; it is meant to be killed at any moment. `check` then looks at
// what a kill left behind and prints one line of figures.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>

#include "level/global_values.h"
#include "level/level_installation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/io/app_info.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"
#include "platform/io/preference_store.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "play/game_manager.h"
#include "play/shapes.h"
#include "scenes/scenes.h"
#include "store_check.h"

namespace bloc::kill_loop {
namespace {

namespace fs = std::filesystem;

glm::vec2 centreOf(SceneObject& widget) {
  const Rect r = RectTransform::of(widget).screenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

class Player {
 public:
  explicit Player(Engine& engine) : engine_(engine) {}

  // Plays model m from where the store says until it is finished; false if it cannot be played.
  bool playModel(int32_t m) {
    GlobalValues::currentCategory = 0;
    GlobalValues::currentModel = m;
    if (!engine_.openScene("Main")) return false;
    engine_.frame(engine_.fixedStep());
    SceneObject* view = engine_.find("Main Camera");
    game_ = view ? view->getComponent<GameManager>() : nullptr;
    camera_ = view ? view->getComponent<Camera>() : nullptr;
    if (!game_ || !camera_ || !game_->isPlayable()) return false;
    engine_.advance(0.5);
    for (int misses = 0; game_->numberofPartCompletedInDiagram < game_->totalPartInDiagram;) {
      const int32_t before = game_->numberofPartCompletedInDiagram;
      placeNextPart();
      if (game_->numberofPartCompletedInDiagram == before) {
        // A group change is under way: its next hint comes after a pause.
        engine_.advance(0.5);
        if (++misses > 20) return false;
        continue;
      }
      misses = 0;
      std::printf("saved %d %s\n", m, Prefs::getString("S0-" + std::to_string(m)).c_str());
      std::fflush(stdout);
    }
    return true;
  }

 private:
  void finger(InputEvent event) {
    Input::handleEvent(event);
    engine_.frame(engine_.fixedStep());
  }

  void placeNextPart() {
    const int32_t index =
        game_->numberofPartCompletedInRequiredGroup - game_->alreadyCompletedInRequiredGroup;
    SceneObject* button =
        game_->buttonList ? game_->buttonList->child(static_cast<std::size_t>(index)) : nullptr;
    if (!button || !game_->hint) return;
    const glm::vec2 from = centreOf(*button);
    const glm::vec2 to(camera_->worldToScreenPoint(game_->hint->transform().position()));
    finger(InputEvent::fingerDown(7, from));
    for (const float up : {12.0f, 30.0f, 60.0f}) finger(InputEvent::fingerMove(7, from + glm::vec2(0, up)));
    const glm::vec2 lifted = from + glm::vec2(0, 60);
    for (int i = 1; i <= 4; ++i) finger(InputEvent::fingerMove(7, lifted + (to - lifted) * (i / 4.0f)));
    finger(InputEvent::fingerUp(7, to));
    engine_.advance(0.4);
  }

  Engine& engine_;
  GameManager* game_ = nullptr;
  Camera* camera_ = nullptr;
};

void configure(const fs::path& dataDir) {
  Log::setEcho(false);
  DataFolders::configure(dataDir);
  registerShapeResources();
}

int play(const fs::path& dataDir) {
  configure(dataDir);
  // As the game starts: leftovers of interrupted writes go, then the store opens.
  removeStaleTemporaries(dataDir);
  Prefs::use(PreferenceStore::open(dataDir / "prefs.db"));
  if (Prefs::getInt("IsUserLearning") != 1) (void)Prefs::setInt("IsUserLearning", 1);
  if (!LevelInstallation::run(AppInfo::version())) {
    std::fprintf(stderr, "the level files could not be installed\n");
    return 2;
  }
  Engine engine;
  Input::reset();
  Input::setScreenSize(1080, 1920);
  engine.setInputStage([] { Input::beginFrame(); });
  registerScenes(engine);
  Player player(engine);
  for (int32_t m = 0; m < GlobalValues::totalModels[0]; ++m) {
    if (Prefs::getFloat("P0-" + std::to_string(m)) == 100.0f) continue;
    if (!player.playModel(m)) {
      std::fprintf(stderr, "model %d cannot be played\n", m);
      return 3;
    }
  }
  std::printf("finished every model\n");
  return 0;
}

int check(const fs::path& dataDir, int32_t model, const std::string& state) {
  configure(dataDir);
  std::optional<Saved> last;
  if (model >= 0) last = Saved{model, state};
  const Verdict v = checkStore(dataDir, last);
  std::printf("lost=%d damaged=%d cannot_save=%d wrong_resume=%d percent_behind=%d temporaries=%d left=%d\n",
              v.lostParts, v.damaged, v.cannotSave, v.wrongResumes, v.percentBehind, v.temporaries,
              v.temporariesLeft);
  return 0;
}

}  // namespace
}  // namespace bloc::kill_loop

int main(int argc, char** argv) {
  CLI::App cli{"The kill -9 loop's player and checker (see tools/kill_loop.sh)"};
  cli.require_subcommand(1);
  std::filesystem::path dataDir;
  int32_t model = -1;
  std::string state;
  CLI::App* play = cli.add_subcommand("play", "Place parts until killed, printing each save");
  play->add_option("--data-dir", dataDir)->required();
  CLI::App* check = cli.add_subcommand("check", "Check the store a kill left behind");
  check->add_option("--data-dir", dataDir)->required();
  check->add_option("--model", model, "Model of the last save the player printed");
  check->add_option("--state", state, "Its state, g,k");
  CLI11_PARSE(cli, argc, argv);
  if (play->parsed()) return bloc::kill_loop::play(dataDir);
  return bloc::kill_loop::check(dataDir, model, state);
}
