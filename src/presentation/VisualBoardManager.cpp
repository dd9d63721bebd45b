/*
 * Takes moves from a queue and turns each one's packets into timed animation on the board view,
 * one step after another. Steps change the grid's cell records as well as moving pieces, so a
 * later step can find its pieces by cell. Removals hide pieces and park them in removedPieces;
 * fills take them back with a new type. When a move ends, ReplaceBoard lays the model's resulting
 * layout over the pieces. Goal flights, score effects and lazy sprite refreshes run beside
 * playback through StartOnHost.
 */
#include "presentation/VisualBoardManager.h"

#include "audio/AudioManager.h"
#include "board/BoardManager.h"
#include "board/BoardMessageCreateNewBoard.h"
#include "core/GameManager.h"
#include "debug/DebugSettingsManager.h"
#include "engine/Accessibility.h"
#include "engine/DebugLog.h"
#include "engine/ListPool.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPath.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/UserExperienceManager.h"
#include "matching/MatchUtil.h"
#include "presentation/AnimUtils.h"
#include "presentation/Board.h"
#include "presentation/GameEffects.h"
#include "presentation/OrbitParticleSystem.h"
#include "presentation/Piece.h"
#include "presentation/RunningLevel.h"
#include "progress/PlayerProgress.h"
#include "progress/PlayerProgressManager.h"
#include "stage/GameHost.h"
#include "stage/GameUI.h"
#include "stage/OrbitConstants.h"
#include "stage/OrbitRefs.h"
#include "ui/OrbitGrid.h"
#include "ui/UIMarkers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

using OrbitUI::Piece;

namespace {

// Seconds of real time between two refreshed pieces in LazyUpdateSprites; 64 pieces would take 64
// x 0.05 = 3.2 s.
constexpr float LAZY_SPRITE_INTERVAL = 0.05f;

float SwapSpeed() {
    return OrbitConstants::Tuning().SWAP_SPEED;
}
float ShuffleSpeed() {
    return OrbitConstants::Tuning().SHUFFLE_SPEED;
}

/// How far along the path (0..1 of its length) the first way point after the start lies. A
/// Catmull-Rom curve runs through every way point, so the closest sample is the way point.
float ProgressAtFirstWayPoint(const engine::TweenPath& path) {
    const std::vector<engine::TweenPath::Point>& points = path.WayPoints();
    // Two points are just start and destination, with no marker between them, so the answer is the
    // end of the path.
    if (points.size() < 3) {
        return 1.0f;
    }
    const engine::TweenPath::Point target = points[1];
    // Samples lie 1/200 = 0.005 apart, which bounds how exactly the way point can be placed along
    // the path.
    constexpr int SAMPLES = 200;
    float best = 1.0f;
    float bestDistance = INFINITY;
    for (int i = 0; i <= SAMPLES; ++i) {
        const float t = static_cast<float>(i) / SAMPLES;
        const engine::TweenPath::Point p = path.At(t);
        const float dx = p.x - target.x, dy = p.y - target.y, dz = p.z - target.z;
        const float d = dx * dx + dy * dy + dz * dz;
        // Strictly less keeps the earliest sample on a tie, as when the path comes back through
        // the same point later.
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

} // namespace

/// What the pieces of one shuffle share: the flights and the sequence that holds them, when the
/// first of them passes its first marker, and whether the board has been retyped.
struct VisualBoardManager::ShuffleFlight {
    // Weak, so a flight kept for reuse does not keep finished tweens alive.
    std::vector<std::weak_ptr<engine::TweenCore>> paths;
    // Weak because the sequence's update callback holds this flight: a strong pointer back would
    // close a cycle, and neither would be freed.
    std::weak_ptr<engine::TweenCore> clock;
    float duration = 0.0f;
    /// Below zero until the paths have been laid out (they are when the flights start).
    float firstPass = -1.0f;
    engine::Ease ease = engine::Ease::IN_OUT_BACK;
    // Set by whichever callback retypes the board first; the update and completion callbacks both
    // check it, so the change happens once per shuffle.
    bool isBoardReplaced = false;
};

// Hands out the shared state for a new shuffle with every field reset. A use count of one means
// only mShuffleFlight still holds it, so no callback can see the reset.
std::shared_ptr<VisualBoardManager::ShuffleFlight> VisualBoardManager::TakeShuffleFlight() {
    // Still held by an earlier shuffle's callbacks: that one gets to keep it.
    if (!mShuffleFlight || mShuffleFlight.use_count() > 1) {
        mShuffleFlight = std::make_shared<ShuffleFlight>();
    }
    ShuffleFlight& flight = *mShuffleFlight;
    // Clearing keeps the vector's storage, so a shuffle of the same size need not allocate it
    // again.
    flight.paths.clear();
    flight.clock.reset();
    flight.duration = 0.0f;
    flight.firstPass = -1.0f;
    flight.ease = engine::Ease::IN_OUT_BACK;
    flight.isBoardReplaced = false;
    return mShuffleFlight;
}

// Init runs before SetupVisualBoard, and both need the members set above them. ueManager stays
// null here, and until it is set ReplaceBoard returns without touching the pieces.
VisualBoardManager::VisualBoardManager(RunningLevel* levelManager_, GameUI* gameUI_,
                                       GameEffects* gameEffects_)
    : gameUI(gameUI_), gameEffects(gameEffects_), levelManager(levelManager_) {
    board = gameUI ? gameUI->board : nullptr;
    Init();
    SetupVisualBoard();
}

VisualBoardManager::~VisualBoardManager() = default;

// Empties the queue, the parked pieces and the current packets, and reads the frame limits once,
// so later tuning changes need another Init to take effect. The animation flags and counters keep
// their values. It must not run while a move plays, since the step players hold references into
// currentPacketsProcessing.
void VisualBoardManager::Init() {
    host = GameHost::Instance;
    queue.clear();
    removedPieces.clear();
    currentPacketsProcessing.clear();
    idleFramesMax = OrbitConstants::Tuning().MAX_FRAMES_UNTIL_IDLE;
    hintFramesMax = OrbitConstants::Tuning().MAX_FRAMES_UNTIL_HINT;
}

// Makes both board pointers name the same board: the step players change cells through
// visualBoard, while Rows, Columns and the piece queries read board.
void VisualBoardManager::SetupVisualBoard() {
    visualBoard = board;
    if (OrbitRefs::ui) {
        OrbitRefs::ui->visualBoard = board;
    }
}

void VisualBoardManager::QueuePackets(Packets packets, bool isBoosterMove, MoveCost cost) {
    queue.push_back(BoardMove{std::move(packets), isBoosterMove, cost});
}

// Looks in two places because Update takes a move off the queue before playing it. The flag is set
// before the pop with no wait between them, so a set-up move is never missed by both checks.
bool VisualBoardManager::IsSetUpPending() const {
    for (std::size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].cost == MoveCost::SET_UP) {
            return true;
        }
    }
    return isSetUpExecuting;
}

