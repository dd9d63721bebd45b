/*
 * Runs the once-a-day wheel window. SpinWheel flings the physics, Update keeps the status, the
 * button and the physics in step with CanSpinToday, and the wheel's SliceSelected event leads to
 * OnSliceSelected, which saves the day and then hands out the prize. The saved day and the
 * physics' spin lock decide together whether another spin may start.
 */
#include "progress/PrizeWheel.h"

#include "engine/DebugLog.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/SpinnyPhysics.h"
#include "progress/SpinnyWheel.h"

#include <cmath>
#include <ctime>

namespace {

/// A wheel turning slower than this has stopped, for the player's eye.
constexpr float TURNING_SPEED = 0.5f;

// Indexed by a booster prize's amount; the limit of 3 in PrizeName has to change along with this
// list.
const char* const BOOSTER_NAMES[] = {"Cruiser", "Launcher", "Telescope"};

} // namespace

const std::array<WheelPrize, PrizeWheel::SLICES> PrizeWheel::PRIZES = {{
    {WheelPrize::Kind::BOOSTER, 0},
    {WheelPrize::Kind::COINS, 50},
    {WheelPrize::Kind::COINS, 150},
    {WheelPrize::Kind::BOOSTER, 1},
    {WheelPrize::Kind::COINS, 100},
    {WheelPrize::Kind::COINS, 250},
    {WheelPrize::Kind::BOOSTER, 2},
    {WheelPrize::Kind::COINS, 75},
}};

int PrizeWheel::Today() {
    if (sToday) {
        return sToday();
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets. The checks here compare the
    // result only for equality.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::string PrizeWheel::PrizeName(const WheelPrize& prize) {
    if (prize.kind == WheelPrize::Kind::BOOSTER) {
        const bool known = prize.amount >= 0 && prize.amount < 3;
        return std::string("a ") + (known ? BOOSTER_NAMES[prize.amount] : "mystery") + " booster";
    }
    return std::to_string(prize.amount) + " coins";
}

PrizeWheelSaveState& PrizeWheel::Save() const {
    // Made on first use; mSave is mutable so that the const CanSpinToday can get here too.
    if (!mSave) {
        mSave = std::make_unique<PrizeWheelSaveState>();
    }
    return *mSave;
}

bool PrizeWheel::CanSpinToday() const {
    // Any other day than the last prize's: a clock put back never locks the wheel for good.
    return Save().LastPrizeDay() != Today() && !(physics && physics->isSpinLockActive) &&
           (!canGive || canGive());
}

void PrizeWheel::Start() {
    // Keeps a second listener out, which would call OnSliceSelected twice per spin. The watch
    // covers a wheel that outlives this window.
    if (wheel && !mListening) {
        mListening = true;
        wheel->SliceSelected().AddListener([this, watch = Watch()](int slice) {
            if (watch.Alive()) {
                OnSliceSelected(slice);
            }
        });
    }
}

void PrizeWheel::OnEnable() {
    // Every visit starts from a wheel at rest with the prizes at their own size.
    if (wheel) {
        // Has to come before the marking below, which multiplies the current scale: without the
        // reset, each visit would enlarge the marked prize further.
        wheel->LayoutPrizes();
    }
    if (wheel && mSelectedSlice >= 0 && !CanSpinToday() &&
        mSelectedSlice < static_cast<int>(wheel->prizeTransforms.size()) &&
        wheel->prizeTransforms[mSelectedSlice]) {
        // Today's prize stays marked while the game runs.
        engine::Transform& prize = *wheel->prizeTransforms[mSelectedSlice];
        prize.SetLocalScale(prize.LocalScale() * SpinnyWheel::SELECTED_SCALE);
    }
    mWasTurning = false;
    ShowStatus();
}

void PrizeWheel::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) ||
        engine::Input::GetKeyDown(engine::Key::Back)) {
        Close();
        return;
    }
    if (physics && !physics->isSpinLockActive && physics->IsFree()) {
        const bool turning = std::fabs(physics->angularVelocity) > TURNING_SPEED;
        // Fires on the one look where the speed drops past the limit: 0.8 before and 0.4 now is a
        // stop, 0.4 twice is not.
        if (mWasTurning && !turning && CanSpinToday()) {
            if (status) {
                status->SetText(TOO_SLOW_TEXT);
            }
        }
        mWasTurning = turning;
    }
    if (physics && physics->isSpinLockActive && status && status->GetText() != SPINNING_TEXT) {
        status->SetText(SPINNING_TEXT);
    }
    if (spinButton) {
        spinButton->SetInteractable(CanSpinToday());
    }
    // Once today's prize is taken the wheel stays where it stopped.
    if (physics) {
        // CanSpinToday is false during a locked spin, so the lock is asked separately; without it
        // the physics would be switched off in mid-spin.
        physics->SetEnabled(CanSpinToday() || physics->isSpinLockActive);
    }
}

void PrizeWheel::SpinWheel() {
    if (physics && physics->IsActiveAndEnabled() && CanSpinToday()) {
        physics->Fling(FLING_SPEED);
    }
}

void PrizeWheel::Close() {
    // Settled before the window closes; if that fails, it is logged and the window closes all the
    // same.
    if (physics && physics->isSpinLockActive && !physics->SettleSpin()) {
        engine::DebugLog::LogWarning("PrizeWheel: the spin did not come to rest");
    }
    OrbitWindow::Close();
}

void PrizeWheel::OnSliceSelected(int slice) {
    // Checked again when the slice arrives, as the day or canGive's answer may have changed since
    // the spin began.
    if (slice < 0 || slice >= SLICES || Save().LastPrizeDay() == Today() ||
        (canGive && !canGive())) {
        return;
    }
    // The day is taken before the prize is given, so no path can give it twice.
    Save().SaveLastPrizeDay(Today());
    mSelectedSlice = slice;
    const WheelPrize& prize = PRIZES[slice];
    engine::DebugLog::Log("PrizeWheel: slice " + std::to_string(slice) + " gives " +
                          PrizeName(prize));
    if (prize.kind == WheelPrize::Kind::BOOSTER) {
        if (grantBooster) {
            grantBooster(prize.amount);
        }
    } else if (grantCoins) {
        grantCoins(prize.amount);
    }
    if (status) {
        status->SetText("You won " + PrizeName(prize) + "!");
    }
}

void PrizeWheel::ShowStatus() {
    if (!status) {
        return;
    }
    // The slice isn't saved, so after a restart the same day only the plain text shows. An earlier
    // day's slice is passed over once a new spin is allowed.
    if (mSelectedSlice >= 0 && !CanSpinToday()) {
        status->SetText("Today's prize: " + PrizeName(PRIZES[mSelectedSlice]) + ". " + TAKEN_TEXT);
    } else {
        status->SetText(CanSpinToday() ? READY_TEXT : TAKEN_TEXT);
    }
}
