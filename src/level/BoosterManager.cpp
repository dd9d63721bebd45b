/*
 * Turns match shapes into boosters, flies a picture of each from the match to the tray and raises
 * the tray's count when it lands. ConvertToBoosterReward() starts one AnimateBoosterCreation()
 * routine per booster; the routine borrows a picture from CreateFakeBooster(), waits for the
 * flight, then calls AddToBooster() and ReturnFakeBooster(). Pictures move between a flying list
 * and a spare list so that later flights can reuse them. The scene owns the tray and the pictures
 * and may destroy them at any time, so both are checked through lifetime watches before use.
 */
#include "level/BoosterManager.h"

#include "engine/DebugLog.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "presentation/AnimUtils.h"
#include "presentation/BoosterContainer.h"
#include "stage/GameHost.h"
#include "stage/OrbitConstants.h"
#include "tutorial/TutorialSystem.h"
#include "ui/OrbitImage.h"
#include "ui/UIUtils.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

/// What each match shape earns, with the rarity recorded for each booster.
void AppendReward(MatchType type, BoosterReward& reward) {
    // Both lists grow together, so rarities[i] belongs to boosters[i]. Entries are appended:
    // HORIZONTAL_4 followed by T_5 gives ROW and ALL_OF_TYPE with rarities 0 and 40.
    auto add = [&reward](BoosterType booster, int rarity) {
        reward.boosters.push_back(booster);
        reward.rarities.push_back(rarity);
    };
    switch (type) {
    case MatchType::HORIZONTAL_4:
        add(BoosterType::ROW, 0);
        break;
    case MatchType::HORIZONTAL_5:
        add(BoosterType::ROW, 20);
        add(BoosterType::ROW, 20);
        break;
    case MatchType::VERTICAL_4:
        add(BoosterType::COL, 0);
        break;
    case MatchType::VERTICAL_5:
        add(BoosterType::COL, 30);
        add(BoosterType::COL, 30);
        break;
    case MatchType::T_5:
        add(BoosterType::ALL_OF_TYPE, 40);
        break;
    case MatchType::T_6:
        add(BoosterType::ALL_OF_TYPE, 50);
        add(BoosterType::ALL_OF_TYPE, 50);
        break;
    case MatchType::T_7:
        add(BoosterType::ROW, 100);
        add(BoosterType::COL, 100);
        add(BoosterType::COL, 100);
        add(BoosterType::ALL_OF_TYPE, 100);
        break;
    // Other shapes earn no booster.
    default:
        break;
    }
}

} // namespace

BoosterManager::BoosterManager(OrbitUI::BoosterContainer* container, TutorialSystem* tutorial)
    : boosterContainer(container),
      mTrayWatch(container ? container->Watch() : engine::LifetimeWatch{}),
      tutorialSystem(tutorial) {
    // The scene may destroy the tray before this manager goes: the save state reads the tray
    // through the watch, so it then sees no boosters instead of freed ones.
    boosterSaveState = std::make_unique<BoosterSaveState>(mTrayView);
    if (boosterContainer) {
        // The tray gets a plain pointer to an object this manager owns, which is why the
        // destructor has to take it back.
        boosterContainer->boosterSaveState = boosterSaveState.get();
    }
}

BoosterManager::~BoosterManager() {
    OrbitUI::BoosterContainer* tray = Tray();
    // Cleared only if it is still this manager's save state, so a tray that has since been given
    // another one keeps it.
    if (tray && tray->boosterSaveState == boosterSaveState.get()) {
        tray->boosterSaveState = nullptr;
    }
}

// The stored pointer is not reset when the tray dies; only the watch tells. Call this again after
// any wait instead of holding on to an earlier result.
OrbitUI::BoosterContainer* BoosterManager::Tray() const {
    return boosterContainer && mTrayWatch.Alive() ? boosterContainer : nullptr;
}

namespace {
const std::vector<OrbitUI::Booster*>& LiveList(const OrbitUI::BoosterContainer* tray) {
    // begin() and end() are fetched by separate calls, so without a tray both must refer to the
    // same lasting empty list for the loop to end properly.
    static const std::vector<OrbitUI::Booster*> sNone;
    return tray ? tray->boosters : sNone;
}
} // namespace

std::vector<OrbitUI::Booster*>::const_iterator BoosterManager::LiveBoosters::begin() const {
    return LiveList(owner->Tray()).begin();
}

std::vector<OrbitUI::Booster*>::const_iterator BoosterManager::LiveBoosters::end() const {
    return LiveList(owner->Tray()).end();
}

