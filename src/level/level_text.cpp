/*
 * Moves a text into a shared buffer of its own, and prints one through its view.
 */
#include "level/level_text.h"

#include <ostream>

namespace bloc {

LevelText::LevelText(std::string text) {
  if (text.empty()) return;
  auto owned = std::make_shared<const std::string>(std::move(text));
  // Pointer and size are taken before the move empties `owned`.
  data_ = owned->data();
  size_ = owned->size();
  keeper_ = std::move(owned);
}

std::ostream& operator<<(std::ostream& out, const LevelText& text) { return out << text.view(); }

}  // namespace bloc
