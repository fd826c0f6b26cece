#pragma once
// The real catalogue with its two categories, the shipped houses and the player's own models,
// and .vox files made on the spot: boxes of voxels of one colour, dropped onto the window
// through the input's event path or put into the "My Models" folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "authoring/vox_bytes.h"
#include "catalogue/model_import.h"
#include "catalogue/model_shelf.h"
#include "catalogue/my_models.h"
#include "frontend/small_components.h"
#include "gallery_fixture.h"
#include "level/level_installation.h"

namespace bloc::test {

// A w x d x h box (file axes, z up) of one colour, as the voxel editor writes it.
inline std::vector<std::uint8_t> boxModel(int w, int d, int h, std::uint8_t colour = 5) {
  std::vector<Voxel> voxels;
  for (int z = 0; z < h; ++z)
    for (int y = 0; y < d; ++y)
      for (int x = 0; x < w; ++x)
        voxels.push_back({std::uint8_t(x), std::uint8_t(y), std::uint8_t(z), colour});
  return voxFile(model({w, d, h}, voxels).append(rampPalette())).data();
}

// A cube of `size` voxels whose neighbours all differ in colour: no two voxels merge.
inline std::vector<std::uint8_t> checkerModel(int size) {
  std::vector<Voxel> voxels;
  for (int z = 0; z < size; ++z)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        voxels.push_back(
            {std::uint8_t(x), std::uint8_t(y), std::uint8_t(z), std::uint8_t((x + y + z) % 2 ? 5 : 200)});
  return voxFile(model({size, size, size}, voxels).append(rampPalette())).data();
}

class MyModelsGallery : public Gallery {
 protected:
  MyModelsGallery() {
    GlobalValues::categories = {"Classic  House", "My Models"};
    GlobalValues::totalModels = {50, 0};
    GlobalValues::selectedModelsIndex = {0, 0};
    ModelShelf::passedOver.clear();
  }
  ~MyModelsGallery() override {
    ModelImport::stop();
    LevelInstallation::stop();
    ModelShelf::passedOver.clear();
    GlobalValues::categories = {"Classic  House", "My Models"};
    GlobalValues::totalModels = {50, 0};
  }

  static std::filesystem::path writeFile(const std::filesystem::path& file,
                                         const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  // Somewhere outside the data folder, as a player's own files are.
  std::filesystem::path elsewhere(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return writeFile(outside / name, bytes);
  }
  std::filesystem::path inFolder(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return writeFile(MyModels::folder() / name, bytes);
  }

  void drop(const std::filesystem::path& file) { finger(InputEvent::fileDrop(file.string())); }
  // Frames until every import has been added or refused.
  void settle() {
    for (int i = 0; i < 100 && ModelImport::progress().busy; ++i) {
      ModelImport::waitIdle();
      engine.frame(kStep);
    }
    engine.frame(kStep);
  }

  // Opens the catalogue on its category view and chooses "My Models".
  void openMyModels() {
    open();
    ASSERT_TRUE(GlobalValues::isCategoryScene);
    tap(*tileAt(1));
    engine.advance(0.5);
    ASSERT_FALSE(GlobalValues::isCategoryScene);
    ASSERT_EQ(GlobalValues::currentCategory, MyModels::kCategory);
  }
  int shownModels() { return GlobalValues::totalModels[1]; }
  // The tile of entry `e` of "My Models" (eight entries come before the first promotion tile).
  SceneObject* myTile(int e) { return modelTile(e); }
  std::string toastText() {
    return Toast::current && Toast::current->toast_Text ? Toast::current->toast_Text->text : "";
  }
  // The toast's text as one line, and its lines.
  static std::string flat(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    return text;
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
      if (c == '\n') {
        out.emplace_back();
      } else {
        out.back().push_back(c);
      }
    }
    return out;
  }
  SceneObject& emptyView() {
    return *engine.find("Canvas")->findChild("BackgroundPanel/GridFrame/EmptyView");
  }
  // Files under a folder of the data folder, by name.
  std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(data / folder, error))
      names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
  }

  TempDir outside;
};

}  // namespace bloc::test