void BoosterManager::CreateBoosters() {
    OrbitUI::BoosterContainer* tray = Tray();
    // A tray that already has boosters is left alone, so a repeated call neither duplicates them
    // nor overwrites their counts.
    if (!tray || !tray->boosters.empty()) {
        return;
    }
    const auto saved = boosterSaveState->GetSavedBoosterData();
    if (!saved) {
        return;
    }
    tray->boosters.clear();
    for (int i = 0; i < BoosterSaveState::SAVED_BOOSTER_TYPES; ++i) {
        tray->CreateBooster(saved->typeIds[i], saved->counts[i]);
    }
}

void BoosterManager::CreateBooster(int id) {
    if (OrbitUI::BoosterContainer* tray = Tray()) {
        // Starts at 0 because AddToBooster() adds the earned amount afterwards; any other start
        // would be counted on top.
        tray->CreateBooster(id, 0);
    }
}

void BoosterManager::AddToBooster(int typeID, int amount, bool isIncremental) {
    OrbitUI::BoosterContainer* tray = Tray();
    if (!tray) {
        engine::DebugLog::LogWarning("BoosterManager: no booster tray for booster " +
                                     std::to_string(typeID));
        return;
    }
    OrbitUI::Booster* booster = tray->Find(typeID);
    if (!booster) {
        CreateBooster(typeID);
        // Looked up again because CreateBooster() returns nothing, and the result is tested below
        // in case no booster was made.
        booster = tray->Find(typeID);
        // Reached only for a type the tray did not have yet, so a booster already there gains its
        // amount without a tutorial.
        if (tutorialSystem && GameHost::Instance) {
            GameHost::Instance->StartRoutine(tutorialSystem->StartBoosterTutorial(typeID));
        }
    }
    if (booster) {
        booster->Add(amount, isIncremental);
    }
}

// Works out the reward alone: no flight starts, no count changes and the shared mReward is not
// touched.
BoosterReward BoosterManager::MakeReward(const std::vector<MatchType>& matchTypes) {
    BoosterReward reward;
    FillReward(matchTypes, reward);
    return reward;
}

void BoosterManager::FillReward(const std::vector<MatchType>& matchTypes, BoosterReward& reward) {
    // The reward object is reused between calls, so everything from the previous match is cleared
    // first. The centre stays at its default unless the caller sets it.
    reward.boosters.clear();
    reward.rarities.clear();
    reward.centerIndexOfMatch = {};
    for (MatchType type : matchTypes) {
        AppendReward(type, reward);
    }
}

// The result refers to mReward and is overwritten by the next call, so copy it to keep it. Only
// the first spawn position is used, and every booster starts there: a VERTICAL_5 launches two
// flights from one point, each adding 1 to COL.
const BoosterReward&
BoosterManager::ConvertToBoosterReward(const std::vector<MatchType>& matchTypes,
                                       const std::vector<engine::Vector3>& spawnPositions) {
    BoosterReward& reward = mReward;
    FillReward(matchTypes, reward);
    if (!spawnPositions.empty()) {
        reward.centerIndexOfMatch = spawnPositions.front();
    }
    for (BoosterType type : reward.boosters) {
        if (GameHost::Instance) {
            GameHost::Instance->StartRoutine(
                AnimateBoosterCreation(type, reward.centerIndexOfMatch));
        } else {
            // No host for the fly-in: the booster still counts.
            AddToBooster(static_cast<int>(type), 1, true);
        }
    }
    return reward;
}

// Gives a picture for one flight, reusing a spare if one fits. Null means there is no tray, no
// valid template or no copy could be made, and callers must cope with that.
engine::SceneObject* BoosterManager::CreateFakeBooster(BoosterType type, engine::Vector3 spawnPos) {
    OrbitUI::BoosterContainer* tray = Tray();
    if (!tray || !tray->boosterTemplate.Valid()) {
        return nullptr;
    }
    engine::Canvas* canvas = OrbitUI::UIUtils::MainCanvas();
    engine::SceneObject* parent = canvas ? &canvas->GetObject() : &tray->GetObject();
    while (!mSpareFakes.empty()) {
        FakeBooster fake = mSpareFakes.back();
        mSpareFakes.pop_back();
        // The watch has to be asked first, since the other two tests read the object. A spare that
        // fails is already off the list and is simply forgotten.
        if (!fake.watch.Alive() || fake.object->MarkedForDestroy() ||
            fake.object->Parent() != parent) {
            continue;
        }
        fake.object->GetTransform().SetPosition(spawnPos);
        fake.object->GetTransform().SetRotation(engine::Quaternion::Identity());
        ShowKind(fake, type);
        fake.object->SetActive(true);
        mFlyingFakes.push_back(fake);
        return fake.object;
    }
    engine::Scene& scene = tray->GetScene();
    engine::SceneObject* copy =
        scene.Instantiate(tray->boosterTemplate, parent, spawnPos, engine::Quaternion::Identity());
    if (!copy) {
        return nullptr;
    }
    FakeBooster fake{copy, nullptr, copy->Watch()};
    if (auto* booster = copy->GetComponent<OrbitUI::Booster>()) {
        // The icon is picked up before the Booster component is destroyed below, because it is
        // reached through that component and ShowKind() needs it on each reuse.
        if (booster->imageIcon) {
            fake.icon = booster->imageIcon->image;
        }
        // A flying copy is only a picture: it must not take presses.
        scene.DestroyImmediate(booster);
    }
    ShowKind(fake, type);
    copy->SetActive(true);
    mFlyingFakes.push_back(fake);
    return copy;
}

