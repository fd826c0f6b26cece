#pragma once
// Installs the shipped level files into the persistent data folder: on the first start, and
// again on the first start after the app version rose. A file already there is never replaced,
// so a player's files survive updates untouched.

#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace bloc {

class MoveJSON : public Component {
 public:
  // Installs one file; `database` is its path relative to both folders.
  void moveJSONData(const std::string& database);
  // The whole installation, for the version text the app reports.
  void install(std::string_view versionText);

 protected:
  void start() override;
};

}  // namespace bloc
