#pragma once

#include <string>

#include "save/PlayerSaveState.h"

/// The calendar day (yyyymmdd) of the last prize the wheel gave.
class PrizeWheelSaveState : public PlayerSaveState {
public:
    static inline const std::string lastPrizeDayKey = "wheelDay";

    /// GameSave::MISSING_INT before the first prize.
    int LastPrizeDay() const { return GetInt(lastPrizeDayKey); }
    void SaveLastPrizeDay(int day) { SaveInt(lastPrizeDayKey, day); }
};
