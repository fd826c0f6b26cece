#pragma once
// The engine core: owns the live scene tree, registered scenes, the clock, routines, deferred
// calls and tweens, and runs the frame.
//
// One frame: input -> calls posted from other threads -> overlay -> start of new components ->
// update -> routines and deferred calls -> tweens -> lateUpdate -> render -> end-of-frame
// routines -> destruction queue -> scene change.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/tween.h"

namespace bloc {

// An asynchronous scene load: done on a later frame, once the new scene is built.
class SceneLoad {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class Engine;
  std::string name_;
  float progress_ = 0.0f;
  bool done_ = false;
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;
  using Stage = std::function<void()>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; there is one at a time.
  static Engine& current();
  static bool exists();

  // Objects.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  // A template owned by the current scene and destroyed with it.
  SceneObject& createTemplate(std::string name);
  // Copies `original` (a template or a live object) with its subtree and components.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr,
                           bool keepWorldPose = false);
  // The first live, active object with this name, searching roots in order, depth first.
  SceneObject* find(std::string_view name) const;
  std::vector<SceneObject*> roots() const;
  // Keeps a root object (with its subtree) alive across scene loads.
  void keepAcrossScenes(SceneObject& object);
  // Destroyed at the end of this frame, after drawing.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Destroyed at once; safe during the update walk.
  void destroyNow(SceneObject& object);
  void destroyNow(Component& component);

  // Scenes. A load switches at the end of the frame; an unknown name is refused and logged.
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  bool loadScene(std::string_view name);
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  // Switches right away; for start-up and tests, never during a frame.
  bool openScene(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  // The last scene any load asked for, refused or not.
  const std::string& lastRequestedScene() const { return lastRequested_; }

  // Frames.
  void frame(double deltaSeconds);
  // Runs fixed-step frames until `seconds` of game time have passed.
  void advance(double seconds);
  void setFixedStep(double seconds) { fixedStep_ = seconds; }
  double fixedStep() const { return fixedStep_; }
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float time() const { return static_cast<float>(time_); }
  double preciseTime() const { return time_; }
  int64_t frameCount() const { return frameCount_; }
  bool inFrame() const { return inFrame_; }

  // The platform plugs its input and drawing into the frame.
  void setInputStage(Stage stage) { inputStage_ = std::move(stage); }
  void setRenderStage(Stage stage) { renderStage_ = std::move(stage); }
  // Runs after the posted calls, before any component: something shown over every scene (a
  // full-screen ad) takes the frame's input here and moves on the frame's clock.
  void setOverlayStage(Stage stage) { overlayStage_ = std::move(stage); }

  // Calls posted from any thread run at the second step of the next frame.
  MainThreadQueue& mainThread() { return *mainThread_; }
  // A handle for other threads; posting through it after the engine ended does nothing.
  std::weak_ptr<MainThreadQueue> mainThreadQueue() const { return mainThread_; }

  // App lifecycle, passed to every live component.
  void applicationPaused(bool paused);
  void applicationQuitting();
  // Game code asks to end the app; the app's loop stops once the current frame is done.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Calls the method on the components of the live object found by name.
  bool sendMessage(std::string_view objectName, std::string_view method, const std::any& arg = {});

  // While a scope is open, components added to live objects wait to wake until it closes, so
  // that code building objects can set their fields first. Scenes and copies build in one.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }
    ~BuildScope() { engine_.endBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Engine& engine_;
  };

  Scheduler& scheduler() { return scheduler_; }
  Tweens& tweens() { return tweens_; }

 private:
  friend class SceneObject;
  friend class Component;

  void endBuild();
  void registerLive(Component& component);
  void wake(Component& component);
  // Runs one step of a component; an exception it throws is logged, never let through.
  void runStep(Component& component, void (Component::*step)(), const char* stepName);
  void runStarts();
  void forEachLive(const std::function<void(Component&)>& step);
  void tearDown(SceneObject& object);
  void tearDown(Component& component);
  void flushDestroyQueue();
  void switchScene(const std::string& name);
  void compactLive();

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::vector<std::unique_ptr<SceneObject>> sceneTemplates_;
  // Destroyed things are freed at a safe point, so a component may destroy itself in a step.
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  std::size_t liveHoles_ = 0;
  std::vector<Component*> live_;  // creation order; slots of destroyed components are null
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> pendingWake_;
  int buildDepth_ = 0;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;

  std::unordered_map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::string lastRequested_;
  std::string pendingScene_;
  std::shared_ptr<SceneLoad> pendingAsync_;
  std::shared_ptr<SceneLoad> loadingAsync_;

  double fixedStep_ = 1.0 / 60.0;
  double deltaTime_ = 0.0;
  double time_ = 0.0;
  int64_t frameCount_ = 0;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  Stage inputStage_;
  Stage renderStage_;
  Stage overlayStage_;
  std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();

  Scheduler scheduler_{*this};
  Tweens tweens_;
};

// Frame time for game code, like a clock on the wall of the current engine.
struct Time {
  static float deltaTime() { return Engine::current().deltaTime(); }
  static float time() { return Engine::current().time(); }
  static int64_t frameCount() { return Engine::current().frameCount(); }
};

}  // namespace bloc
