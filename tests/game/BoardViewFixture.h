/*
 * Builds a board view by hand for tests: canvas, board, grid and 49 linked pieces, which the grid
 * then lays out before the whole board is moved into place. Tests reach pieces through the grid's
 * table and cell positions through the board's geometry, which the constructor does not build. The
 * main canvas is registered globally for the fixture's lifetime, so two fixtures must not overlap.
 */
#pragma once

#include "engine/Screen.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "presentation/Board.h"
#include "presentation/Piece.h"
#include "ui/OrbitGrid.h"
#include "ui/UIUtils.h"

#include <string>
#include <vector>

/// A 7 × 7 board view of real pieces on an overlay canvas, laid out by its grid: 100-pixel cells,
/// the board's lower-left corner at (190, 400) on a 1080 × 1920 screen.
struct BoardViewFixture {
    static constexpr float CELL = 100;

    BoardViewFixture() {
        scene.SetActive();
        engine::Screen::SetSize(1080, 1920, 160);
        engine::SceneObject* canvasObject = scene.CreateRectObject("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        OrbitUI::UIUtils::SetMainCanvas(canvas);
        engine::SceneObject* boardObject = scene.CreateRectObject("board", canvasObject);
        engine::RectTransform* rect = boardObject->GetRectTransform();
        rect->SetSizeDelta({7 * CELL, 7 * CELL});
        board = boardObject->AddComponent<OrbitUI::Board>();
        grid = boardObject->AddComponent<OrbitUI::OrbitGrid>();
        board->grid = grid;
        std::vector<OrbitUI::OrbitUIElement*> elements;
        for (int i = 0; i < 49; ++i) {
            engine::SceneObject* o =
                scene.CreateRectObject("piece" + std::to_string(i), boardObject);
            auto* piece = o->AddComponent<OrbitUI::Piece>();
            piece->image = o->AddComponent<engine::Image>();
            engine::SceneObject* frame = scene.CreateRectObject("highlight", o);
            piece->highlight = frame->AddComponent<engine::Image>();
            // The frame starts switched off, so Highlighted is false until the code under test
            // turns it on.
            frame->SetActive(false);
            piece->grid = grid;
            // The board's list and the grid's elements are filled in the same order, so pieces[0]
            // is also the first element laid out.
            board->pieces.push_back(piece);
            elements.push_back(piece);
        }
        // The grid gets its dimensions and rect before the pieces are added; the placement below
        // needs their laid-out positions.
        grid->Init(7, 7, rect);
        grid->AddAll(elements);
        // Place the board by its laid-out first piece, whatever the rect's pivot.
        const engine::Vector3 first = board->pieces[0]->GetTransform().Position();
        // Moving the board carries its child pieces along. If the first piece lay at (50, 20), the
        // shift would be (140, 380).
        boardObject->GetTransform().SetPosition(boardObject->GetTransform().Position() +
                                                engine::Vector3{190 - first.x, 400 - first.y, 0});
    }
    // The destructor body runs before the scene member is destroyed, so the global pointer never
    // refers to a canvas that is gone.
    ~BoardViewFixture() { OrbitUI::UIUtils::SetMainCanvas(nullptr); }

    // The table is indexed row first: At(2, 5) reads pieces[5][2]. Nothing checks the range, so
    // both arguments must be 0 to 6.
    OrbitUI::Piece* At(int column, int row) const { return grid->pieces[row][column]; }
    /// The middle of a cell in canvas pixels, once the board's geometry is built.
    engine::Vector3 CellCentre(int column, int row) const {
        const OrbitUI::BoardGeometry& g = board->geometry;
        // With the corner at (190, 400) and 100-pixel cells, cell (2, 3) gives (190 + 250, 400 +
        // 350) = (440, 750).
        return {g.mMinPoint.x + (column + 0.5f) * g.mGridLocationSize.x,
                g.mMinPoint.y + (row + 0.5f) * g.mGridLocationSize.y, 0};
    }
    static bool Highlighted(const OrbitUI::Piece* piece) {
        return piece->highlight->GetObject().ActiveSelf();
    }

    engine::Scene scene;
    engine::Canvas* canvas = nullptr;
    OrbitUI::Board* board = nullptr;
    OrbitUI::OrbitGrid* grid = nullptr;
};
