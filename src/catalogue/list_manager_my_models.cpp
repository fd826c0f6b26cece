// Removing one of the player's own models, after asking: its entry and progress keys go in one
// preference transaction, then its level, its pictures and its .vox file.

#include <charconv>
#include <utility>

#include "catalogue/list_manager.h"
#include "catalogue/my_models.h"
#include "catalogue/simple_demo.h"
#include "catalogue/text_lines.h"
#include "frontend/music_manager.h"
#include "frontend/small_components.h"
#include "level/global_values.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace bloc {
namespace {

// Characters of the remove panel's widest line, "Its progress and its file".
constexpr std::size_t kRemoveLineLength = 25;

void clickSound() {
  if (MusicManager::controller) MusicManager::controller->click();
}

}  // namespace

void ListManager::askToRemove() {
  clickSound();
  EventSystem* events = EventSystem::current();
  SceneObject* pressed = events ? events->currentSelectedGameObject() : nullptr;
  SceneObject* tile = pressed ? pressed->parent() : nullptr;
  if (!tile || GlobalValues::isCategoryScene || GlobalValues::currentCategory != MyModels::kCategory) return;
  int32_t entry = -1;
  std::from_chars(tile->name().data(), tile->name().data() + tile->name().size(), entry);
  const int32_t model = MyModels::modelNumber(MyModels::kCategory, entry);
  const std::optional<MyModels::Entry> found = MyModels::find(model);
  if (!found) return;
  removing_ = model;
  if (removeMessage) {
    // The name is the player's file name: it gets two lines of the panel at most.
    removeMessage->text = breakLines("Remove \"" + found->name + "\"?", kRemoveLineLength, 2) +
                          "\nIts progress and its file\nin My Models go too.";
  }
  openPanel(removePanel.get());
}

void ListManager::removeModel() {
  clickSound();
  closepanel(removePanel.get());
  const std::optional<int32_t> model = std::exchange(removing_, std::nullopt);
  if (!model) return;
  if (Status removed = MyModels::remove(*model); !removed) {
    Log::error("My Models: model " + std::to_string(*model) + " is not removed: " + removed.error());
    if (Toast::current) Toast::current->Show("The model could not be removed.", kToastSeconds);
    return;
  }
  auto& lists = GlobalValues::listofList;
  const auto category = static_cast<std::size_t>(MyModels::kCategory);
  if (category < lists.size() && static_cast<std::size_t>(*model) < lists[category].size()) {
    lists[category][static_cast<std::size_t>(*model)] = nullptr;
  }
  if (simpleDemo) simpleDemo->loadData();
}

void ListManager::keepModel() {
  clickSound();
  removing_.reset();
  closepanel(removePanel.get());
}

}  // namespace bloc