engine::Routine VisualBoardManager::WaitForAnimation() {
    while (IsAnimating()) {
        co_await engine::EndOfFrame{};
    }
}

void VisualBoardManager::SetInputActive(bool isActive) {
    if (host) {
        host->SetInputActive(isActive);
    }
}

// The host is cast to engine::Component before it becomes a plain address, because with several
// base classes the two addresses can differ and the owner is matched by address.
void VisualBoardManager::StartOnHost(engine::Routine routine) {
    // Grouped with the facade's routines (stopped with them), and dropped when this goes.
    const void* owner = host ? static_cast<const void*>(static_cast<engine::Component*>(host))
                             : static_cast<const void*>(this);
    engine::RoutineRunner::Default().Start(std::move(routine), mLifetime.Watch(), owner);
}

void VisualBoardManager::PlaySound(const char* name) {
    if (AudioManager::Instance) {
        AudioManager::Instance->PlayEffect(name);
    }
}

// Waits for the end of the frame, then plays one move or counts an idle cycle. A move runs in a
// fixed order: input off, move charged, steps played, final layout applied, input on, then a wait
// for whatever still moves.
engine::Routine VisualBoardManager::Update() {
    co_await engine::EndOfFrame{};
    if (!queue.empty()) {
        isAnimationRunning = true;
        SetInputActive(false);
        // Moved into the member because the steps below are used by reference across many frames;
        // the list has to stay unchanged until ReplaceBoard has read it.
        currentPacketsProcessing = std::move(queue.front().packets);
        isBoosterExecuting = queue.front().isBoosterMove;
        const bool takesMove = queue.front().cost == MoveCost::PLAYER;
        isSetUpExecuting = queue.front().cost == MoveCost::SET_UP;
        // Everything needed from the front move has been read by now; moves queued during playback
        // simply line up behind.
        queue.pop_front();
        ++playedMoves;
        // A board left from an earlier boss-level shuffle would otherwise win over this move's own
        // layout in ReplaceBoard.
        mRandomBoard.reset();
        // Charged before the first step plays. Free and set-up moves, moves with no packets and
        // moves made after the level is won cost nothing.
        if (takesMove && levelManager && !levelManager->IsLevelWon() &&
            !currentPacketsProcessing.empty()) {
            levelManager->UpdateMovesLeft(-1, true);
        }
        // Only the booster's own removal shows its burst; the cascades after it are plain.
        for (size_t p = 0; p < currentPacketsProcessing.size(); ++p) {
            const std::vector<BoardPieceAnimationData>& steps =
                currentPacketsProcessing[p].mAnimationStepsList;
            for (size_t i = 0; i < steps.size(); ++i) {
                co_await Animate(steps[i], p == 0 && i == 0 && isBoosterExecuting);
            }
        }
        // Runs after the last step so the pieces end on the model's layout whatever the single
        // steps did.
        ReplaceBoard();
        // With another move waiting the flag stays set, so IsAnimating does not report a gap
        // between the two.
        if (queue.empty()) {
            isAnimationRunning = false;
        }
        isBoosterExecuting = false;
        isSetUpExecuting = false;
        // Input returns before the waits below, so goal flights still in the air do not hold it
        // back. A further queued move turns it off again when it starts.
        SetInputActive(true);
        if (queue.empty()) {
            co_await WaitForAnimation();
        } else {
            // The flag is held for the next queued move, so waiting on it would never end: wait
            // for what still moves, then hold it again (a landing flight clears it).
            while (isExternalAnimationRunning || *mFlightsInAir > 0) {
                co_await engine::EndOfFrame{};
            }
            isAnimationRunning = true;
        }
    } else if (!isExternalAnimationRunning) {
        SetInputActive(true);
        // Idle cycles count only while the queue is empty and no external animation runs.
        ++idleFramesCount;
        ++hintFramesCount;
    }
    if (idleFramesCount > idleFramesMax) {
        idleFramesCount = 0;
    }
    // The comparison is strict: with a limit of 300, the hint plays on the 301st counted cycle.
    if (hintFramesCount > hintFramesMax) {
        PlayHintAnimation();
        hintFramesCount = 0;
    }
}

