// Interstitial ad gating: one ad is held at a time; opening a food category while it can be
// shown shows it first, and the category opens when the ad closes or fails to show.
#include "diary/calculator.h"
#include "diary/catalogue.h"
#include "platform/ads/ad_request.h"
#include "platform/ads/ads_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace {

// Calls `action` on the controller only while its object lives: ad callbacks may arrive
// after the diary scene has gone.
template <class Action>
auto WhileAlive(calculator* controller, Action action) {
  // The lambda holds a raw pointer, so the life token is tested before the pointer is used; a late
  // callback then does nothing.
  return [controller, life = controller->LifeToken(), action](auto&&... args) {
    if (!life.expired()) {
      action(*controller, std::forward<decltype(args)>(args)...);
    }
  };
}

}  // namespace

// Without a service interstitialAd stays null, and the category openers then go straight to their
// panels.
void calculator::AdsSetUp() {
  AdsService* service = GetEngine().GetServices().ads;
  if (!service) {
    Log::Error("the diary has no ads service; categories open without ads");
    return;
  }
  // The callbacks change the controller's fields without a lock, so main-thread delivery is asked
  // for before the first load.
  service->SetDeliverOnMainThread(true);
  service->Initialize([] {});
  LoadInterstitialAd();
}

// The held ad is destroyed and cleared before the request. Until OnAdLoaded stores a new one,
// categories open at once.
void calculator::LoadInterstitialAd() {
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd = nullptr;
  }
  Log::Info("Loading the interstitial ad.");
  AdRequest request;
  request.AddKeyword(adKeyword);
  AdsService* service = GetEngine().GetServices().ads;
  if (!service) {
    Log::Error("the diary has no ads service to load from");
    return;
  }
  service->LoadInterstitial(
      _adUnitId, request,
      WhileAlive(this, [](calculator& self, std::shared_ptr<InterstitialAd> ad,
                          std::shared_ptr<LoadAdError> error) {
        self.OnAdLoaded(std::move(ad), std::move(error));
      }));
}

void calculator::OnAdLoaded(std::shared_ptr<InterstitialAd> ad,
                            std::shared_ptr<LoadAdError> error) {
  // A failed load leaves interstitialAd null, which the openers treat as no ad to show.
  if (!ad || error) {
    Log::Error("interstitial ad failed to load an ad with error : " +
               (error ? error->ToString() : std::string()));
    return;
  }
  const std::shared_ptr<ResponseInfo> info = ad->GetResponseInfo();
  Log::Info("Interstitial ad loaded with response : " + (info ? info->ToString() : std::string()));
  interstitialAd = std::move(ad);
}

// Also reachable by name through Operations, so it checks readiness itself and not only in the
// openers.
void calculator::ShowAd() {
  if (!interstitialAd || !interstitialAd->CanShowAd()) {
    Log::Error("Interstitial ad is not ready yet.");
    return;
  }
  Log::Info("Showing interstitial ad.");
  interstitialAd->Show();
}

void calculator::RegisterReloadHandler(const std::shared_ptr<InterstitialAd>& ad) {
  ad->AddClosedHandler(WhileAlive(this, [](calculator& self) { self.OnAdClosed(); }));
  ad->AddFailedHandler(
      WhileAlive(this, [](calculator& self, const AdError& error) { self.OnAdFailed(error); }));
}

void calculator::OnAdClosed() {
  Log::Info("Interstitial Ad full screen content closed.");
  OpenWaitingCategoryAndReload();
}

void calculator::OnAdFailed(const AdError& /*error*/) {
  OpenWaitingCategoryAndReload();
}

// Shared end of a closed and a failed ad. With `ads` at 3 it opens category 3, sets `ads` to 0 and
// loads the next ad; with 0 it only loads. Clearing the code keeps a second callback from opening
// the category again.
void calculator::OpenWaitingCategoryAndReload() {
  if (ads >= 1 && ads <= static_cast<int>(Catalogue::Categories().size())) {
    OpenCategory(ads);
    ads = 0;
  }
  LoadInterstitialAd();
}

// The handlers and the waiting code are set before ShowAd, because a callback that arrived during
// the call would otherwise find no category to open.
#define PD_CATEGORY_OPENER(opener, code)                 \
  void calculator::opener() {                            \
    if (interstitialAd && interstitialAd->CanShowAd()) { \
      RegisterReloadHandler(interstitialAd);             \
      ads = code;                                        \
      ShowAd();                                          \
      return;                                            \
    }                                                    \
    OpenCategory(code);                                  \
  }
// Codes start at 1, since 0 in `ads` means that none waits. A code above the number of categories
// would not open after an ad.
PD_CATEGORY_OPENER(CanvasMeat, 1)
PD_CATEGORY_OPENER(CanvasFruit, 2)
PD_CATEGORY_OPENER(CanvasGrains, 3)
PD_CATEGORY_OPENER(CanvasDairy, 4)
PD_CATEGORY_OPENER(CanvasVegetables, 5)
PD_CATEGORY_OPENER(CanvasLegumes, 6)
PD_CATEGORY_OPENER(CanvasFish, 7)
PD_CATEGORY_OPENER(CanvasNuts, 8)
PD_CATEGORY_OPENER(CanvasEggs, 9)
#undef PD_CATEGORY_OPENER
