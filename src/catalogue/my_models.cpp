/*
 * Keeps the list of imported models in the preference store and matches it against the files on
 * disk. One process-wide state holds two lists: the entries that could be read, and those whose
 * files were found in place. refresh() rebuilds both, and the lookups answer from them, so until
 * it has run they know no stored entry. add, moveTo and remove write the store first and touch the
 * lists after that write succeeded. add and moveTo leave the shown list as it was, so their change
 * shows in the catalogue after the next refresh().
 */
#include "catalogue/my_models.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "level/global_values.h"
#include "platform/core/log.h"
#include "platform/io/atomic_file.h"
#include "platform/io/data_folders.h"
#include "platform/io/prefs.h"

namespace bloc {
namespace {

namespace fs = std::filesystem;

// Gives "M1-". It must stand before kNextKey, because constants of one source file are initialised
// in the order they are written.
const std::string kPrefix = "M" + std::to_string(MyModels::kCategory) + "-";
// Gives "M1-next", which no entry's key can equal, since those end in a number.
const std::string kNextKey = kPrefix + "next";

// keyOf("S", 4) gives "S1-4".
std::string keyOf(const std::string& prefix, int32_t model) {
  return prefix + std::to_string(MyModels::kCategory) + "-" + std::to_string(model);
}

struct State {
  // Entries by rising model number, whether or not their files are there.
  std::vector<MyModels::Entry> all;
  // The entries of `all` that passed the file checks at the last refresh(), in the same order. A
  // position in this list is the catalogue's index.
  std::vector<MyModels::Entry> shown;
};

// Built on the first call, so it does not depend on the order in which source files initialise
// their statics.
State& state() {
  static State s;
  return s;
}

// A name of a file in the folder itself: never a path that reaches out of it, whatever the
// store holds, since removing a model deletes its file.
bool isPlainName(const std::string& name) {
  // "sub/a.vox" fails because its filename is just "a.vox". The backslash is looked for
  // separately, since outside Windows a path takes it for an ordinary character.
  const fs::path path(name);
  return !name.empty() && name != "." && name != ".." && path.filename() == path &&
         name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

std::optional<MyModels::Entry> parseEntry(int32_t model, const std::string& text) {
  // With exceptions turned off, broken text gives a discarded value, which is no object and so
  // ends here too.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  MyModels::Entry entry{.model = model};
  // A missing field, or one that is not a string, reads as empty. The check at the end then
  // refuses an empty hash or file, while an empty name is let through.
  const auto field = [&](const char* name) {
    const auto found = json.find(name);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
  };
  entry.hash = field("hash");
  entry.file = field("file");
  entry.name = field("name");
  // A size that is missing or negative stays 0, and such an entry matches no file but an empty
  // one.
  if (const auto size = json.find("size"); size != json.end() && size->is_number_unsigned()) {
    entry.size = size->get<std::uintmax_t>();
  }
  if (entry.hash.empty() || !isPlainName(entry.file)) return std::nullopt;
  return entry;
}

// Throws nothing: a name that is not valid text gives nothing.
std::optional<std::string> entryText(const MyModels::Entry& entry) {
  const nlohmann::json json = {
      {"hash", entry.hash}, {"file", entry.file}, {"name", entry.name}, {"size", entry.size}};
  // dump() throws on a string that is not valid UTF-8, which a file's name may hold.
  try {
    return json.dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::vector<MyModels::Entry> readEntries() {
  std::vector<MyModels::Entry> entries;
  const int32_t next = Prefs::getInt(kNextKey);
  // Goes through each number ever given; removed models leave gaps. With the counter at 4 and
  // model 2 removed, 0, 1 and 3 are read, so the result is in the order of adding.
  for (int32_t m = 0; m < next; ++m) {
    const std::string key = keyOf("M", m);
    if (!Prefs::hasKey(key)) continue;
    if (auto entry = parseEntry(m, Prefs::getString(key))) {
      entries.push_back(std::move(*entry));
    } else {
      Log::error("My Models: the entry " + key + " is unreadable and is left out");
    }
  }
  return entries;
}

bool isFile(const fs::path& path) {
  // The overload with an error code does not throw; a path that cannot be examined counts as no
  // file.
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// The entry's own file: there, under its name, and of its size.
bool hasItsFile(const MyModels::Entry& entry) {
  const fs::path file = MyModels::folder() / entry.file;
  std::error_code error;
  // `error` is tested last because file_size sets it. On failure the size returned is the largest
  // possible value, not a real one.
  return isFile(file) && fs::file_size(file, error) == entry.size && !error;
}

// A file that is already missing is no error, so nothing is logged for it.
void removeFile(const fs::path& file) {
  std::error_code error;
  fs::remove(file, error);
  if (error) Log::error("My Models: cannot remove " + file.string() + ": " + error.message());
}

void setCount(int32_t shown) {
  const auto category = static_cast<std::size_t>(MyModels::kCategory);
  // The category is used as an index, so the list must reach it; places added on the way get a
  // count of 0.
  if (GlobalValues::totalModels.size() <= category) GlobalValues::totalModels.resize(category + 1, 0);
  GlobalValues::totalModels[category] = shown;
}

}  // namespace

fs::path MyModels::folder() { return DataFolders::persistent() / "My Models"; }

fs::path MyModels::levelFile(int32_t model) {
  return DataFolders::persistent() / "Json Files" / std::to_string(kCategory) /
         (std::to_string(model) + ".json");
}

fs::path MyModels::pictureFile(int32_t model) {
  return DataFolders::persistent() / "Images" / std::to_string(kCategory) / (std::to_string(model) + ".png");
}

fs::path MyModels::finishedPictureFile(int32_t model) {
  return DataFolders::persistent() / "List" / std::to_string(kCategory) / (std::to_string(model) + ".jpg");
}

// The entries are read before the folder is listed, because each file found is compared with them.
// If the listing fails, the entries are still checked one by one against their own files.
std::vector<fs::path> MyModels::refresh() {
  State& s = state();
  s.all = readEntries();
  s.shown.clear();
  std::vector<fs::path> unknown;
  std::error_code error;
  fs::create_directories(folder(), error);
  // increment(error) stands in for ++, which would throw; after an error the loop ends.
  for (fs::directory_iterator it(folder(), error), end; !error && it != end; it.increment(error)) {
    const fs::path name = it->path().filename();
    if (!isVoxFile(name) || isAtomicTemporary(name.string()) || !isFile(it->path())) continue;
    // Name and size must both match. If an entry names cat.vox with 900 bytes and the file now has
    // 1200, it is returned as unknown.
    const bool known =
        std::ranges::any_of(s.all, [&](const Entry& e) { return e.file == name.string() && hasItsFile(e); });
    if (!known) unknown.push_back(name);
  }
  if (error) Log::error("My Models: cannot list " + folder().string() + ": " + error.message());
  for (const Entry& entry : s.all) {
    if (hasItsFile(entry) && isFile(levelFile(entry.model))) s.shown.push_back(entry);
  }
  // A directory is listed in no fixed order; sorting makes the result the same each time.
  std::ranges::sort(unknown);
  setCount(static_cast<int32_t>(s.shown.size()));
  return unknown;
}

const std::vector<MyModels::Entry>& MyModels::shown() { return state().shown; }

int32_t MyModels::modelNumber(int32_t category, int32_t entry) {
  // Other categories get their index back as it is, without a range check.
  if (category != kCategory) return entry;
  const auto& shown = state().shown;
  // With models 0 and 3 shown, entry 1 gives 3 and entry 2 gives -1.
  if (entry < 0 || static_cast<std::size_t>(entry) >= shown.size()) return -1;
  return shown[static_cast<std::size_t>(entry)].model;
}

// Counts hidden entries too, as it goes through `all`. Models 0 and 3 give 4, and no entries give
// 0.
int32_t MyModels::modelSlots() {
  int32_t slots = 0;
  for (const Entry& entry : state().all) slots = std::max(slots, entry.model + 1);
  return slots;
}

std::optional<MyModels::Entry> MyModels::findByHash(const std::string& hash) {
  for (const Entry& entry : state().all)
    if (entry.hash == hash) return entry;
  return std::nullopt;
}

std::optional<MyModels::Entry> MyModels::find(int32_t model) {
  for (const Entry& entry : state().all)
    if (entry.model == model) return entry;
  return std::nullopt;
}

// Takes the larger of the stored counter and the entries in memory: a counter of 2 with model 4
// listed gives 5.
int32_t MyModels::nextModel() {
  // The counter only grows, even past entries removed since: a number is never given twice.
  return std::max(Prefs::getInt(kNextKey), modelSlots());
}

Result<MyModels::Entry> MyModels::add(std::string hash, std::string file, std::string name,
                                      std::uintmax_t size) {
  const int32_t model = nextModel();
  Entry entry{.model = model,
              .hash = std::move(hash),
              .file = std::move(file),
              .name = std::move(name),
              .size = size};
  // Made before anything is written, so a name that cannot be stored leaves the store and the list
  // unchanged.
  const std::optional<std::string> text = entryText(entry);
  if (!text) return failure("its name is not valid text");
  const PreferenceWrite writes[] = {{keyOf("M", model), *text}, {kNextKey, model + 1}};
  if (Status stored = Prefs::setAll(writes); !stored) return failure(stored.error());
  state().all.push_back(entry);
  return entry;
}

// Rewrites the entry under its own number, so its progress keys and numbered files still belong to
// it. The file itself is not renamed here.
Status MyModels::moveTo(const Entry& entry, std::string file) {
  Entry moved = entry;
  moved.file = std::move(file);
  const std::optional<std::string> text = entryText(moved);
  if (!text) return failure("its name is not valid text");
  if (Status stored = Prefs::setString(keyOf("M", entry.model), *text); !stored) return stored;
  for (Entry& e : state().all)
    if (e.model == entry.model) e = moved;
  return success();
}

Status MyModels::remove(int32_t model) {
  // A copy, taken while the list still has the entry, since its file name and size are needed
  // further down. For an unknown number the keys and numbered files are removed all the same.
  const std::optional<Entry> entry = find(model);
  // One transaction: the model is gone with its progress, or still there with it.
  const PreferenceWrite writes[] = {{keyOf("M", model), std::nullopt},
                                    {keyOf("S", model), std::nullopt},
                                    {keyOf("P", model), std::nullopt},
                                    {keyOf("U", model), std::nullopt}};
  // On failure the files and both lists are still untouched.
  if (Status forgotten = Prefs::setAll(writes); !forgotten) return forgotten;
  // Without its entry nothing reads these any more; one left behind by a failure is harmless.
  removeFile(levelFile(model));
  removeFile(pictureFile(model));
  removeFile(finishedPictureFile(model));
  // Only its own: a file put in its place since is another model's, or none yet.
  if (entry && hasItsFile(*entry)) removeFile(folder() / entry->file);
  std::erase_if(state().all, [&](const Entry& e) { return e.model == model; });
  std::erase_if(state().shown, [&](const Entry& e) { return e.model == model; });
  setCount(static_cast<int32_t>(state().shown.size()));
  return success();
}

// The multiplication wraps at 64 bits, which unsigned arithmetic defines. Empty input leaves the
// start value, giving "0-cbf29ce484222325". Stored entries are compared by this text, so changing
// it would keep known files from being recognised.
std::string MyModels::hashOf(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  char text[48];
  std::snprintf(text, sizeof text, "%zu-%016llx", bytes.size(), static_cast<unsigned long long>(hash));
  return text;
}

fs::path MyModels::freeFileName(const fs::path& wanted) {
  fs::path name = wanted.filename();
  // With cat.vox taken it tries "cat (2).vox", then "cat (3).vox". The number goes before the
  // extension, so the result still passes isVoxFile.
  for (int n = 2; isFile(folder() / name) && n < 10000; ++n) {
    name = wanted.stem().string() + " (" + std::to_string(n) + ")" + wanted.extension().string();
  }
  return name;
}

// "A.VOX" passes. A file named just ".vox" does not, since a leading dot starts a name and not an
// extension.
bool MyModels::isVoxFile(const fs::path& file) {
  std::string extension = file.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".vox";
}

}  // namespace bloc
