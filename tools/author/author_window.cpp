/*
 * Reads the input into a model, opens the app loop on an engine, and fills that engine with the
 * model's scene, the editor rig, an orbiting viewer and a button panel. From then on the loop
 * drives everything: the panel's update turns clicks into editor calls, and the log listener feeds
 * messages back into the panel. A failure at any stage is printed to stderr and ends the run with
 * 1. The listener refers to a panel that lives in the engine, so it is set after the panel exists
 * and cleared as soon as the loop returns.
 */
#include "author_window.h"

#include <deque>
#include <iostream>
#include <string>

#include "authoring/author_view.h"
#include "authoring/authoring_scene.h"
#include "authoring/editor.h"
#include "authoring/editor_rig.h"
#include "camera/camera_rotate.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/debug_ui.h"
#include "platform/window/app_loop.h"

namespace bloc {
namespace {

// The controls: one button per operation of the tool, and the newest lines of its log.
class AuthorPanel : public Component {
 public:
  DebugUi* ui = nullptr;
  Ref<Editor> editor;
  Ref<AuthorView> looks;
  std::deque<std::string> lines;

  // Called from the log listener. Errors are marked with "! " and other entries indented to match;
  // beyond kShownLines the oldest line goes.
  void note(const LogEntry& entry) {
    lines.push_back((entry.level == LogLevel::Error ? "! " : "  ") + entry.text);
    while (lines.size() > kShownLines) lines.pop_front();
  }

 protected:
  void update() override {
    // The component exists before runAuthorWindow fills in these fields, so it has to cope with
    // finding them empty.
    if (!ui || !editor) return;
    // Below the model's "Shake" button.
    if (ui->beginWindow("Bloc Author", {10, 70})) {
      // An exploded or shaken model must not go into a level: each command finds it put back.
      const bool setUp = ui->button("setUp");
      // All three buttons are drawn before any command acts, so a click on one never leaves
      // another out of the frame, and the model is put back once, ahead of the command.
      const bool resetGroup = ui->button("ResetGroup");
      const bool removeOverlap = ui->button("removeOverlap");
      if ((setUp || resetGroup || removeOverlap) && looks) looks->assembleForEditing();
      if (setUp) reportFailure(editor->setUp());
      if (resetGroup) editor->ResetGroup();
      if (removeOverlap) editor->removeOverlap();
      for (const std::string& line : lines) ui->text(line);
    }
    // Called whether or not beginWindow returned true, so that begin and end stay paired.
    ui->endWindow();
  }

 private:
  static constexpr std::size_t kShownLines = 14;
  // A failed export becomes a log error, which the listener shows in this same panel; the window
  // goes on running.
  static void reportFailure(const Status& status) {
    if (!status) Log::error("Export stopped: " + status.error());
  }
};

}  // namespace

int runAuthorWindow(const std::filesystem::path& input, const ExportOptions& options, bool headless,
                    int frames, const std::optional<std::filesystem::path>& screenshot) {
  Result<AuthoringInput> read = readAuthoringInput(input, options);
  if (!read) {
    std::cerr << "bloc-author: " << read.error() << "\n";
    return 1;
  }
  if (read->fit) std::cout << "fitted to play: " << describeFit(*read->fit) << "\n";
  // A reference into `read`, which must therefore stay alive while the model is in use.
  const AuthoringModel& model = read->model;
  // Declared before the app, so it is destroyed after it.
  Engine engine;
  AppLoopOptions loop;
  loop.display.title = "Bloc Author: " + input.filename().string();
  loop.display.headless = headless;
  loop.frames = frames;
  loop.screenshot = screenshot;
  loop.debugUi = true;
  auto app = AppLoop::open(engine, loop);
  if (!app) {
    std::cerr << "bloc-author: " << app.error() << "\n";
    return 1;
  }

  Result<AuthoringObjects> scene = buildAuthoringScene(model, engine, options.meshes);
  if (!scene) {
    std::cerr << "bloc-author: " << scene.error() << "\n";
    return 1;
  }
  Result<EditorRig> rig = buildEditorRig(engine, *scene->holder, options.meshes, options.outputFolder);
  if (!rig) {
    std::cerr << "bloc-author: " << rig.error() << "\n";
    return 1;
  }

  // The rig's main camera stays at the play view, which the frame markers are measured from;
  // the author looks through a second camera that orbits the model.
  SceneObject& viewer = engine.createObject("Viewer");
  Camera& view = viewer.addComponent<Camera>();
  view.depth = 1;
  view.backgroundColor = {0.80f, 0.86f, 0.92f, 1.0f};
  CameraRotate& orbit = viewer.addComponent<CameraRotate>();
  orbit.targetObject = *scene->root;
  // The orbit starts 10 units farther out than the root's distance from the origin: a root 30 away
  // gives an average of 40 and a limit of 120.
  orbit.averageDistance = glm::length(scene->root->transform().position()) + 10.0f;
  orbit.maxDistance = orbit.averageDistance * 3.0f;
  // A light already in the scene is kept; one is added only when there is none.
  if (!Light::main()) engine.createObject("Sun").addComponent<Light>();

  AuthorPanel& panel = engine.createObject("Author Panel").addComponent<AuthorPanel>();
  panel.ui = (*app)->debugUi();
  panel.editor = *rig->editor;
  panel.looks = addAuthorView(engine, *scene->holder, *scene->root, *rig->camera->getComponent<Camera>());
  Log::setListener([&panel](const LogEntry& entry) { panel.note(entry); });

  const Status ran = (*app)->run();
  // Cleared before the result is looked at, so both the failing and the normal return leave no
  // listener holding a panel that dies with the engine.
  Log::setListener({});
  if (!ran) {
    std::cerr << "bloc-author: " << ran.error() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace bloc
