#include "platform/ads/banner_view.h"

namespace bloc {

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size, AdPosition position) {
  std::shared_ptr<BannerView> view(new BannerView(std::move(unitId), size, position));
  AdNetwork::instance().addBanner(view);
  return view;
}

void BannerView::loadAd(const AdRequest& request) {
  AdNetwork::instance().load(weak_from_this(), AdKind::Banner, request);
}

void BannerView::finishLoad(bool filled, const std::string& message) {
  if (filled) {
    // Marked loaded (and so put on screen) only after its handlers ran: one that hides the
    // banner as it loads keeps it off the screen altogether.
    onAdLoaded.raise(this, {});
    loaded_ = true;
  } else {
    onAdFailedToLoad.raise(this, {message});
  }
}

}  // namespace bloc
