/*
 * Exercises the board view on a scene with a running game core: sprite types, the cell table,
 * input masks, touch geometry and the pool of spare pieces. Type entries are added to the scene
 * first and reach the grid only through BuildEditorLinks, after which pieces look up their sprites
 * there. The pool likewise comes from Build, which needs the piece template set beforehand.
 */
#include "BoardViewScene.h"
#include "engine/scene/Prefab.h"
#include "presentation/PiecePool.h"

#include <gtest/gtest.h>

using boardview::BoardViewScene;
using engine::Vector2;
using OrbitUI::Piece;

namespace {

/// Grid type entries under the board's parent, as the scene lays them out.
void AddGridTypes(BoardViewScene& s, OrbitUI::BoardType kind, int count, const std::string& tag) {
    // The id and the sprite name are the same text, so a piece's sprite name shows which entry it
    // took.
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* o = s.AddBox(tag + std::to_string(i), 0, 0, 10, 10);
        auto* type = o->AddComponent<OrbitUI::OrbitGridType>();
        type->boardType = kind;
        type->id = tag + std::to_string(i);
        type->uiImage = o->GetComponent<engine::Image>();
        type->uiImage->SetSprite(BoardViewScene::Sprite(tag + std::to_string(i)));
    }
}

} // namespace

TEST(BoardViewTest, SpriteListsFromTheSceneAndTypesThatWrapOnNormalLevels) {
    BoardViewScene s;
    AddGridTypes(s, OrbitUI::BoardType::NORMAL, 6, "n");
    AddGridTypes(s, OrbitUI::BoardType::BOSS, 9, "b");
    AddGridTypes(s, OrbitUI::BoardType::SPECIAL1, 1, "s");
    // An entry without a sprite is no piece type.
    engine::SceneObject* empty = s.AddBox("blank", 0, 0, 10, 10);
    empty->AddComponent<OrbitUI::OrbitGridType>()->uiImage = empty->GetComponent<engine::Image>();
    s.board->BuildEditorLinks();
    // The counts are exact, so the blank entry must have been left out of both lists.
    ASSERT_EQ(s.grid->normalGridTypes.size(), 6u);
    ASSERT_EQ(s.grid->bossGridTypes.size(), 9u);
    EXPECT_EQ(s.board->pieces.size(), 49u);

    Piece& piece = *s.board->GetPiece(2, 3);
    piece.SetType(4);
    EXPECT_EQ(piece.imageType, 4);
    EXPECT_EQ(piece.image->SpriteName(), "n4");
    EXPECT_EQ(piece.id, "n4");
    piece.SetType(7); // an animal on a normal level wraps round the six colours
    EXPECT_EQ(piece.imageType, 7);
    EXPECT_EQ(piece.image->SpriteName(), "n1");
    // Types run from 0 to 8, matching the nine boss entries. Anything outside is ignored, and the
    // piece keeps type 7 and its sprite.
    for (int outside : {-1, 9, 100}) {
        piece.SetType(outside);
        EXPECT_EQ(piece.imageType, 7) << outside;
        EXPECT_EQ(piece.image->SpriteName(), "n1") << outside;
    }
    // With the boss flag the type indexes the boss list directly, so 7 gives b7 rather than
    // wrapping to n1.
    EXPECT_EQ(piece.GetSprite(7, true)->name, "b7");
    EXPECT_EQ(piece.GetID(8, true), "b8");

    // Hiding only disables the image; the object stays active.
    piece.Hide(true);
    EXPECT_FALSE(piece.image->Enabled());
    EXPECT_TRUE(piece.GetObject().ActiveSelf());
    piece.Hide(false);
    EXPECT_TRUE(piece.image->Enabled());
}

