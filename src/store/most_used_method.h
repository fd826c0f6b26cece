#pragma once
// The addresses the game opens outside itself (its own store page, the publisher's apps, the
// maker's social page), each as a deep link when the app that opens it is installed and as a
// web address otherwise; the games-played counter and rated flag with the rule for asking for
// a rating; and two small screenshot operations. One instance per process, made on first use.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bloc {

class MostUsedMethod : public Component {
 public:
  static Ref<MostUsedMethod> current;
  static bool isTakenAlread;

  // The instance of this process, made on first use; it survives every scene change.
  static MostUsedMethod& Instance();

  // Copied from the global state when the instance is made, so that a link built in the very
  // frame of its creation already goes to the right store.
  bool isAmazon;
  std::string playStoreDeveloperName;
  std::string amazonRateUsLink = "amzn://apps/android?p=";
  std::string amazonRateUsLinkHttp;
  std::string playRateUsLinkHttp;
  std::string playMoreAppLink = "market://search?q=pub:";
  std::string playMoreAppLinkHttp;
  // "x" stands for the package, as the value of the address's "p" parameter.
  std::string amazonMoreAppLink = "amzn://apps/android?p=x&showAll=1";
  std::string amazonMoreAppLinkHttp;
  std::string fb;
  std::string facebook;
  std::string screenShotName = "screentoshare.png";
  std::string androidBannerId;
  std::string androidInterId;
  std::string androidVideoId;

  MostUsedMethod();

  std::string getRateUsLink() const;
  std::string getMoreAppLink() const;
  std::string getlikeUsLink() const;
  std::string getshareUsLink() const;

  // Asks the device afresh on every call; letter case counts.
  static bool checkPackageAppIsPresent(const std::string& package);

  static int32_t gamePlayedCount();
  static void setGamePlayedCount(int32_t count);
  static bool isRated();
  static void setIsRated(bool rated);

  bool ShouldShowRate() const;
  bool shouldShowLeaderboard() const { return false; }
  void YesRateUs();

  const std::string& getAdmobBannerId() const { return androidBannerId; }
  const std::string& getAdmobInterId() const { return androidInterId; }
  const std::string& getAdmobVideoId() const { return androidVideoId; }

  // Captures the screen at the end of this frame into `screenShotName` in the persistent data
  // folder; nothing waits for the file.
  void TakeScreenShotandSave();
  void shareMethod(const std::string& url, const std::string& message, bool takeScreenShot);

 private:
  Routine captureScreen();
};

// `address` with its "p" parameter's placeholder value "x" replaced by `package`; any other
// letter x (in the host name, say) stays as it is.
std::string withPackage(const std::string& address, const std::string& package);

}  // namespace bloc