// Dispatches one step between two sprite refreshes. Each refresh ends with a frame's wait, so even
// a START or END step, which plays nothing, takes two frames.
engine::Routine VisualBoardManager::Animate(const BoardPieceAnimationData& animData,
                                            bool isBoosterAnimation) {
    co_await UpdateSprites();
    ++stepsStarted;
    switch (animData.mType) {
    case BoardPieceAnimationType::SWAP:
        co_await Swap(animData);
        break;
    case BoardPieceAnimationType::REMOVE:
        co_await Remove(animData, isBoosterAnimation);
        break;
    case BoardPieceAnimationType::FALL:
        co_await Fall(animData);
        break;
    case BoardPieceAnimationType::FILL:
        co_await Fill(animData);
        break;
    case BoardPieceAnimationType::SHUFFLE:
        co_await Shuffle(animData);
        break;
    case BoardPieceAnimationType::START:
    case BoardPieceAnimationType::END:
        break;
    }
    co_await UpdateSprites();
}

// Slides two pieces into each other's place and swaps their cell records only once the slide is
// over, so a lookup during the slide still finds each piece at its old cell. Only the first entry
// of the moves list is used.
engine::Routine VisualBoardManager::Swap(const BoardPieceAnimationData& animData) {
    if (animData.mMovesList.empty() || !visualBoard) {
        co_return;
    }
    const BoardPieceMoves& move = animData.mMovesList.front();
    const int sx = move.mStart[0], sy = move.mStart[1];
    const int ex = move.mEnd[0], ey = move.mEnd[1];
    Piece* a = visualBoard->GetPiece(sx, sy);
    Piece* b = visualBoard->GetPiece(ex, ey);
    engine::RectTransform* ra = a ? a->GetObject().GetRectTransform() : nullptr;
    engine::RectTransform* rb = b ? b->GetObject().GetRectTransform() : nullptr;
    if (ra && rb) {
        engine::Sequence sequence =
            AnimUtils::AnimatedSwapWith(*ra, *rb, SwapSpeed(), engine::Ease::OUT_QUAD);
        PlaySound("swipe");
        co_await sequence.WaitForCompletion();
    } else {
        engine::DebugLog::LogWarning("Swap step names an empty cell; only the records swap");
    }
    visualBoard->SwapPiecesData(sx, sy, ex, ey);
}

