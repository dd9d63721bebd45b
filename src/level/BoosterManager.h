#pragma once

#include "engine/Lifetime.h"
#include "engine/Math.h"
#include "engine/routine/Routine.h"
#include "level/BoosterReward.h"
#include "matching/MatchType.h"
#include "save/BoosterSaveState.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class SceneObject;
} // namespace engine
namespace OrbitUI {
class Booster;
class BoosterContainer;
} // namespace OrbitUI
class TutorialSystem;

/// The counts of the player's boosters: fills the tray from the save, turns match shapes into
/// rewards that fly into the tray, and switches the tray's boosters on and off.
class BoosterManager {
public:
    /// The save state is bound to the tray and handed to it, so each booster saves its count.
    BoosterManager(OrbitUI::BoosterContainer* boosterContainer, TutorialSystem* tutorialSystem);
    BoosterManager(const BoosterManager&) = delete;
    BoosterManager& operator=(const BoosterManager&) = delete;
    ~BoosterManager();

    /// Fills an empty tray from the saved counts; a kind never saved gets no booster.
    void CreateBoosters();
    void CreateBooster(int id);
    /// The kind's booster is created (count 0, and its tutorial started) the first time.
    void AddToBooster(int typeID, int amount, bool isIncremental);
    /// The boosters a removal step's match shapes earn, in order; starts their fly-ins from the
    /// first position. The reward is kept here (its lists reused) until the next call.
    const BoosterReward& ConvertToBoosterReward(const std::vector<MatchType>& matchTypes,
                                                const std::vector<engine::Vector3>& spawnPositions);
    /// The reward table without any animation.
    static BoosterReward MakeReward(const std::vector<MatchType>& matchTypes);
    /// Flies one copy of the kind's icon to the tray, then counts it in.
    engine::Routine AnimateBoosterCreation(BoosterType type, engine::Vector3 spawnPos);
    /// A picture of the kind's booster at spawnPos, taken from the spares of earlier fly-ins when
    /// there is one, so a cascade that earns boosters builds no objects.
    engine::SceneObject* CreateFakeBooster(BoosterType type, engine::Vector3 spawnPos);
    /// Hides a fly-in's picture and keeps it for the next.
    void ReturnFakeBooster(engine::SceneObject* copy);
    void SetBoostersActive(bool active);
    /// A booster is on its way to the tray: it counts (and its tutorial starts) when it lands.
    bool IsBoosterFlyingIn() const { return *mFlyingIn > 0; }

    /// The tray while it lives; nullptr once the scene has destroyed it.
    OrbitUI::BoosterContainer* Tray() const;

    OrbitUI::BoosterContainer* boosterContainer = nullptr;

private:
    /// The tray's boosters while the tray lives, none after: what the save state reads.
    struct LiveBoosters {
        const BoosterManager* owner;
        std::vector<OrbitUI::Booster*>::const_iterator begin() const;
        std::vector<OrbitUI::Booster*>::const_iterator end() const;
    };
    struct TrayView {
        LiveBoosters boosters;
    };

    /// A fly-in's picture and the image that shows its kind.
    struct FakeBooster {
        engine::SceneObject* object = nullptr;
        engine::Image* icon = nullptr;
        engine::LifetimeWatch watch;
    };
    void ShowKind(const FakeBooster& fake, BoosterType type) const;

    static void FillReward(const std::vector<MatchType>& matchTypes, BoosterReward& reward);

    engine::LifetimeWatch mTrayWatch;
    TrayView mTrayView{{this}};
    BoosterReward mReward;
    std::vector<FakeBooster> mSpareFakes;
    std::vector<FakeBooster> mFlyingFakes;
    /// Fly-ins under way; shared, as a fly-in's routine can outlive the manager.
    std::shared_ptr<int> mFlyingIn = std::make_shared<int>(0);

public:
    std::unique_ptr<BoosterSaveState> boosterSaveState;
    TutorialSystem* tutorialSystem = nullptr;
};
