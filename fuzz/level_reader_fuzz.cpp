// Any bytes given to the level reader: it must refuse or accept without faults, and a level it
// accepts must come back unchanged through the writer. The one pass that reads good levels may
// leave any level to the full reader, but a level it accepts, the full reader must accept as
// the same model.

#include <simdjson.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "level/level_file.h"
#include "level/level_full_reader.h"
#include "level/level_one_pass.h"
#include "level/triple.h"

namespace {

std::shared_ptr<const simdjson::padded_string> padded(std::string_view bytes) {
  return std::make_shared<const simdjson::padded_string>(bytes.empty() ? "" : bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The reader's quick triple check must agree with the full one on any text.
  if (bloc::isTriple(bytes) != bloc::parseTriple(bytes).has_value()) std::abort();

  std::shared_ptr<const simdjson::padded_string> text = padded(bytes);
  std::optional<bloc::Model> quick = bloc::readLevelInOnePass(text, {});
  bloc::Result<bloc::Model> full = bloc::readLevelFully(*text, "fuzz.json", {});
  if (quick && (!full.ok() || !(*quick == *full))) std::abort();

  bloc::Result<bloc::Model> first = bloc::parseLevel(bytes, "fuzz.json");
  if (first.ok() != full.ok()) std::abort();
  if (!first.ok()) {
    if (first.error() != full.error()) std::abort();
    return 0;
  }

  std::string rewritten = bloc::writeLevel(*first);
  // Whatever the writer makes is the one pass's to read.
  if (!bloc::readLevelInOnePass(padded(rewritten), {})) std::abort();
  bloc::Result<bloc::Model> second = bloc::parseLevel(rewritten, "rewritten.json");
  if (!second.ok() || second->col.size() != first->col.size() ||
      second->parent.size() != first->parent.size()) {
    std::abort();
  }
  for (std::size_t g = 0; g < first->parent.size(); ++g) {
    if (second->parent[g].child.size() != first->parent[g].child.size()) std::abort();
  }
  // Beyond the counts, the text fields must survive as they were and the writer must be stable.
  if (!(*second == *first) || bloc::writeLevel(*second) != rewritten) std::abort();
  return 0;
}