// Plays special effects, then classifies, scores and clears the pieces. The cleared pieces are
// hidden and parked for the next fill, while goal flights and the score effect go on beside
// playback.
engine::Routine VisualBoardManager::Remove(const BoardPieceAnimationData& animData,
                                           bool isBoosterAnimation) {
    // Awaited before any piece is looked up, so the pieces below are those on the grid after the
    // special effects.
    if (!animData.mInformationList.empty()) {
        co_await HandleSpecialRemove(animData.mInformationList);
    }
    // One entry per move, null for an empty cell, so pieces[i] always belongs to mMovesList[i].
    // This has to come before ClearPiece, after which the cells no longer lead to the pieces.
    std::vector<Piece*> pieces = GetPieces(animData.mMovesList);
    MatchUtil::Parse(
        pieces, mMatches, mMatchTypes, [](Piece* piece) -> std::optional<MatchPieceInfo> {
            if (!piece) {
                return std::nullopt;
            }
            // The view stays valid: the image holds its sprite.
            const engine::Sprite* sprite = piece->image ? piece->image->GetSprite().get() : nullptr;
            return MatchPieceInfo{piece->index[0], piece->index[1],
                                  sprite ? std::string_view(sprite->name) : std::string_view()};
        });
    int points = 0;
    if (levelManager) {
        // Uses the match lists Parse has just filled. The booster flag covers the whole move, so
        // it is also passed for the cascades, unlike isBoosterAnimation.
        levelManager->RewardBoosters(mMatches, mMatchTypes, isBoosterExecuting);
        points = levelManager->AddToScore(static_cast<int>(pieces.size()));
    }
    if (DebugSettingsManager::Current().PAUSE_BEFORE_REMOVE) {
        HighlightPieces(pieces, true);
        co_await JustWait();
        HighlightPieces(pieces, false);
    }
    if (isBoosterAnimation) {
        // Receives a copy of the list, so the loop below can still use it after the wait.
        co_await ShowBoosterAnimation(pieces);
    }
    for (size_t i = 0; i < animData.mMovesList.size() && i < pieces.size(); ++i) {
        Piece* piece = pieces[i];
        if (!piece) {
            continue;
        }
        // The flash goes where the piece leaves: the middle of its rectangle.
        engine::Transform& transform = piece->GetTransform();
        // The piece's position is its pivot point. It is read here, before the piece is hidden and
        // free for reuse, and becomes the start of the goal flight.
        const engine::Vector3 world = transform.Position();
        engine::Vector3 middle{};
        if (const engine::RectTransform* rect = piece->GetObject().GetRectTransform()) {
            const engine::Vector2 size = rect->SizeDelta();
            const engine::Vector2 pivot = rect->Pivot();
            // Offset from pivot to centre in the piece's own space. A 100 x 80 rectangle with
            // pivot (0, 1) gives (0.5 x 100, -0.5 x 80) = (50, -40); a centred pivot gives zero.
            middle = {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f};
        }
        const engine::Vector3 flash = transform.TransformPoint(middle);
        PlayTeleportEffect({flash.x, flash.y});
        // FlyToGoal is also where a removal counts against the goals, so a set-up move skips it
        // entirely. The sprite name, type and position are passed by value because a fill may give
        // this piece a new type while the flight is under way.
        if (!isSetUpExecuting) {
            StartOnHost(FlyToGoal(piece->image ? piece->image->SpriteName() : std::string(),
                                  piece->imageType, world));
        }
        // Relies on the order of GridType: every value from this one upwards triggers the throw,
        // so new types must be placed with that in mind.
        if (piece->imageType >= static_cast<int>(GridType::BOSS_SPECIAL_MAGENTA) && levelManager) {
            levelManager->ThrowCagesAtNextMove();
        }
        const BoardPieceMoves& move = animData.mMovesList[i];
        if (visualBoard) {
            visualBoard->ClearPiece(move.mStart[0], move.mStart[1]);
        }
        PlaySound("match_quiet");
        // First in, first out: TakePieceForFill hands the pieces back in the order they were
        // removed.
        removedPieces.push_back(piece);
        piece->Hide(true);
    }
    PlaySound("swipe");
    if (PlayerProgressManager* progress =
            levelManager ? levelManager->GetPlayerProgressManager() : nullptr) {
        // Gives the list away, so pieces must not be used after this line.
        StartOnHost(progress->PlayScoreEffect(std::move(pieces), points));
    }
    co_await engine::NextFrame{};
}