void BoosterManager::ShowKind(const FakeBooster& fake, BoosterType type) const {
    const OrbitUI::BoosterContainer* tray = Tray();
    const int index = static_cast<int>(type);
    // The type serves as an index into the tray's sprites; when it does not fit, or there is no
    // icon, the picture stays as it is.
    if (fake.icon && tray && index >= 0 && index < static_cast<int>(tray->boosterSprites.size())) {
        fake.icon->SetSprite(tray->boosterSprites[static_cast<size_t>(index)]);
    }
}

void BoosterManager::ReturnFakeBooster(engine::SceneObject* copy) {
    auto it = std::find_if(mFlyingFakes.begin(), mFlyingFakes.end(),
                           [copy](const FakeBooster& fake) { return fake.object == copy; });
    // A copy not listed as flying is ignored, so returning one twice cannot put it among the
    // spares twice.
    if (it == mFlyingFakes.end()) {
        return;
    }
    // Copied out first because erase() invalidates the iterator. A copy that died in flight still
    // leaves the flying list but is not kept as a spare.
    const FakeBooster fake = *it;
    mFlyingFakes.erase(it);
    if (fake.watch.Alive()) {
        fake.object->SetActive(false);
        mSpareFakes.push_back(fake);
    }
}

engine::Routine BoosterManager::AnimateBoosterCreation(BoosterType type, engine::Vector3 spawnPos) {
    // Counts this flight for as long as the routine's frame exists, so the number also drops if
    // the routine is destroyed halfway. It holds its own share of the counter, which therefore
    // stays valid even if the manager goes first.
    struct InFlight {
        std::shared_ptr<int> count;
        explicit InFlight(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        ~InFlight() { --*count; }
    } inFlight{mFlyingIn};
    engine::SceneObject* copy = CreateFakeBooster(type, spawnPos);
    // The goal is the booster of this type in the tray, else the tray's centre point, else the
    // start itself. It is fixed before the flight and does not follow later changes.
    engine::Vector3 target = spawnPos;
    if (OrbitUI::BoosterContainer* tray = Tray()) {
        if (tray->centerPoint) {
            target = tray->centerPoint->Position();
        }
        for (OrbitUI::Booster* booster : tray->boosters) {
            if (booster && booster->typeID == static_cast<int>(type)) {
                target = booster->GetTransform().Position();
            }
        }
    }
    const float duration = OrbitConstants::Tuning().BOOSTER_FLY_IN_SPEED;
    // Taken before the wait, as the scene may destroy the copy while it is flying.
    engine::LifetimeWatch copyWatch = copy ? copy->Watch() : engine::LifetimeWatch{};
    if (copy) {
        co_await AnimUtils::Animate(copy->GetTransform(), target, false, duration,
                                    engine::Ease::LINEAR);
    } else {
        // Without a picture the routine still waits the same duration, so the count does not jump
        // ahead of a normal flight.
        co_await engine::WaitSecondsRealtime{duration};
    }
    try {
        // The count comes first and does not depend on the copy, so a destroyed picture does not
        // cost the player the booster.
        AddToBooster(static_cast<int>(type), 1, true);
        if (copy && copyWatch.Alive()) {
            ReturnFakeBooster(copy);
        }
    } catch (const std::exception& e) {
        engine::DebugLog::LogError(std::string("Exception in booster animation: ") + e.what());
    }
}

void BoosterManager::SetBoostersActive(bool active) {
    if (OrbitUI::BoosterContainer* tray = Tray()) {
        tray->SetBoostersActive(active);
    }
}
