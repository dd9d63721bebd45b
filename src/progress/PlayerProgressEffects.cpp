/*
 * Plays the visible answer to a removal: coin bursts and a panel shake at once, popups as routines
 * that wait on tweens. The constructor reads the tuning, the backdrop and the templates; a pool it
 * can't build stays null, which ends the matching routine early. Rating popups that run together
 * share two lists, the ratings on show and the heights they hold, and each routine takes its own
 * entries out again. The routines use members after they resume, so this object has to outlive
 * them.
 */
#include "progress/PlayerProgressEffects.h"

#include "audio/AudioManager.h"
#include "engine/DebugLog.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/GameEffects.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/Piece.h"
#include "progress/PlayerProgress.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "ui/OrbitUIElement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int SCORE_POPUPS_AT_START = 12;
constexpr int RATING_POPUPS_AT_START = 3;
constexpr float RATING_SLIDE_TIME = 0.1f;

float Height(const engine::SceneObject& object) {
    const engine::RectTransform* rt = object.GetRectTransform();
    return rt ? rt->Size().y : 0.0f;
}

// Named a speed, but it fills the argument where the rating slides pass RATING_SLIDE_TIME, so a
// larger value makes the rise slower.
float CoinFlyingSpeed() {
    return OrbitConstants::Tuning().COIN_FLYING_SPEED;
}

float RatingDelay() {
    return OrbitConstants::Tuning().POPUP_SCORE_TEXT_DELAY;
}

} // namespace

PlayerProgressEffects::PlayerProgressEffects(GameUI* gameUI, GameEffects* gameEffects)
    : effects(gameEffects), ui(gameUI) {
    scoreTextPairs = OrbitConstants::Tuning().POPUP_SCORE_TEXT;
    if (!ui) {
        engine::DebugLog::LogWarning("The progress effects have no UI to show popups on");
        return;
    }
    playerProgUI = ui->playerProgress;
    bg_scene = ui->GetElement("bg_scene");
    if (bg_scene) {
        mBackdropWatch = bg_scene->Watch();
        // The names run against the values: for a backdrop at y -800 that is 300 high, ratingMinY
        // becomes 800 and ratingMaxY 500. RatingBand puts the ends in order.
        const float worldY = std::fabs(bg_scene->GetTransform().Position().y);
        ratingMinY = static_cast<int>(worldY);
        ratingMaxY = static_cast<int>(worldY - Height(bg_scene->GetObject()));
    }
    engine::DebugLog::Log(" _" + std::to_string(ratingMaxY));
    engine::DebugLog::Log(" _" + std::to_string(ratingMinY));

    engine::SceneObject* canvas = ui->canvasMain ? &ui->canvasMain->GetObject() : nullptr;
    if (!playerProgUI || !canvas) {
        engine::DebugLog::LogWarning("The progress effects have no panel or canvas for popups");
        return;
    }
    if (playerProgUI->scorePopup.Valid()) {
        scorePopupPool =
            std::make_unique<OrbitPool>(playerProgUI->scorePopup, canvas, SCORE_POPUPS_AT_START);
    }
    if (playerProgUI->ratingPopup.Valid()) {
        ratingPopupPool =
            std::make_unique<OrbitPool>(playerProgUI->ratingPopup, canvas, RATING_POPUPS_AT_START);
        // Every copy starts as the template does; read it before any copy has moved.
        const std::vector<engine::SceneObject*> copies = ratingPopupPool->AllObjects();
        if (!copies.empty()) {
            mRatingTemplateHeight = Height(*copies.front());
            mRatingTemplateX = copies.front()->GetTransform().LocalPosition().x;
        }
    }
}

PlayerProgressEffects::~PlayerProgressEffects() = default;

