#pragma once

#include "save/PrizeWheelSaveState.h"
#include "ui/OrbitWindow.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

class SpinnyArrow;
class SpinnyPhysics;
class SpinnyWheel;

/// What one slice of the prize wheel gives.
struct WheelPrize {
    enum class Kind { BOOSTER = 0, COINS = 1, MAX_KIND = 2 };
    Kind kind = Kind::COINS;
    /// The booster type, or the number of coins.
    int amount = 0;
};

/// The prize wheel's window: one prize a calendar day, for a spin fast enough to lock the wheel.
/// The slice the arrow picks is given once through the grant callbacks (the game's booster and
/// score paths), and the day is saved, so a restart the same day finds the wheel taken.
class PrizeWheel : public OrbitUI::OrbitWindow {
public:
    static constexpr int SLICES = 8;
    /// By slice, counter-clockwise from the slice that starts at the wheel's right.
    static const std::array<WheelPrize, SLICES> PRIZES;
    /// Radians per second of the SPIN button's spin: well above the lock.
    static constexpr float FLING_SPEED = 40;
    /// Today on the player's calendar as yyyymmdd; sToday replaces the clock when set.
    static int Today();
    static inline std::function<int()> sToday;
    /// "a Cruiser booster", "150 coins".
    static std::string PrizeName(const WheelPrize& prize);

    static inline const std::string READY_TEXT = "Spin the wheel for today's prize!";
    static inline const std::string SPINNING_TEXT = "Round and round it goes...";
    static inline const std::string TOO_SLOW_TEXT = "A little faster! A gentle push wins nothing.";
    static inline const std::string TAKEN_TEXT = "Come back tomorrow for another spin!";

    /// No prize taken today, no spin running, and the game can take a prize.
    bool CanSpinToday() const;
    /// The SPIN button: a fast spin without a finger, when the wheel can spin.
    void SpinWheel();
    /// A locked spin still running is played out at once first, so closing never throws a
    /// prize away or lets the player spin again.
    void Close() override;
    /// The slice of today's prize, -1 when none was selected this run.
    int SelectedSlice() const { return mSelectedSlice; }

    SpinnyWheel* wheel = nullptr;
    SpinnyPhysics* physics = nullptr;
    engine::Text* status = nullptr;
    engine::Button* spinButton = nullptr;
    /// How a prize reaches the player: a booster of a type, or coins.
    std::function<void(int boosterType)> grantBooster;
    std::function<void(int coins)> grantCoins;
    /// Whether a prize can be given now (none yet: the wheel waits).
    std::function<bool()> canGive;

protected:
    void Start() override;
    void OnEnable() override;
    /// Escape and the phone's back key close it.
    void Update() override;

private:
    PrizeWheelSaveState& Save() const;
    void OnSliceSelected(int slice);
    void ShowStatus();

    mutable std::unique_ptr<PrizeWheelSaveState> mSave;
    int mSelectedSlice = -1;
    /// The wheel turned on its own since the last look: a stop without a lock was too slow.
    bool mWasTurning = false;
    bool mListening = false;
};
