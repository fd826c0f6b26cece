// Any bytes given to the level reader: it must refuse or accept without faults, and a level it
// accepts must come back unchanged through the writer.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "level/level_file.h"
#include "level/triple.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The reader's quick triple check must agree with the full one on any text.
  if (bloc::isTriple(bytes) != bloc::parseTriple(bytes).has_value()) std::abort();

  bloc::Result<bloc::Model> first = bloc::parseLevel(bytes, "fuzz.json");
  if (!first.ok()) return 0;

  std::string text = bloc::writeLevel(*first);
  bloc::Result<bloc::Model> second = bloc::parseLevel(text, "rewritten.json");
  if (!second.ok() || second->col.size() != first->col.size() ||
      second->parent.size() != first->parent.size()) {
    std::abort();
  }
  for (std::size_t g = 0; g < first->parent.size(); ++g) {
    if (second->parent[g].child.size() != first->parent[g].child.size()) std::abort();
  }
  // Beyond the counts, the text fields must survive as they were and the writer must be stable.
  if (!(*second == *first) || bloc::writeLevel(*second) != text) std::abort();
  return 0;
}