void PlayerProgressEffects::PlayCoinEffect(const std::vector<OrbitUI::Piece*>& removedPieces) {
    if (!playerProgUI) {
        return;
    }
    const int count = static_cast<int>(removedPieces.size());
    // Null entries count too, so the shake follows the length of the list: 4 entries give a
    // strength of 16, 6 give 24.
    if (count > 3) {
        const float strength = 4.0f * static_cast<float>(count);
        engine::TransformTweens::ShakePosition(playerProgUI->GetTransform(), 1.0f,
                                               {strength, strength, strength}, 10, 90.0f, true,
                                               true);
    }
    if (!effects) {
        return;
    }
    const engine::Vector3 centre = playerProgUI->centerPoint
                                       ? playerProgUI->centerPoint->Position()
                                       : playerProgUI->GetTransform().Position();
    for (const OrbitUI::Piece* piece : removedPieces) {
        if (!piece) {
            continue;
        }
        // A point on the unit sphere: uniform height, uniform turn around it.
        const float z = mRandom.Range(-1.0f, 1.0f);
        const float turn = mRandom.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        // The radius of the sphere's slice at height z: z = 0.6 gives 0.8, and 0.36 + 0.64 = 1
        // keeps the offset at length 1. The max keeps a value just below zero from turning the
        // root into NaN.
        const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const engine::Vector3 offset{ring * std::cos(turn), ring * std::sin(turn), z};
        if (OrbitUI::OrbitParticleSystem* coins = effects->GetParticleSystem("coinFireworks2")) {
            coins->Play({centre.x + 5.0f * offset.x, centre.y + 5.0f * offset.y,
                         centre.z + 5.0f * offset.z});
        }
    }
}

engine::Routine PlayerProgressEffects::ShowScorePopup(engine::Vector3 position,
                                                      int pointsPerPiece) {
    if (!scorePopupPool) {
        co_return;
    }
    engine::SceneObject* popup = scorePopupPool->Pop();
    if (!popup) {
        co_return;
    }
    // Taken before the wait, because the popup may be destroyed while it rises; only a living one
    // goes back to the pool.
    const engine::LifetimeWatch watch = popup->Watch();
    auto* window = popup->GetComponent<OrbitUI::PopupScore>();
    if (window && window->textPoints) {
        window->textPoints->SetText(std::to_string(pointsPerPiece));
    }
    popup->GetTransform().SetPosition(position);
    if (window) {
        window->Show();
    }
    engine::Tween rise = engine::TransformTweens::MoveY(popup->GetTransform(), position.y + 10.0f,
                                                        CoinFlyingSpeed());
    co_await rise.WaitForCompletion();
    if (watch.Alive()) {
        scorePopupPool->ReturnToPool(popup);
    }
}

bool PlayerProgressEffects::ChooseRating(int points, std::string& rating) const {
    rating.clear();
    if (scoreTextPairs.empty() || points < scoreTextPairs.front().amount) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < scoreTextPairs.size(); ++i) {
        // Thresholds have to ascend. A range includes its lower end but not its upper: with 100,
        // 200 and 300, a score of 200 fails the first range and matches the second.
        if (scoreTextPairs[i].amount <= points && points < scoreTextPairs[i + 1].amount) {
            rating = scoreTextPairs[i].key;
        }
    }
    return true;
}

engine::Routine PlayerProgressEffects::ShowRatingPopup(int points) {
    std::string rating;
    if (!ChooseRating(points, rating)) {
        co_return;
    }
    co_await AnimateRatingPopup(std::move(rating));
}

bool PlayerProgressEffects::IsHeightFree(int y, int min, int max, int padding) const {
    for (int h : scorePopupPositions) {
        // In a band of 400 to 900 with a padding of 80, a popup at 500 takes 460 to 539; one at
        // 420 is cut to 400 to 459.
        const int below = std::clamp(h - padding / 2, min, max);
        const int above = std::clamp(h + padding / 2, min, max);
        // Each showing popup takes [below, above): with the lower edge counted as taken, a
        // popup at the band's bottom blocks that height too, so two never sit on one line.
        if (below <= y && y < above) {
            return false;
        }
    }
    return true;
}