TEST(BoardViewTest, CellTable) {
    BoardViewScene s;
    OrbitUI::Board& b = *s.board;
    Piece* a = b.GetPiece(1, 2);
    Piece* c = b.GetPiece(5, 6);
    ASSERT_TRUE(a && c);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {7, 0}, {0, 7}}) {
        EXPECT_EQ(b.GetPiece(x, y), nullptr) << x << "," << y;
    }
    // The location is relative to the board: 5 x 100 and 6 x 100, without the board's (100, 300)
    // corner on screen.
    EXPECT_EQ(b.GetGridLocation(5, 6), (engine::Vector3{500, 600, 0}));

    // A swap has to update both the table and each piece's own index; the four checks below would
    // catch the two drifting apart.
    b.SwapPiecesData(1, 2, 5, 6);
    EXPECT_EQ(b.GetPiece(1, 2), c);
    EXPECT_EQ(b.GetPiece(5, 6), a);
    EXPECT_EQ(a->index, (CellIndex{5, 6}));
    EXPECT_EQ(c->index, (CellIndex{1, 2}));
    b.ClearPiece(5, 6);
    EXPECT_EQ(b.GetPiece(5, 6), nullptr);
    b.SetPiece(a, 0, 0);
    EXPECT_EQ(b.GetPiece(0, 0), a);
    EXPECT_EQ(a->index, (CellIndex{0, 0}));

    for (Piece* p : b.pieces) {
        p->imageType = 0;
    }
    b.GetPiece(4, 1)->imageType = 3;
    b.GetPiece(2, 5)->imageType = 3;
    b.GetPiece(6, 1)->imageType = 3;
    // The scan goes row by row from the bottom, so (6, 1) comes before (2, 5) although its type
    // was set later.
    EXPECT_EQ(b.GetAllPiecesOfType(3), (std::vector<Vector2>{{4, 1}, {6, 1}, {2, 5}}));
    // Fractions are cut off: (4.7, 1.2) reads cell (4, 1), which holds type 3.
    EXPECT_EQ(b.GetTypeFromPieceIndex({4.7f, 1.2f}), 3);
    EXPECT_EQ(b.GetTypeFromPieceIndex({-1, -1}), -1);

    EXPECT_EQ(b.GetRow({3.9f, 2.5f}).size(), 7u);
    EXPECT_EQ(b.GetRow({3, 2}).front(), (Vector2{0, 2}));
    EXPECT_EQ(b.GetColumn({4, 0}).back(), (Vector2{4, 6}));
    EXPECT_TRUE(b.GetRow({0, 7}).empty());
    EXPECT_TRUE(b.GetColumn({-1, 0}).empty());
    EXPECT_EQ(OrbitUI::Board::AsVector2Int(0), (Vector2{0, 0}));
    // Indices count along rows of seven: 23 = 3 x 7 + 2, so column 2 of row 3.
    EXPECT_EQ(OrbitUI::Board::AsVector2Int(23), (Vector2{2, 3}));
    EXPECT_EQ(OrbitUI::Board::AsVector2Int(48), (Vector2{6, 6}));
}

TEST(BoardViewTest, OnlyChosenPiecesMove) {
    BoardViewScene s;
    OrbitUI::Board& b = *s.board;
    const std::vector<Vector2> chosen = {{2, 3}, {3, 3}};
    // The flag applies to the whole board and the listed cells get the opposite, so only these two
    // stay movable.
    b.SetPiecesInputActive(false, &chosen);
    int movable = 0;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            movable += b.GetPiece(x, y)->isSwapable ? 1 : 0;
        }
    }
    EXPECT_EQ(movable, 2);
    EXPECT_TRUE(b.GetPiece(2, 3)->isSwapable);
    EXPECT_TRUE(b.GetPiece(3, 3)->isSwapable);
    const std::vector<Vector2> none;
    // With an empty list there are no exceptions; one formerly chosen and one formerly blocked
    // piece are sampled.
    b.SetPiecesInputActive(true, &none);
    EXPECT_TRUE(b.GetPiece(2, 3)->isSwapable && b.GetPiece(0, 0)->isSwapable);
}

TEST(BoardViewTest, TouchGeometryAndSparePieces) {
    BoardViewScene s;
    s.board->pieceTemplate = engine::Prefab(
        "piece",
        [](engine::SceneObject& root) {
            root.AddComponent<engine::Image>();
            root.AddComponent<Piece>();
        },
        true);
    s.board->Build();
    Vector2 cell;
    // The point is written as board corner plus offset: (650, 99) from (100, 300) falls in column
    // 6, row 0.
    EXPECT_TRUE(s.board->GetGridIntersection({100 + 650, 300 + 99}, cell));
    EXPECT_EQ(cell, (Vector2{6, 0}));
    EXPECT_FALSE(s.board->IsInsideBoard({100, 500})); // on the edge
    EXPECT_FALSE(s.board->IsInsideBoard({800, 500})); // on the far edge
    EXPECT_TRUE(s.board->IsInsideBoard({799, 999}));

    ASSERT_NE(s.board->piecePool, nullptr);
    // Build makes one spare for each of the 49 cells.
    EXPECT_EQ(s.board->piecePool->UnusedCount(), 49);
    Piece* spare = s.board->GetPieceFromPool();
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->GetObject().ActiveSelf());
    EXPECT_EQ(s.board->piecePool->InUseCount(), 1);
    s.board->ReturnPieceToPool(spare);
    EXPECT_FALSE(spare->GetObject().ActiveSelf());
    EXPECT_EQ(s.board->piecePool->UnusedCount(), 49);

    // Building again leaves no spare pieces of the first build behind.
    s.board->Build();
    // A frame runs before counting so that objects discarded by the rebuild have gone.
    s.engine->RunFrames(1);
    int spares = 0;
    for (engine::SceneObject* o : s.uiObject->Children()) {
        // Only spares are named exactly "piece"; the board's own pieces carry a number after it.
        spares += o->Name() == "piece" ? 1 : 0;
    }
    EXPECT_EQ(spares, 49);
    s.board->BuildEditorLinks();
    // The spares must not be picked up as board pieces when the links are collected again.
    EXPECT_EQ(s.board->pieces.size(), 49u);
}