// Moves the cell records at once and lets the pieces bounce down to them. It waits a single frame,
// not the length of the fall.
engine::Routine VisualBoardManager::Fall(const BoardPieceAnimationData& animData) {
    if (!visualBoard) {
        co_return;
    }
    const OrbitConstants& tuning = OrbitConstants::Tuning();
    // Used as a duration, not a rate: every piece takes the same time however far it falls.
    const float speed = tuning.FALL_SPEED;
    engine::Sequence sequence = engine::Tweens::NewSequence();
    // Bottom row first: every source cell is read before a piece from above lands in it.
    const int rows = Rows();
    for (int r = 0; r < rows; ++r) {
        for (const BoardPieceMoves& move : animData.mMovesList) {
            // With moves (2,1) to (2,0) and (2,2) to (2,1), row 1 is handled first. In the other
            // order the upper piece would be recorded at (2,1) before the lower one was read from
            // there, and the lower one would be lost.
            if (move.mStart[1] != r) {
                continue;
            }
            Piece* piece = visualBoard->GetPiece(move.mStart[0], r);
            const engine::Vector3 target = visualBoard->GetGridLocation(move.mEnd[0], move.mEnd[1]);
            // Recorded before the null check, so an empty source cell is passed on to its
            // destination as well.
            visualBoard->SetPiece(piece, move.mEnd[0], move.mEnd[1]);
            if (!piece) {
                continue;
            }
            sequence.Insert(0, AnimUtils::Animate(piece->GetTransform(), target, true, speed,
                                                  engine::Ease::OUT_BOUNCE));
            if (piece->image) {
                // The shake starts shortly before landing: with a fall of 0.5 and a lead of 0.1 it
                // begins at 0.4. It scales the image's transform, apart from the piece's own
                // transform that the fall is moving.
                sequence.Insert(speed - tuning.LANDING_JELLY_LEAD,
                                AnimUtils::AnimatedJellyScale(
                                    piece->image->GetTransform(), tuning.LANDING_JELLY_AMOUNT,
                                    tuning.FALL_JELLY_DURATION, engine::Ease::LINEAR, false));
            }
        }
    }
    // The falls go on while the fill starts; the fill's wait covers them.
    co_await engine::NextFrame{};
}

// Reuses pieces hidden by earlier removals, oldest first. May return null, so callers have to
// check.
Piece* VisualBoardManager::TakePieceForFill() {
    if (!removedPieces.empty()) {
        Piece* piece = removedPieces.front();
        removedPieces.pop_front();
        return piece;
    }
    // The board model never fills more cells than it emptied; should it, a spare piece from the
    // pool joins the board for good rather than leave a hole.
    Piece* spare = visualBoard ? visualBoard->GetPieceFromPool() : nullptr;
    if (!spare) {
        engine::DebugLog::LogError("Fill step without a removed piece to reuse; cell left empty");
        return nullptr;
    }
    engine::DebugLog::LogWarning("Fill step without a removed piece to reuse; a spare joins");
    spare->GetObject().SetParent(&visualBoard->GetObject(), false);
    // Joining this list makes the spare part of later shuffles, highlights and hints, which walk
    // pieces rather than the grid.
    visualBoard->pieces.push_back(spare);
    return spare;
}

// Drops reused pieces in from above the board, bottom row first, each starting a little after the
// one before, and waits until the last has landed and settled.
engine::Routine VisualBoardManager::Fill(const BoardPieceAnimationData& animData) {
    if (!visualBoard) {
        co_return;
    }
    const OrbitConstants& tuning = OrbitConstants::Tuning();
    const float speed = tuning.FALL_SPEED;
    engine::Sequence sequence = engine::Tweens::NewSequence();
    const int rows = Rows();
    // Start time of the next piece on the sequence's clock. It grows per piece, not per row: with
    // a stagger of 0.02 the third piece starts at 0.04. A cell left without a piece does not
    // advance it.
    float t = 0.0f;
    for (int r = 0; r < rows; ++r) {
        for (const BoardPieceMoves& move : animData.mMovesList) {
            if (move.mEnd[1] != r) {
                continue;
            }
            Piece* piece = TakePieceForFill();
            if (!piece) {
                continue;
            }
            const int x = move.mEnd[0];
            visualBoard->SetPiece(piece, x, r);
            // Every piece enters from the same height above the top row of its column, whichever
            // row it is bound for.
            piece->GetTransform().SetLocalPosition(visualBoard->GetGridLocation(x, rows - 1) +
                                                   engine::Vector3{0, tuning.FILL_DROP_HEIGHT, 0});
            // Set while the piece is still hidden, so it does not appear with the type it had when
            // it was removed.
            piece->SetType(move.mEndType);
            sequence.Insert(t, AnimUtils::Animate(piece->GetTransform(),
                                                  visualBoard->GetGridLocation(x, r), true, speed,
                                                  engine::Ease::OUT_BOUNCE));
            // Shown at once, though its drop may start later; until then it waits at the drop
            // height.
            piece->Hide(false);
            if (piece->image) {
                sequence.Insert(t + speed - tuning.LANDING_JELLY_LEAD,
                                AnimUtils::AnimatedJellyScale(
                                    piece->image->GetTransform(), tuning.LANDING_JELLY_AMOUNT,
                                    tuning.FILL_JELLY_DURATION, engine::Ease::LINEAR, false));
            }
            t += tuning.FILL_STAGGER;
        }
    }
    co_await sequence.WaitForCompletion();
}

