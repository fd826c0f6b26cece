#pragma once
// The player's own models, the catalogue's category "My Models". Everything of it lives in the
// persistent data folder: the .vox files in "My Models/", and per model its level
// ("Json Files/1/<m>.json"), its picture ("Images/1/<m>.png"), its finished picture
// ("List/1/<m>.jpg") and its keys in the preference store ("M1-<m>" for the entry itself, and
// the progress keys "S1-<m>" and "P1-<m>").
//
// A model's number m is given once and never again, so a removed model's files and keys can
// never be mistaken for a later one's; the category shows its models in the order they were
// added. An entry shows while its .vox file (by name and size) is in the folder and its level
// is there: a file
// taken out of the folder hides its model, whose progress stays until the model is removed in
// the game, and the same content put back shows it again.
//
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/result.h"

namespace bloc {

class MyModels {
 public:
  MyModels() = delete;

  static constexpr int32_t kCategory = 1;

  struct Entry {
    int32_t model = 0;
    std::string hash;         // of the .vox file's bytes
    std::string file;         // its name in the folder
    std::string name;         // shown on the remove panel
    std::uintmax_t size = 0;  // of the .vox file: another file put in its place is another model
  };

  // "My Models" in the persistent data folder.
  static std::filesystem::path folder();
  static std::filesystem::path levelFile(int32_t model);
  static std::filesystem::path pictureFile(int32_t model);
  static std::filesystem::path finishedPictureFile(int32_t model);

  // Reads the entries and the folder again and sets the category's model count. Returns the
  // .vox files in the folder that no entry names, by name.
  static std::vector<std::filesystem::path> refresh();
  // The entries that show, in order: entry i is the category's model i.
  static const std::vector<Entry>& shown();
  // The number the play scene, the progress keys and the files know a catalogue entry by: in
  // "My Models" the entry's model number, in a shipped category the entry index itself.
  static int32_t modelNumber(int32_t category, int32_t entry);
  // One more than the highest model number given: the length of the category's picture list.
  static int32_t modelSlots();

  // Any entry with this content, shown or not.
  static std::optional<Entry> findByHash(const std::string& hash);
  static std::optional<Entry> find(int32_t model);

  // The number the next model added gets.
  static int32_t nextModel();
  // The entry stored under the next model's number with the counter, in one transaction. Its
  // files must be in place before: the entry is what makes it a model.
  static Result<Entry> add(std::string hash, std::string file, std::string name, std::uintmax_t size);
  // A hidden entry's content came back under another file name.
  static Status moveTo(const Entry& entry, std::string file);
  // The entry and its progress keys in one transaction, then its files and its .vox file.
  static Status remove(int32_t model);

  // A short, stable fingerprint of a file's content: its length and a 64-bit FNV-1a hash.
  static std::string hashOf(std::span<const std::uint8_t> bytes);
  // A name for a new file in the folder: `wanted`, or "<stem> (2)<ext>" and so on when taken.
  static std::filesystem::path freeFileName(const std::filesystem::path& wanted);
  static bool isVoxFile(const std::filesystem::path& file);
};

}  // namespace bloc
