#pragma once
// The catalogue's side of "My Models": it looks in the folder when the scene starts, asks for
// the files no entry names to be imported, shows the import's progress, and adds each imported
// model: its picture drawn by the game, its level, its picture and its .vox file written whole,
// and the entry last, so a model is either all there or not at all. A refused file gets a toast
// naming it and the reason, once per process.
//
// It also shows the category's empty view (where to put models) while "My Models" has none.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/picture.h"

namespace bloc {

class Image;
class ListManager;
class Text;
struct ModelImportOutcome;

class ModelShelf : public Component {
 public:
  static constexpr float kToastSeconds = 3.0f;
  static constexpr float kToastGap = 0.3f;                 // between two messages of one drop
  static constexpr std::size_t kToastLineLength = 38;      // characters
  static constexpr std::size_t kToastLines = 4;            // as many as the catalogue's toast holds
  static constexpr std::size_t kProgressLineLength = 40;   // characters across the import's bar
  static constexpr std::size_t kEmptyViewLineLength = 40;  // characters across the empty view
  // The layer the pictures are drawn in, which no other camera sees.
  static constexpr int32_t kPictureLayer = 9;

  // ---- scene settings ----
  Ref<ListManager> listManager;
  Ref<SceneObject> progressPanel;
  Ref<Image> progressBar;  // filled from the left as the import goes
  Ref<Text> progressText;
  Ref<SceneObject> emptyView;
  Ref<Text> emptyText;

  // Looks in the folder again and asks for what is new to be imported.
  void lookInFolder();
  // Shows the category "My Models" (a file was dropped while another view showed).
  void showMyModels();

  // Files of the folder that were refused or found twice in this process: not tried again
  // until they change.
  static std::set<std::string> passedOver;

 protected:
  void start() override;
  void update() override;

 private:
  Routine adding();
  void finishAdding(const ModelImportOutcome& outcome, const Picture& picture);
  void refuse(const ModelImportOutcome& outcome, const std::string& reason);
  void showAdded(int32_t model, const Picture& picture);
  void showProgress();
  // Shows a message in the toast, after those of the same drop shown before it.
  void tell(const std::string& message);
  void show(const std::string& message, bool moreToCome);

  bool adding_ = false;
  std::deque<std::string> toldLater_;
  float toldUntil_ = 0.0f;
};

}  // namespace bloc