// Sends all pieces along curved paths to their new cells and changes the board's types once on the
// way, when the first piece passes a marker. The cell records already hold the destinations while
// the pieces fly.
engine::Routine VisualBoardManager::Shuffle(const BoardPieceAnimationData& animData) {
    if (!visualBoard) {
        co_return;
    }
    const float duration = ShuffleSpeed();
    // The same two markers serve every piece of this shuffle.
    std::array<engine::Vector3, 2> markers{};
    size_t markerCount = 0;
    if (gameUI && gameUI->markers && !gameUI->markers->shuffleTransforms.empty()) {
        const std::vector<engine::RectTransform*>& transforms = gameUI->markers->shuffleTransforms;
        const int count = static_cast<int>(transforms.size());
        // Both draws happen whether or not the entry found is null, and both may pick the same
        // marker, so zero to two markers end up in use.
        for (int i = 0; i < 2; ++i) {
            const engine::RectTransform* marker = transforms[engine::Random::Range(0, count)];
            if (marker) {
                markers[markerCount++] = marker->LocalPosition();
            }
        }
    }
    engine::PathOptions options;
    options.type = engine::PathType::CATMULL_ROM;
    options.mode = engine::PathMode::FULL_3D;
    options.resolution = 10;

    engine::Sequence sequence = engine::Tweens::NewSequence();
    std::shared_ptr<ShuffleFlight> flight = TakeShuffleFlight();
    flight->clock = sequence.Core();
    flight->duration = duration;
    if (engine::Accessibility::ReduceMotion()) {
        // Straight to the new cells without overshoot, in the same time; the markers were still
        // drawn above, so the game's random sequence is the same either way. The pieces take
        // their new types half-way.
        markerCount = 0;
        // A value set here keeps the update callback from sampling the paths. The sine curve is at
        // 0.5 at half time, so a 1.2 s shuffle changes its types at 0.6 s.
        flight->firstPass = 0.5f;
        flight->ease = engine::Ease::IN_OUT_SINE;
    }
    const std::vector<Piece*>& pieces = visualBoard->pieces;
    flight->paths.reserve(std::min(animData.mMovesList.size(), pieces.size()));
    // Pairs moves with pieces by list position and reads only the end cells; mStart plays no part.
    // As no piece is looked up by cell, overwriting records in this loop loses none of them.
    for (size_t i = 0; i < animData.mMovesList.size() && i < pieces.size(); ++i) {
        Piece* piece = pieces[i];
        if (!piece) {
            continue;
        }
        const BoardPieceMoves& move = animData.mMovesList[i];
        visualBoard->SetPiece(piece, move.mEnd[0], move.mEnd[1]);
        // The path hands the list back to the pool once it has laid its points.
        std::vector<engine::Vector3> wayPoints = engine::ListPool<engine::Vector3>::Take();
        wayPoints.reserve(markerCount + 1);
        wayPoints.assign(markers.begin(),
                         markers.begin() + static_cast<std::ptrdiff_t>(markerCount));
        wayPoints.push_back(visualBoard->GetGridLocation(move.mEnd[0], move.mEnd[1]));
        engine::Tween path = engine::TransformTweens::LocalPath(
            piece->GetTransform(), std::move(wayPoints), duration, options);
        // The ease sits on each path, not on the sequence, so the sequence's clock stays linear
        // and the update callback applies the same ease itself.
        path.SetEase(flight->ease);
        flight->paths.push_back(path.Core());
        sequence.Insert(0, path);
    }
    auto replace = [this, shared = std::weak_ptr<ShuffleFlight>(flight)] {
        const std::shared_ptr<ShuffleFlight> state = shared.lock();
        // Either the flight is over or the other callback got here first.
        if (!state || state->isBoardReplaced) {
            return;
        }
        state->isBoardReplaced = true;
        // On a boss level the random board goes to the model and into mRandomBoard, which the
        // ReplaceBoard call below then prefers to the packet's layout. The order of the two calls
        // matters.
        if (levelManager && levelManager->IsBossLevel()) {
            CreateRandomBoard();
        }
        ReplaceBoard();
        // Refreshes sprites one by one during the rest of the flight: with 0.6 s left, about 12
        // pieces get their turn. The full UpdateSprites that ends the step covers the others.
        StartOnHost(LazyUpdateSprites());
    };
    // The types change once, when the first piece passes its first marker. Every piece starts
    // together with the same duration and curve, so the sequence's own clock tells how far
    // along its path each one is; the earliest pass is read off the paths once they are laid.
    sequence.OnUpdate([replace, flight] {
        const std::shared_ptr<engine::TweenCore> core = flight->clock.lock();
        if (!core || flight->isBoardReplaced) {
            return;
        }
        // Done once, on the first update that finds no value. Each path costs 201 samples, so 64
        // pieces take 12,864 evaluations; repeating that every frame would be wasteful.
        if (flight->firstPass < 0.0f) {
            // Stays at 1 if no path has a marker, so the types then change only as the eased
            // progress reaches the end.
            float first = 1.0f;
            for (const std::weak_ptr<engine::TweenCore>& weak : flight->paths) {
                const auto tween =
                    std::dynamic_pointer_cast<engine::PathTween<engine::Vector3>>(weak.lock());
                if (tween) {
                    first = std::min(first, ProgressAtFirstWayPoint(tween->Path()));
                }
            }
            flight->firstPass = first;
        }
        const float duration = flight->duration;
        // A zero duration counts as finished, which avoids dividing by it.
        const float linear =
            duration > 0 ? std::clamp(core->Elapsed() / duration, 0.0f, 1.0f) : 1.0f;
        // The back curve dips below 0 early and overshoots 1 late, hence the clamp. With a
        // duration of 1.2 s and 0.6 s elapsed, linear and eased progress are both 0.5, which is
        // past a first marker at 0.4.
        if (std::clamp(engine::Evaluate(flight->ease, linear), 0.0f, 1.0f) >= flight->firstPass) {
            replace();
        }
    });
    // Covers a sequence that ends before any update reached the threshold; otherwise the flag
    // makes this call do nothing.
    sequence.OnComplete(replace);
    co_await sequence.WaitForCompletion();
}

