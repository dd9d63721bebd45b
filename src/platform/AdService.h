#pragma once

#include <functional>
#include <set>
#include <string>

/// Where a placement stands with the ad service.
enum class PlacementState { READY = 0, NOT_AVAILABLE = 1, DISABLED = 2, WAITING = 3, NO_FILL = 4 };

enum class BannerPosition { TOP_CENTER = 0, BOTTOM_CENTER = 1 };

/// The phone's ad service as the game uses it: initialisation, placements that load and become
/// ready, showing a placement, a banner that can be placed, shown and hidden, and the events the
/// service raises on the main thread between frames.
class AdService {
public:
    virtual ~AdService() = default;

    /// Every placement loads by itself once the service is initialised.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Load(const std::string& placement) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual PlacementState GetPlacementState(const std::string& placement) const = 0;
    /// What a placement that is not ready does when asked is the service's matter.
    virtual void Show(const std::string& placement) = 0;
    virtual void SetBannerPosition(BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual bool IsBannerLoaded() const = 0;
    /// With `destroy` the banner must be loaded again before it can show.
    virtual void HideBanner(bool destroy) = 0;

    /// Raised when the player has closed an interstitial.
    std::function<void()> onInterstitialClosed;
    std::function<void()> onRewardedCompleted;
    std::function<void()> onRewardedSkipped;

    /// The service the game talks to: the house ads unless another one was installed.
    static AdService& Current();
    /// Installs `service` (not owned); nullptr goes back to the house ads.
    static void Use(AdService* service);
};

/// Our own promotions, drawn by the game instead of fetched from an ad network: every placement
/// is ready once the service is initialised (and again after each Load), the banner and the
/// interstitial card are drawn by the scene's view while BannerShowing() and
/// InterstitialShowing() say so, and the card's close button calls CloseInterstitial.
class HouseAdService : public AdService {
public:
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return mInitialized; }
    void Load(const std::string& placement) override;
    bool IsReady(const std::string& placement) const override;
    PlacementState GetPlacementState(const std::string& placement) const override;
    void Show(const std::string& placement) override;
    void SetBannerPosition(BannerPosition position) override { mPosition = position; }
    void ShowBanner(const std::string& placement) override;
    bool IsBannerLoaded() const override { return mBannerLoaded; }
    void HideBanner(bool destroy) override;

    bool BannerShowing() const { return mBannerShowing; }
    BannerPosition Position() const { return mPosition; }
    bool InterstitialShowing() const { return mInterstitialShowing; }
    /// The player closed the card: the closed event follows between frames.
    void CloseInterstitial();
    /// Counts the scene's views. With none, a card shown closes by itself on the next frame, as
    /// if closed at once (a game without the view cannot be left waiting).
    void AttachView(bool attached) { mViews += attached ? 1 : -1; }
    /// Back to uninitialised with nothing shown (a new scene).
    void Reset();

    /// Interstitials shown so far, for the log and tests.
    int shownCount = 0;

    /// The game's one house-ad service.
    static HouseAdService& House();

private:
    bool mInitialized = false;
    bool mTestMode = false;
    std::set<std::string> mLoaded;
    bool mBannerLoaded = false;
    bool mBannerShowing = false;
    bool mInterstitialShowing = false;
    BannerPosition mPosition = BannerPosition::BOTTOM_CENTER;
    int mViews = 0;
};
