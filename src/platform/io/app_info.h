#pragma once
// The product's identity, as shown to players and to the platform.

#include <string_view>

namespace bloc {

struct AppInfo {
  static std::string_view productName();        // "Bloc"
  static std::string_view publisher();          // "Bloc Games"
  static std::string_view packageIdentifier();  // "com.blocgames.bloc"
  static std::string_view version();            // from the build, e.g. "1.0"
};

}  // namespace bloc