// Applies mRandomBoard if there is one, else the last packet's layout, since that packet holds the
// state after all cascades. The packets stay in place after a move, so a call between moves
// applies the same layout again.
void VisualBoardManager::ReplaceBoard() {
    if (currentPacketsProcessing.empty() || !ueManager) {
        return;
    }
    const BoardMessageCreateNewBoard* layout =
        mRandomBoard ? mRandomBoard.get() : currentPacketsProcessing.back().Board();
    if (layout) {
        ueManager->ReplaceBoard(layout->mTypeLayoutArray);
    }
}

// Draws a type for every cell and passes the grid to the model first; only a board the model
// returns is kept and shown. If it returns none, both the pieces and mRandomBoard stay as they
// were.
void VisualBoardManager::CreateRandomBoard() {
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        return;
    }
    auto* boards = gm->Get<BoardManager>(ManagerTypes::BOARD);
    auto* ue = gm->Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
    if (!boards) {
        return;
    }
    const int rows = Rows();
    const int columns = Columns();
    BoardDataArray grid = BoardDataArray::Complete(rows, columns, [columns](int n) {
        // Cells are numbered row by row: with 8 columns, n = 19 is row 2, column 3. The address
        // below takes the column first.
        const int32_t row = n / columns;
        const int32_t column = n % columns;
        return BoardData(static_cast<uint32_t>(engine::Random::Range(
                             0, static_cast<int>(GridType::MAX_NORMAL_TYPES))),
                         BoardData::CellAddress{column, row});
    });
    BoardPacketList packets = boards->ChangeFullBoard(grid);
    if (packets.empty() || !packets.front().Board()) {
        return;
    }
    // The model now holds this board: the shuffle's own layout is out of date.
    mRandomBoard = packets.front().mNewBoardMessage;
    // Without this manager the pieces are not changed here, but mRandomBoard is already set for
    // ReplaceBoard to use.
    if (ue) {
        ue->ReplaceBoard(mRandomBoard->mTypeLayoutArray);
    }
}

// Walks the grid rather than the pieces list, so removed pieces waiting for a fill are left out.
// The frame's wait happens even without a board.
engine::Routine VisualBoardManager::UpdateSprites() {
    if (visualBoard) {
        const int rows = Rows(), columns = Columns();
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                if (Piece* piece = visualBoard->GetPiece(x, y)) {
                    piece->UpdateSprite();
                }
            }
        }
    }
    co_await engine::NextFrame{};
}