void PlayerProgressEffects::RatingBand(int& min, int& max) const {
    int minY = ratingMinY;
    int maxY = ratingMaxY;
    // Measured afresh for each popup, from the anchored position; the stored ends serve only when
    // the backdrop is gone or has no rect.
    if (bg_scene && mBackdropWatch.Alive()) {
        if (const engine::RectTransform* rt = bg_scene->GetRectTransform()) {
            const float anchoredY = std::fabs(rt->AnchoredPosition().y);
            minY = static_cast<int>(anchoredY);
            maxY = static_cast<int>(anchoredY - rt->Size().y) - 100;
        }
    }
    // The lower end sits in maxY: anchored at -900 and 400 high, the backdrop gives minY 900 and
    // maxY 400, so the band is 400 to 900.
    min = maxY;
    max = minY;
    char line[48];
    // At most 34 characters even with the longest numbers, so the buffer holds it; the max turns a
    // failed call's negative length into an empty line.
    const int length = std::snprintf(line, sizeof line, "min: %d, max: %d", min, max);
    engine::DebugLog::Log(std::string_view(line, static_cast<std::size_t>(std::max(length, 0))));
    // A band given upside down (the built-in one without a backdrop is) still holds its heights.
    if (min > max) {
        std::swap(min, max);
    }
}

engine::Routine PlayerProgressEffects::AnimateRatingPopup(std::string rating) {
    // One popup per rating text at a time: a repeat while the first still shows is dropped, not
    // queued.
    if (std::find(currentRatings.begin(), currentRatings.end(), rating) != currentRatings.end()) {
        co_return;
    }
    if (!ratingPopupPool) {
        co_return;
    }
    engine::SceneObject* popup = ratingPopupPool->Pop();
    if (!popup) {
        co_return;
    }
    // Listed before the first wait, so a second routine for the same rating finds it. Each exit
    // below has to remove it, or this rating would stay blocked.
    currentRatings.push_back(rating);
    const engine::LifetimeWatch watch = popup->Watch();
    auto* window = popup->GetComponent<OrbitUI::PopupRating>();
    if (window && window->textRating) {
        window->textRating->SetText(rating);
    }
    popup->SetAsFirstSibling();
    if (window) {
        window->Show();
    }

    int min = 0;
    int max = 0;
    RatingBand(min, max);
    const int padding = static_cast<int>(mRatingTemplateHeight);
    int y = mRandom.Range(min, max);
    // A taken height is drawn anew once a frame. Heights come free only when other routines
    // finish, so without the wait a full band would hang the game here.
    while (!IsHeightFree(y, min, max, padding)) {
        y = mRandom.Range(min, max);
        co_await engine::EndOfFrame{};
        if (!watch.Alive()) {
            // No height is listed yet at this point, so only the rating has to be withdrawn.
            std::erase(currentRatings, rating);
            co_return;
        }
    }
    // No wait lies between the passed test and this line, so no other routine can claim the height
    // in between.
    scorePopupPositions.push_back(y);
    engine::Transform& t = popup->GetTransform();
    engine::Vector3 local = t.LocalPosition();
    local.y = static_cast<float>(y);
    t.SetLocalPosition(local);

    const float slideTo = static_cast<float>(mRandom.Range(-100, 100));
    // In to a local x near 0, a pause, then out to the mirror of the template's x: a template at
    // -800 leaves at 800.
    engine::Sequence slide = engine::Tweens::NewSequence();
    slide.Append(engine::TransformTweens::MoveLocalX(t, slideTo, RATING_SLIDE_TIME)
                     .SetEase(engine::Ease::IN_OUT_EXPO));
    slide.AppendInterval(RatingDelay());
    slide.Append(engine::TransformTweens::MoveLocalX(t, -mRatingTemplateX, RATING_SLIDE_TIME)
                     .SetEase(engine::Ease::IN_OUT_EXPO));
    if (AudioManager::Instance) {
        AudioManager::Instance->PlayEffect("scorePopup");
    }
    co_await slide.WaitForCompletion();
    if (watch.Alive()) {
        ratingPopupPool->ReturnToPool(popup);
    }

    // Done even when the popup is gone, since a leftover entry would block its height for later
    // ratings.
    if (auto it = std::find(scorePopupPositions.begin(), scorePopupPositions.end(), y);
        it != scorePopupPositions.end()) {
        scorePopupPositions.erase(it);
    }
    std::erase(currentRatings, rating);
}
