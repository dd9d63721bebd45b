// The dressing of a removal step: cage breaks, the booster burst, the flash where a piece leaves,
// and the flight of a copy of each removed piece to its goal.

#include "presentation/VisualBoardManager.h"

#include "board/BoardSize.h"
#include "engine/Accessibility.h"
#include "engine/DebugLog.h"
#include "engine/ListPool.h"
#include "engine/Math.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "presentation/Board.h"
#include "presentation/GameEffects.h"
#include "presentation/Goal.h"
#include "presentation/GoalsContainer.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/Piece.h"
#include "presentation/RunningLevel.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitImage.h"

#include <exception>
#include <memory>
#include <string>

using OrbitUI::Piece;

namespace {

constexpr float CAGE_BREAK_DURATION = 0.5f;
constexpr int CAGE_BREAK_VIBRATO = 10;
constexpr float CAGE_BREAK_ELASTICITY = 1.0f;
/// A flight starts a little out from the board, so it bows away from the middle.
constexpr float FLIGHT_START_SCALE = 1.1f;

/// One flight in the air for as long as its routine frame lives, however it ends.
struct FlightTicket {
    explicit FlightTicket(std::shared_ptr<int> counter) : mCounter(std::move(counter)) {
        ++*mCounter;
    }
    ~FlightTicket() { --*mCounter; }
    FlightTicket(const FlightTicket&) = delete;
    FlightTicket& operator=(const FlightTicket&) = delete;
    std::shared_ptr<int> mCounter;
};

float ShuffleSpeed() {
    return OrbitConstants::Tuning().SHUFFLE_SPEED;
}

OrbitUI::OrbitParticleSystem* PlayEffect(GameEffects* effects, const char* name,
                                         engine::Vector3 at) {
    OrbitUI::OrbitParticleSystem* fx = effects ? effects->GetParticleSystem(name) : nullptr;
    if (fx) {
        fx->Play(at);
    }
    return fx;
}

engine::Vector3 ImagePosition(const Piece* piece) {
    return piece->image ? piece->image->GetTransform().Position()
                        : piece->GetTransform().Position();
}

} // namespace

engine::Routine
VisualBoardManager::HandleSpecialRemove(const std::vector<BoardUpdateInformation>& info) {
    for (const BoardUpdateInformation& entry : info) {
        if (entry.mType != BoardUpdateInformationType::NEXT_TO_CAGE) {
            continue;
        }
        const auto* cage = dynamic_cast<const BoardInformationNextToCage*>(entry.mInfo.get());
        if (cage) {
            co_await RemoveCage(*cage);
        }
    }
}

engine::Routine
VisualBoardManager::RemoveCage(const BoardInformationNextToCage& boardInformationNextToCage) {
    if (boardInformationNextToCage.mIndices.empty() || !levelManager) {
        co_return;
    }
    const CellIndex& cell = boardInformationNextToCage.mIndices.front();
    engine::SceneObject* cage = levelManager->PopCage({cell[0], cell[1]});
    if (!cage) {
        co_return;
    }
    const engine::LifetimeWatch alive = cage->Watch();
    const engine::Vector3 punch = OrbitConstants::Tuning().CAGE_BREAK_ANIM_SCALE;
    engine::Sequence sequence = engine::Tweens::NewSequence();
    sequence.Insert(0, engine::TransformTweens::PunchPosition(
                           cage->GetTransform(), punch, CAGE_BREAK_DURATION, CAGE_BREAK_VIBRATO,
                           CAGE_BREAK_ELASTICITY, false));
    PlaySound("cageBreak1");
    co_await sequence.WaitForCompletion();
    if (alive.Alive()) {
        cage->Destroy();
    }
}

engine::Routine VisualBoardManager::ShowBoosterAnimation(std::vector<Piece*> pieces) {
    OrbitUI::OrbitParticleSystem* last = nullptr;
    if (pieces.empty()) {
        const engine::Vector3 centre = GetBoardCenterPoint();
        PlayEffect(gameEffects, "boosterRow", centre);
        last = PlayEffect(gameEffects, "boosterCol", centre);
    } else {
        // A booster's list may hold empty cells; the shape is read from the pieces it names.
        auto anchored = [](const Piece* piece) {
            const engine::RectTransform* rect =
                piece ? piece->GetObject().GetRectTransform() : nullptr;
            return rect ? rect->AnchoredPosition() : engine::Vector2{};
        };
        Piece* first = pieces.front();
        Piece* middle = pieces[pieces.size() / 2];
        Piece* lastPiece = pieces.back();
        const engine::Vector2 a = anchored(first), b = anchored(middle), c = anchored(lastPiece);
        const bool isColumn =
            engine::Mathf::Approximately(a.x, b.x) && engine::Mathf::Approximately(b.x, c.x);
        const bool isRow =
            engine::Mathf::Approximately(a.y, b.y) && engine::Mathf::Approximately(b.y, c.y);
        const engine::Vector3 at = first ? ImagePosition(first) : GetBoardCenterPoint();
        if (isColumn) {
            last = PlayEffect(gameEffects, "boosterCol", at);
            PlaySound("booster1");
        } else if (isRow) {
            last = PlayEffect(gameEffects, "boosterRow", at);
            PlaySound("booster1");
        } else {
            // Every piece of one colour: a column burst over each column of the bottom row.
            for (int x = 0; x < BOARD_COLUMNS; ++x) {
                const Piece* bottom = GetPiece(x, 0);
                const engine::Vector3 where =
                    bottom ? ImagePosition(bottom) : GetBoardCenterPoint();
                if (OrbitUI::OrbitParticleSystem* fx =
                        PlayEffect(gameEffects, "boosterCol", where)) {
                    last = fx;
                }
            }
            PlaySound("booster3");
        }
    }
    if (!last) {
        co_return;
    }
    // The pieces leave half-way through the burst.
    const engine::LifetimeWatch alive = last->Watch();
    while (alive.Alive() && last->ps && last->GetObject().ActiveInHierarchy() &&
           last->ps->Elapsed() < last->ps->Duration() * 0.5f) {
        co_await engine::EndOfFrame{};
    }
}

