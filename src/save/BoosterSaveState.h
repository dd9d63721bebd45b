#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "save/PlayerSaveState.h"

/// The count held of each booster type that can be earned.
class BoosterSaveState : public PlayerSaveState {
public:
    static constexpr int SAVED_BOOSTER_TYPES = 3;
    /// Indexed by booster type id.
    static inline const std::array<std::string, SAVED_BOOSTER_TYPES> boosterKeys = {
        "booster0", "booster1", "booster2"};

    /// Type ids and the counts saved under them, in type order.
    struct SavedBoosterData {
        std::array<int, SAVED_BOOSTER_TYPES> typeIds;
        std::array<int, SAVED_BOOSTER_TYPES> counts;
    };

    /// A save state of the booster tray `boosterContainer`, whose `boosters` (each with its
    /// `typeID` and `count`) SaveAll writes. The tray outlives this save state.
    template <class Container>
    explicit BoosterSaveState(const Container& boosterContainer)
        : mTrayCounts([&boosterContainer] {
              std::vector<std::pair<int, int>> counts;
              for (const auto& booster : boosterContainer.boosters) {
                  const auto& held = Deref(booster);
                  counts.emplace_back(held.typeID, held.count);
              }
              return counts;
          }) {}

    /// Saves the count of one booster type; a type that is never saved is logged and ignored.
    void Save(int typeID, int count);
    /// Saves every booster of the tray, in tray order.
    void SaveAll();
    /// Nothing when no booster type was ever saved (all three read negative); otherwise every
    /// type with its count, a never-saved one as GameSave::MISSING_INT.
    std::optional<SavedBoosterData> GetSavedBoosterData() const;

private:
    template <class T> static const auto& Deref(const T& booster) {
        if constexpr (requires { *booster; })
            return *booster;
        else
            return booster;
    }

    std::function<std::vector<std::pair<int, int>>()> mTrayCounts;
};
