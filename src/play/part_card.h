#pragma once
// On the part button template: what a card of the part strip was last filled with, so the
// strip knows a card that still shows its part when that part's row comes back into view.
// The part itself is the card's child 0; the play controller's data says what it should be.

#include <cstdint>

#include "platform/ui/recycling_list.h"

namespace bloc {

class PartCard final : public RowView {
 public:
  // The group and the part the card was filled for; -1 before it was filled.
  int32_t group = -1;
  int32_t part = -1;
};

}  // namespace bloc
