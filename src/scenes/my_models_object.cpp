// The process's object that takes files dropped onto the window.

#include "catalogue/model_drops.h"
#include "platform/core/engine.h"
#include "scenes/scenes.h"

namespace bloc {

SceneObject& createMyModelsObject(Engine& engine) {
  if (SceneObject* made = engine.find("MyModels")) return *made;
  SceneObject& object = engine.createObject("MyModels");
  object.addComponent<ModelDrops>();
  engine.keepAcrossScenes(object);
  return object;
}

}  // namespace bloc
