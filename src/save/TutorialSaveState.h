#pragma once

#include <string>

#include "save/PlayerSaveState.h"

/// Which tutorials have run to their end, by tutorial name.
class TutorialSaveState : public PlayerSaveState {
public:
    static inline const std::string COMPLETED = "yes";

    /// The name of the tutorial of a booster type: "boosterTutorial" and the type id.
    static std::string BoosterTutorialName(int boosterTypeId) {
        return "boosterTutorial" + std::to_string(boosterTypeId);
    }

    void SaveTutorialCompleted(const std::string& tutorialName) {
        SaveString(tutorialName, COMPLETED);
    }
    bool IsTutorialCompleted(const std::string& tutorialName) const {
        return GetString(tutorialName) == COMPLETED;
    }
};
