#pragma once
// The catalogue's promotion tiles: which of the maker's other apps each tile advertises. A tap
// opens that app's store page and moves the tile on to the next app no other tile shows; the
// choice is kept under "Ads" + the tile's ordinal, so the tile shows it again next time.
//
// The apps' package identifiers are the setting "otherApps", in a fixed order; the position in
// the list is the app index and the number of its picture, "ads/" + index.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace bloc {

class SceneObject;

class AdsManager : public Component {
 public:
  std::vector<std::string> appUrls;
  int32_t linkLimit = 36;  // the rotation cycles through app indexes 0 to linkLimit - 1
  std::vector<bool> linkTrack;

  void adsInitlization();
  void linkTrackInitilization();
  // `current` is the tapped promotion tile; its name is its ordinal.
  void adsSelection(SceneObject& current);

  static constexpr const char* kStoreDetails = "market://details?id=";

 protected:
  void start() override;

 private:
  bool tracked(int32_t app) const { return app >= 0 && app < static_cast<int32_t>(linkTrack.size()); }
};

}  // namespace bloc
