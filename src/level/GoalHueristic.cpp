/*
 * Generates a level's goals: how many, how large and for which sprites. GetSimpleGoalData drives
 * the rest: GetGoalCount keeps the list within the number of distinct sprites on the board,
 * GetDifficulty scales the targets, and GetRandomSprites then picks the sprites. Targets and
 * sprites pair up by index, and slot 0 is the match-any goal when that option is on and the level
 * has no boss.
 */
#include "level/GoalHueristic.h"

#include "engine/DebugLog.h"
#include "engine/Random.h"
#include "stage/OrbitConstants.h"

#include <algorithm>
#include <cmath>

GoalHueristic::GoalHueristic(const GoalLevelSource& levelManager, bool use_match_goal)
    : levelManager(levelManager), use_match_goal(use_match_goal) {}

// Climbs within each boss cycle and then starts again from 0: with a frequency of 5, level 7 gives
// 2 / 5 = 0.4.
float GoalHueristic::GetDifficulty(int level) const {
    if (levelManager.IsBossLevel()) {
        return 1.0f;
    }
    float frequency = static_cast<float>(OrbitConstants::Tuning().BOSS_FREQUENCY.x);
    float f = std::fmod(static_cast<float>(level), frequency);
    // A frequency of 0 would make this 0/0; such a game has no boss rhythm to climb.
    if (!std::isfinite(f)) {
        return 0.0f;
    }
    return f / frequency;
}

int GoalHueristic::GetGoalCount(int level) const {
    if (levelManager.IsBossLevel()) {
        return 1;
    }
    float l = static_cast<float>(level);
    // Grows slowly with the level: level 10 gives 0.5 * ln(101), about 2.3, so 2 extra goals.
    int extra = static_cast<int>(0.5f * std::log(l * l + 1.0f));
    int wanted = std::max(0, OrbitConstants::Tuning().GOAL_TARGET_RANGE.x + extra);
    return std::min(wanted, static_cast<int>(GetPieceSprites().size()));
}

GoalsData GoalHueristic::GetSimpleGoalData(int level) const {
    const OrbitConstants& constants = OrbitConstants::Tuning();
    const bool boss = levelManager.IsBossLevel();
    const float d = constants.GOAL_DIFFICULTY;
    const float r = GetDifficulty(level);
    const int n = GetGoalCount(level);
    std::vector<int> targets(static_cast<size_t>(n), 0);
    if (n == 0) {
        // A board with no pieces names no goal; the sprite draw would find nothing to pick.
        return GoalsData(std::move(targets), {});
    }

    size_t first = 0;
    if (boss) {
        targets[0] = levelManager.GetCagedGoalCount();
        first = 1;
    }
    const float lnLevel = std::log(static_cast<float>(level) + 1.0f);
    for (size_t i = first; i < targets.size(); ++i) {
        float u = engine::Random::Range(2.0f, 4.0f);
        // With d 10, r 0.4 and u 3, level 7 adds 10 * 0.4 * 3 * ln(8), about 24.9, cut to 24.
        targets[i] = constants.GOAL_TARGET_RANGE.y + static_cast<int>(d * r * (u * lnLevel));
    }
    if (use_match_goal && !boss) {
        long long others = 0;
        for (size_t i = 1; i < targets.size(); ++i) {
            others += targets[i];
        }
        // Replaces the value drawn for slot 0: other targets of 10 and 11 give 25.2, cut to 25.
        targets[0] = static_cast<int>(1.2f * static_cast<float>(others));
    }
    return GoalsData(std::move(targets), GetRandomSprites(n));
}

std::vector<GoalHueristic::SpritePtr> GoalHueristic::GetRandomSprites(int count) const {
    std::vector<SpritePtr> available = GetPieceSprites();
    std::vector<SpritePtr> result(static_cast<size_t>(std::max(count, 0)));
    if (result.empty()) {
        return result;
    }
    if (levelManager.IsBossLevel()) {
        if (!available.empty()) {
            // A boss level makes no random draw; it takes the distinct sprite that appeared last
            // on the board.
            result.back() = available.back();
        }
        return result;
    }
    for (SpritePtr& entry : result) {
        if (available.empty()) {
            break; // more goals than colours: callers keep the count within the board's
        }
        int index = engine::Random::Range(0, static_cast<int>(available.size()));
        entry = available[static_cast<size_t>(index)];
        // Removing the drawn sprite keeps two goals from asking for the same one.
        available.erase(available.begin() + index);
    }
    if (use_match_goal) {
        result.front() = levelManager.GetMatchAnySprite();
    }
    return result;
}

std::vector<GoalHueristic::SpritePtr> GoalHueristic::GetPieceSprites() const {
    std::vector<SpritePtr> distinct;
    for (const SpritePtr& sprite : levelManager.GetBoardPieceSprites()) {
        if (!sprite) {
            continue;
        }
        // Compared by name, so separate sprite objects with the same name count once.
        bool seen = std::any_of(distinct.begin(), distinct.end(),
                                [&](const SpritePtr& s) { return s->name == sprite->name; });
        if (!seen) {
            distinct.push_back(sprite);
        }
    }
    return distinct;
}
