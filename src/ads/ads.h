#pragma once
// Makes the process's ads object from the ads template: the first scene with an Ads creator
// makes it, named "Ads"; it then survives every scene change and is never made twice.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class Ads : public Component {
 public:
  // A template carrying an Ads_Script and an AdsDemoScript, the scheduler's `ads` set.
  Ref<SceneObject> myAds;

 protected:
  void start() override;
};

}  // namespace bloc