// Waits only after a cell that holds a piece, so gaps cost no time. The board's size is read once
// at the start, while each piece is looked up when its turn comes.
engine::Routine VisualBoardManager::LazyUpdateSprites() {
    const int rows = Rows(), columns = Columns();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            // The board may have gone while this waited.
            Piece* piece = visualBoard ? visualBoard->GetPiece(j, i) : nullptr;
            if (piece) {
                piece->UpdateSprite();
                co_await engine::WaitSecondsRealtime{LAZY_SPRITE_INTERVAL};
            }
        }
    }
}

void VisualBoardManager::HighlightPieces(const std::vector<Piece*>& pieces, bool active) {
    for (Piece* piece : pieces) {
        if (!piece) {
            continue;
        }
        if (active) {
            piece->ShowHighlight(0);
        } else {
            piece->HideHighlight();
        }
    }
}

void VisualBoardManager::HighlightPieces(bool active) {
    if (visualBoard) {
        HighlightPieces(visualBoard->pieces, active);
    }
}

void VisualBoardManager::UnhiglightPieces() {
    HighlightPieces(false);
}

std::vector<Piece*> VisualBoardManager::GetPieces(const std::vector<BoardPieceMoves>& moves) const {
    // From the pool: a removal step's list travels on to the score effect, which hands it back.
    std::vector<Piece*> pieces = engine::ListPool<Piece*>::Take();
    pieces.reserve(moves.size());
    for (const BoardPieceMoves& move : moves) {
        pieces.push_back(board ? board->GetPiece(move.mStart[0], move.mStart[1]) : nullptr);
    }
    return pieces;
}

Piece* VisualBoardManager::GetPiece(int x, int y) const {
    return board ? board->GetPiece(x, y) : nullptr;
}

// Falls back from the centre marker to the board's own position, and to the origin when there is
// no board.
engine::Vector3 VisualBoardManager::GetBoardCenterPoint() const {
    if (board && board->centerPoint) {
        return board->centerPoint->Position();
    }
    return board ? board->GetTransform().Position() : engine::Vector3{};
}

void VisualBoardManager::PlayHintAnimation() {
    if (!board || board->pieces.empty()) {
        hintFramesCount = 0;
        return;
    }
    const int count = static_cast<int>(board->pieces.size());
    Piece* piece = board->GetRandomPiece();
    // The redraw limit ends the search on a board where no piece has a match: with 64 pieces there
    // are at most 65 draws, and the last piece drawn is then used as it is.
    for (int redraws = 0; redraws < count && piece && !piece->HasMatch(); ++redraws) {
        piece = board->GetRandomPiece();
    }
    if (piece) {
        if (gameEffects) {
            if (OrbitUI::OrbitParticleSystem* fx = gameEffects->GetParticleSystem("sparkleArea")) {
                fx->Play(piece->GetTransform().Position());
            }
        }
        if (piece->image) {
            const OrbitConstants& tuning = OrbitConstants::Tuning();
            AnimUtils::AnimatedJellyScale(piece->image->GetTransform(), tuning.HINT_JELLY_AMOUNT,
                                          tuning.HINT_JELLY_DURATION, engine::Ease::LINEAR, true);
        }
    }
    // Update resets the count too; doing it here restarts the wait when the hint is requested from
    // elsewhere.
    hintFramesCount = 0;
}

void VisualBoardManager::StopIdleAnimations() {
    if (!board) {
        return;
    }
    for (Piece* piece : board->pieces) {
        if (piece && piece->sheenImage) {
            // Killing the tween leaves the sheen wherever it had got to, so it is put back
            // afterwards; in the other order a running tween could move it again.
            engine::TweenManager::Default().Kill(piece->sheenImage);
            piece->sheenImage->SetLocalPosition(piece->sheenStartLocations);
        }
    }
}

// Borrows the level label for its prompt and does not put the earlier text back. Input is checked
// before the first wait, so a press in the current frame ends the pause at once.
engine::Routine VisualBoardManager::JustWait() {
    engine::Text* text =
        gameUI && gameUI->playerProgress ? gameUI->playerProgress->textLevel : nullptr;
    if (text) {
        text->SetText("waiting for space");
    }
    while (true) {
        if (engine::Input::GetKeyDown(engine::Key::Space) || engine::Input::GetMouseButtonDown(0)) {
            if (text) {
                text->SetText("space detected!");
            }
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// Zero without a board or grid, so loops over the rows simply do nothing.
int VisualBoardManager::Rows() const {
    return board && board->grid ? static_cast<int>(board->grid->pieces.size()) : 0;
}

// Takes the first row's length for all rows, so the grid has to be rectangular.
int VisualBoardManager::Columns() const {
    return board && board->grid && !board->grid->pieces.empty()
               ? static_cast<int>(board->grid->pieces.front().size())
               : 0;
}