void VisualBoardManager::PlayTeleportEffect(engine::Vector2 position) {
    float z = 0.0f;
    if (gameUI && gameUI->canvasMain) {
        z = gameUI->canvasMain->GetTransform().Position().z;
    }
    PlayEffect(gameEffects, "teleport", {position.x, position.y, z});
}

engine::Routine VisualBoardManager::FlyToGoal(std::string goalID, int typeID,
                                              engine::Vector3 position) {
    const FlightTicket ticket(mFlightsInAir);
    isAnimationRunning = true;
    OrbitUI::GoalsContainer* container = gameUI ? gameUI->goalsContainer : nullptr;
    OrbitUI::Goal* goal = container ? container->Find(goalID) : nullptr;
    // Every removed piece counts for the match-any goal, whatever its own.
    std::string anyName;
    if (levelManager && board && board->grid && board->grid->matchAnySprite) {
        anyName = board->grid->matchAnySprite->name;
        levelManager->UpdateGoalBackendTarget(anyName, -1, true);
        levelManager->UpdateGoal(anyName, -1, true);
    }
    // A colour with no goal of its own falls back to the first goal; when that is the match-any
    // goal the piece has been counted there already and must not count twice.
    const bool countedAlready =
        goal && !anyName.empty() && goal->id == anyName && goalID != anyName;
    if (!goal) {
        co_return;
    }
    const engine::LifetimeWatch goalAlive = goal->Watch();
    Piece* copy =
        goal->imageIcon && goal->imageIcon->image && board ? board->GetPieceFromPool() : nullptr;
    engine::Sequence flight;
    if (copy) {
        const engine::Vector3 target = goal->imageIcon->image->GetTransform().Position();
        copy->SetType(typeID);
        if (engine::RectTransform* rect = copy->GetObject().GetRectTransform()) {
            rect->SetPivot({0.5f, 0.5f});
        }
        copy->GetTransform().SetPosition(position);
        const engine::Vector3 middle = container->GetTransform().Position();
        engine::PathOptions options;
        options.type = engine::PathType::CATMULL_ROM;
        options.mode = engine::PathMode::FULL_3D;
        options.resolution = 10;
        std::vector<engine::Vector3> wayPoints = engine::ListPool<engine::Vector3>::Take();
        if (engine::Accessibility::ReduceMotion()) {
            // Straight from the board to the icon, no swing out through the goals row; in the
            // same time, so whatever waits for the flight waits as long.
            options.type = engine::PathType::LINEAR;
            wayPoints.assign({position, target});
        } else {
            wayPoints.assign({position * FLIGHT_START_SCALE, middle, target});
        }
        flight = engine::Tweens::NewSequence();
        flight.Insert(0, engine::TransformTweens::Path(copy->GetTransform(), std::move(wayPoints),
                                                       ShuffleSpeed() * 0.5f, options));
    }
    // The piece's own goal counts now, as the flight leaves, so the level sees it at once.
    if (levelManager && !countedAlready) {
        levelManager->UpdateGoalBackendTarget(goalID, -1, true);
        levelManager->UpdateGoal(goalID, -1, true);
    }
    if (!copy) {
        // Nothing to fly (no icon to aim at, or no spare piece): counted, and landed.
        isAnimationRunning = false;
        co_return;
    }
    const engine::LifetimeWatch copyAlive = copy->GetObject().Watch();
    OrbitUI::Board* home = board;
    const engine::LifetimeWatch homeAlive = home->Watch();
    flight.OnComplete([copy, copyAlive, home, homeAlive] {
        if (copyAlive.Alive() && homeAlive.Alive()) {
            home->ReturnPieceToPool(copy);
        }
    });
    std::weak_ptr<engine::TweenCore> self = flight.Core();
    flight.OnUpdate([copy, copyAlive, goalAlive, self] {
        try {
            if (!goalAlive.Alive() && copyAlive.Alive()) {
                // The level's goals were rebuilt under the flight: the copy goes with them.
                copy->Hide(true);
                copy->GetObject().Destroy();
                if (const std::shared_ptr<engine::TweenCore> core = self.lock()) {
                    core->Kill(false);
                }
            }
        } catch (const std::exception& e) {
            engine::DebugLog::LogError(std::string("Goal flying exception: ") + e.what());
        }
    });
    co_await flight.WaitForCompletion();
    isAnimationRunning = false;
}
