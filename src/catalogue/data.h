#pragma once
// One row of the catalogue grid: the row's index as decimal text.

#include <string>

namespace bloc {

struct Data {
  std::string someText;
};

}  // namespace bloc
