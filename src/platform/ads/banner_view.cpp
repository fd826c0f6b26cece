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
    loaded_ = true;
    onAdLoaded.raise(this, {});
  } else {
    onAdFailedToLoad.raise(this, {message});
  }
}

}  // namespace bloc
