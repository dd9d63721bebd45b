#pragma once

// The board view on the headless engine: a 7 x 7 board of 100-pixel pieces whose lower-left
// corner is at (100, 300) on an overlay canvas, the facade with a running game core (board and
// control managers), and helpers to find a cell's centre on screen. Tests that play pieces add
// the colour types with InitColourBoard.

#include "ShellTestScene.h"
#include "board/BoardManager.h"
#include "core/GameManager.h"
#include "engine/routine/RoutineRunner.h"
#include "input/ControlManagers.h"
#include "input/UserExperienceManager.h"
#include "presentation/Board.h"
#include "presentation/OrbitGridType.h"
#include "presentation/Piece.h"
#include "ui/OrbitGrid.h"

#include <string>
#include <utility>
#include <vector>

namespace boardview {

inline constexpr float LEFT = 100;
inline constexpr float BOTTOM = 300;
inline constexpr float CELL = 100;

struct BoardViewScene : shell_test::ShellScene {
    BoardViewScene() {
        engine::SceneObject* boardObject = AddBox("board", LEFT, BOTTOM, 7 * CELL, 7 * CELL);
        boardObject->GetComponent<engine::Image>()->SetRaycastTarget(false);
        grid = boardObject->AddComponent<OrbitUI::OrbitGrid>();
        board = boardObject->AddComponent<OrbitUI::Board>();
        board->grid = grid;
        for (int i = 0; i < 49; ++i) {
            engine::SceneObject* o =
                AddBox("piece" + std::to_string(i), 0, 0, CELL, CELL, boardObject);
            auto* piece = o->AddComponent<OrbitUI::Piece>();
            piece->image = o->GetComponent<engine::Image>();
            piece->grid = grid;
            engine::SceneObject* frame = AddBox("highlight", 0, 0, CELL, CELL, o);
            piece->highlight = frame->GetComponent<engine::Image>();
            piece->highlight->SetRaycastTarget(false);
            frame->SetActive(false);
            piece->highlightSprites = {Sprite("partner"), Sprite("pressed")};
        }
        board->BuildEditorLinks();
        grid->Init(7, 7, boardObject->GetRectTransform());
        grid->AddAll(board->GridPieces());
        ui->board = board;

        GameManager& gm = *facade->gameManager;
        InstallControlManagers(gm, [this] {
            UserExperienceViews views;
            views.board = board;
            return views;
        });
        gm.CreateAndRegisterManagers();
        // The first board reaches the user-experience manager by message.
        for (int i = 0; i < 5; ++i) {
            gm.UpdateManagers();
        }
        engine->RunFrames(2);
    }

    static std::shared_ptr<engine::Sprite> Sprite(const std::string& name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        return sprite;
    }

    /// Six plain colour types (sprites n0 to n5), the match-any sprite and a template for spare
    /// pieces; then the board is made and every piece shows its type.
    void InitColourBoard() {
        for (int i = 0; i < 6; ++i) {
            engine::SceneObject* o = AddBox("n" + std::to_string(i), 0, 0, 10, 10);
            auto* type = o->AddComponent<OrbitUI::OrbitGridType>();
            type->boardType = OrbitUI::BoardType::NORMAL;
            type->uiImage = o->GetComponent<engine::Image>();
            type->uiImage->SetSprite(Sprite("n" + std::to_string(i)));
        }
        board->BuildEditorLinks();
        grid->matchAnySprite = Sprite("any");
        board->pieceTemplate = engine::Prefab(
            "spare",
            [](engine::SceneObject& root) {
                root.AddComponent<engine::Image>();
                root.AddComponent<OrbitUI::Piece>()->image = root.GetComponent<engine::Image>();
            },
            true);
        board->Init();
        for (OrbitUI::Piece* piece : board->pieces) {
            piece->UpdateSprite();
        }
    }

    BoardManager& Boards() { return *facade->gameManager->Get<BoardManager>(ManagerTypes::BOARD); }

    /// The packets of the first swap, scanning the board, that clears something.
    std::vector<BoardMessageSwapResponsePacket> FirstValidSwap() {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    if (x + dx > 6 || y + dy > 6) {
                        continue;
                    }
                    std::vector<BoardMessageSwapResponsePacket> packets;
                    Boards().DoSwap({static_cast<float>(x), static_cast<float>(y)},
                                    {static_cast<float>(x + dx), static_cast<float>(y + dy)},
                                    packets);
                    if (!packets.empty()) {
                        return packets;
                    }
                }
            }
        }
        return {};
    }

    UserExperienceManager* Ux() {
        return facade->gameManager->Get<UserExperienceManager>(ManagerTypes::USER_EXPERIENCE);
    }

    /// Runs the routine to its end; false when it was still running after `frames` frames.
    bool Run(engine::Routine routine, int frames = 3000) {
        engine::RoutineRunner& runner = engine::RoutineRunner::Default();
        const engine::RoutineHandle handle = runner.Start(std::move(routine));
        for (int i = 0; i < frames && runner.IsRunning(handle); ++i) {
            engine->RunFrame();
        }
        return !runner.IsRunning(handle);
    }

    static engine::Vector2 Centre(int x, int y) {
        return {LEFT + CELL * x + CELL / 2, BOTTOM + CELL * y + CELL / 2};
    }

    OrbitUI::OrbitGrid* grid = nullptr;
    OrbitUI::Board* board = nullptr;
};

} // namespace boardview
