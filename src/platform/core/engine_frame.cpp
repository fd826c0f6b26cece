// The frame loop and scene changes of the engine.

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bloc {

void Engine::frame(double deltaSeconds) {
  inFrame_ = true;
  deltaTime_ = deltaSeconds;
  time_ += deltaSeconds;
  ++frameCount_;

  // 1. Input of this frame.
  if (inputStage_) inputStage_();
  // 2. What other threads posted since the last frame.
  mainThread_->runPending();
  // 3. An overlay over every scene, which may take this frame's input for itself.
  if (overlayStage_) overlayStage_();
  // 4. Components that became live since the last frame start.
  runStarts();
  // 5. Per-frame behaviour.
  forEachLive([this](Component& c) { runStep(c, &Component::update, "update"); });
  // 6. Routines whose wait is over, and deferred calls that are due.
  scheduler_.resumeDue();
  // 7. Tweens.
  tweens_.advance(static_cast<float>(deltaSeconds));
  // 8. Late behaviour, after everything has moved (cameras follow here).
  forEachLive([this](Component& c) { runStep(c, &Component::lateUpdate, "lateUpdate"); });
  // 9. Drawing.
  if (renderStage_) renderStage_();
  // 10. Routines that read the finished frame.
  scheduler_.resumeEndOfFrame();
  // 11. Destruction, then a requested scene change.
  flushDestroyQueue();
  if (loadingAsync_) {
    auto load = std::move(loadingAsync_);
    switchScene(load->name_);
    load->done_ = true;
  }
  if (pendingAsync_) {
    // Asynchronous loads finish on the frame after the request's frame.
    loadingAsync_ = std::move(pendingAsync_);
    loadingAsync_->progress_ = 0.5f;
  }
  if (!pendingScene_.empty()) switchScene(std::exchange(pendingScene_, {}));

  deadObjects_.clear();
  deadComponents_.clear();
  compactLive();
  inFrame_ = false;
}

void Engine::advance(double seconds) {
  long long frames = std::llround(seconds / fixedStep_);
  if (frames == 0 && seconds > 0) frames = 1;
  for (long long i = 0; i < frames; ++i) frame(fixedStep_);
}

void Engine::runStarts() {
  // A start may add components; they start on the next frame.
  std::vector<Ref<Component>> waiting = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& ref : waiting) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      pendingStart_.push_back(ref);
      continue;
    }
    c->started_ = true;
    runStep(*c, &Component::start, "start");
  }
}

void Engine::registerScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const { return scenes_.contains(std::string(name)); }

bool Engine::loadScene(std::string_view name) {
  lastRequested_ = name;
  if (!hasScene(name)) {
    Log::error("Scene \"" + std::string(name) + "\" is not part of this build; it was not loaded");
    return false;
  }
  pendingScene_ = name;
  return true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
  lastRequested_ = name;
  if (!hasScene(name)) {
    Log::error("Scene \"" + std::string(name) + "\" is not part of this build; it was not loaded");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  pendingAsync_ = load;
  return load;
}

bool Engine::openScene(std::string_view name) {
  lastRequested_ = name;
  if (!hasScene(name)) {
    Log::error("Scene \"" + std::string(name) + "\" is not part of this build; it was not opened");
    return false;
  }
  if (inFrame_) {
    Log::error("A scene cannot be opened in the middle of a frame; use loadScene");
    return false;
  }
  switchScene(std::string(name));
  deadObjects_.clear();
  deadComponents_.clear();
  compactLive();
  return true;
}

void Engine::switchScene(const std::string& name) {
  for (SceneObject* root : roots()) {
    if (!root->keptAcrossScenes_) destroyNow(*root);
  }
  sceneTemplates_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  sceneName_ = name;
  // The builder is looked up again: a scene may re-register scenes while it runs.
  SceneBuilder builder = scenes_.at(name);
  BuildScope batch(*this);
  try {
    builder(*this);
  } catch (const std::exception& e) {
    Log::error("Building scene \"" + name + "\" failed: " + e.what());
  }
}

}  // namespace bloc
