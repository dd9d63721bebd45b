/*
 * Checks where three layout components put their children: in a grid, in a centred row and on a
 * circle. Each test builds a small scene through a fixture, triggers a layout and compares the
 * result with values worked out by hand. Grid and circle are read straight after the call. The row
 * slides through tweens in the shared TweenManager::Default(), so its tests advance that manager
 * before they read positions.
 */
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/LayoutElement.h"
#include "ui/OrbitGrid.h"
#include "ui/OrbitUIElement.h"
#include "ui/SmoothHorizontalLayout.h"
#include "ui/UIRadialLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace OrbitUI;
using engine::Vector2;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 got, Vector3 want, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what << " (x)";
    EXPECT_NEAR(got.y, want.y, tolerance) << what << " (y)";
    EXPECT_NEAR(got.z, want.z, tolerance) << what << " (z)";
}

// The board is 700 x 350 so that 7 x 7 cells without padding come out at 100 x 50. Init must still
// be called before AddAll.
struct GridFixture {
    GridFixture() {
        board->GetRectTransform()->SetSizeDelta({700, 350});
        for (int i = 0; i < 49; ++i) {
            auto* o = scene.CreateRectObject("p" + std::to_string(i), board);
            pieces.push_back(o->AddComponent<OrbitUIElement>());
        }
        grid = board->AddComponent<OrbitGrid>();
    }
    // Must stay above board: members are initialised in declaration order, and board is created
    // from this scene.
    engine::Scene scene;
    engine::SceneObject* board = scene.CreateRectObject("board");
    std::vector<OrbitUIElement*> pieces;
    OrbitGrid* grid;
};

} // namespace

TEST(OrbitGridTest, CellsFromTheBottomLeftInsideThePadding) {
    GridFixture f;
    EXPECT_EQ(f.grid->maximumPieces, 70);
    f.grid->Init(7, 7, f.board->GetRectTransform());
    EXPECT_EQ(f.grid->maximumPieces, 98);
    // Comes after Init, which resets the padding. The first two values take 40 off the width, (700
    // - 40) / 7, and the last two take 7 off the height, (350 - 7) / 7 = 49.
    f.grid->SetPadding({10, 30, 7, 0});
    f.grid->AddAll(f.pieces);
    EXPECT_FLOAT_EQ(f.grid->cellWidth, 660.0f / 7);
    EXPECT_FLOAT_EQ(f.grid->cellHeight, 343.0f / 7);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 7; ++c) {
            // Pieces fill the grid row by row from the bottom: piece 8 is row 1, column 1, gets
            // the id "1,1" and stands one cell right and one cell up.
            const OrbitUIElement& piece = *f.pieces[r * 7 + c];
            // no offset for the padding: it only shrinks the cells
            const Vector3 want{c * f.grid->cellWidth, r * f.grid->cellHeight, 0};
            EXPECT_EQ(piece.id, std::to_string(r) + "," + std::to_string(c));
            ExpectNear(piece.GetTransform().LocalPosition(), want, piece.id);
            ExpectNear(f.grid->finalLocation[r][c], want, piece.id);
            EXPECT_NEAR(piece.GetRectTransform()->Size().x, f.grid->cellWidth, 1e-3f);
            EXPECT_NEAR(piece.GetRectTransform()->Size().y, f.grid->cellHeight, 1e-3f);
        }
    }
    // Init starts again from no padding
    f.grid->Init(7, 7, f.board->GetRectTransform());
    f.grid->AddAll(f.pieces);
    EXPECT_FLOAT_EQ(f.grid->cellWidth, 100);
    EXPECT_FLOAT_EQ(f.grid->cellHeight, 50);
}

TEST(OrbitGridTest, WrongCountsAreRefusedBeforeAnythingMoves) {
    GridFixture f;
    f.grid->Init(7, 7, f.board->GetRectTransform());
    std::vector<OrbitUIElement*> short48(f.pieces.begin(), f.pieces.end() - 1);
    try {
        f.grid->AddAll(short48);
        FAIL() << "48 pieces accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "grid size mismatch when adding pieces 49");
    }
    // The count is checked before any result is written, so there are no locations and the first
    // piece has no id.
    EXPECT_TRUE(f.grid->finalLocation.empty());
    EXPECT_EQ(f.pieces[0]->id, "");
    // Zero rows, two negatives whose product is a plausible 49, and 70000 x 70000 = 4,900,000,000,
    // which does not fit in a 32-bit int. A check of the plain product would miss the second.
    for (auto [rows, columns] : {std::pair{0, 7}, std::pair{-7, -7}, std::pair{70000, 70000}}) {
        EXPECT_THROW(f.grid->Init(rows, columns, nullptr), std::invalid_argument)
            << rows << " x " << columns;
    }
    EXPECT_EQ(f.grid->rows, 7);
}

class SmoothHorizontalLayoutTest : public ::testing::Test {
protected:
    // The manager outlives each test. A tween left in it could outlast the scene it moves and
    // would spoil the checks for a count of zero.
    void TearDown() override { engine::TweenManager::Default().Clear(); }
    engine::RectTransform* Goal(float width) {
        auto* rt = scene.CreateRectObject("goal", row)->GetRectTransform();
        rt->SetSizeDelta({width, 80});
        return rt;
    }
    // Advances the tweens by 0.3 in all, enough for a slide to finish, then reads each x in the
    // layout's own order.
    std::vector<float> Settle() {
        for (int i = 0; i < 3; ++i) {
            engine::TweenManager::Default().Update(0.1f, 0.1f);
        }
        std::vector<float> xs;
        for (engine::RectTransform* rt : layout->Elements()) {
            xs.push_back(rt->LocalPosition().x);
        }
        return xs;
    }

    engine::Scene scene;
    engine::SceneObject* row = scene.CreateRectObject("goals");
    // Declared after row because the lambda uses it. layoutRect is the row's own rect, so Resize
    // also changes the size of the row.
    SmoothHorizontalLayout* layout = [this] {
        auto* l = row->AddComponent<SmoothHorizontalLayout>();
        l->layoutRect = row->GetRectTransform();
        return l;
    }();
};

TEST_F(SmoothHorizontalLayoutTest, RowCentresOnTheOriginAndSlidesWhenItChanges) {
    layout->Resize(); // empty: nothing happens
    EXPECT_EQ(engine::TweenManager::Default().Count(), 0u);

    engine::RectTransform* a = Goal(100);
    engine::RectTransform* b = Goal(100);
    engine::RectTransform* c = Goal(100);
    layout->Add(a);
    layout->Add(b);
    layout->Add(c);
    EXPECT_EQ(engine::TweenManager::Default().Count(), 0u); // adding moves nothing
    layout->Resize();
    EXPECT_FLOAT_EQ(layout->targetWidth, 300);
    std::vector<float> xs = Settle();
    ASSERT_EQ(xs.size(), 3u);
    // The row starts at -300 / 2 and goals are placed by their centres: -150 + 50 = -100, then 0
    // and 100.
    EXPECT_NEAR(xs[0], -100, 1e-3f);
    EXPECT_NEAR(xs[1], 0, 1e-3f);
    EXPECT_NEAR(xs[2], 100, 1e-3f);
    EXPECT_NEAR(row->GetRectTransform()->SizeDelta().x, 300, 1e-3f);
    EXPECT_NEAR(row->GetRectTransform()->SizeDelta().y, 100, 1e-3f);

    layout->Remove(b);
    layout->Resize();
    xs = Settle();
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], -50, 1e-3f);
    EXPECT_NEAR(xs[1], 50, 1e-3f);
    EXPECT_NEAR(row->GetRectTransform()->SizeDelta().x, 200, 1e-3f);

    // a goal icon destroyed while listed is left out, never touched
    layout->Add(Goal(100));
    // The list held a, c and the new goal, so two remain. Settle reads through every listed
    // pointer, so Resize must have dropped the dead entry by then.
    a->GetObject().DestroyImmediate();
    layout->Resize();
    xs = Settle();
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_NEAR(xs[0], -50, 1e-3f);
    EXPECT_NEAR(xs[1], 50, 1e-3f);

    layout->Clear();
    EXPECT_TRUE(layout->Elements().empty());
}

TEST_F(SmoothHorizontalLayoutTest, ANewResizeTakesOverFromARunningSlide) {
    engine::RectTransform* a = Goal(100);
    layout->Add(a);
    layout->Add(Goal(100));
    layout->Resize();
    // Leaves the second goal part of the way to 50. After the removal its target is 0, and an old
    // tween still running would pull it back towards 50.
    engine::TweenManager::Default().Update(0.1f, 0.1f);
    layout->Remove(a);
    layout->Resize();
    std::vector<float> xs = Settle();
    ASSERT_EQ(xs.size(), 1u);
    EXPECT_NEAR(xs[0], 0, 1e-3f);
}

namespace {

struct RadialFixture {
    explicit RadialFixture(int count) {
        for (int i = 0; i < count; ++i) {
            children.push_back(
                scene.CreateRectObject("c" + std::to_string(i), ring)->GetRectTransform());
        }
        radial = ring->AddComponent<UIRadialLayout>();
        radial->radius = 100;
    }
    Vector3 At(int i) const { return children[i]->LocalPosition(); }
    // Angles run counter-clockwise from the positive x axis: at radius 100, 90 degrees is (0,
    // 100).
    static Vector3 OnCircle(float degrees, float radius = 100) {
        float r = degrees * engine::Mathf::DEG2RAD;
        return {std::cos(r) * radius, std::sin(r) * radius, 0};
    }
    engine::Scene scene;
    engine::SceneObject* ring = scene.CreateRectObject("ring");
    std::vector<engine::RectTransform*> children;
    UIRadialLayout* radial;
};

} // namespace

TEST(UIRadialLayoutTest, ChildrenOnTheCircle) {
    struct Case {
        const char* what;
        bool clockwise;
        float minAngle, maxAngle, startAngle;
        float angles[4];
    };
    const Case cases[] = {
        {"defaults", false, 0, 360, 0, {0, 90, 180, 270}},
        {"clockwise", true, 0, 360, 0, {0, -90, -180, -270}},
        {"turned", false, 0, 360, 45, {45, 135, 225, 315}},
        {"arc", false, 30, 330, 0, {30, 100, 170, 240}},
    };
    // A fresh fixture per case keeps settings from carrying over. On the full circle four children
    // stand 360 / 4 = 90 degrees apart; clockwise negates the step, and startAngle shifts every
    // child equally.
    for (const Case& c : cases) {
        RadialFixture f(4);
        f.radial->clockwise = c.clockwise;
        f.radial->minAngle = c.minAngle;
        f.radial->maxAngle = c.maxAngle;
        f.radial->startAngle = c.startAngle;
        f.radial->Rebuild();
        EXPECT_EQ(f.ring->GetRectTransform()->SizeDelta(), (Vector2{200, 200})) << c.what;
        for (int i = 0; i < 4; ++i) {
            ExpectNear(f.At(i), RadialFixture::OnCircle(c.angles[i]),
                       std::string(c.what) + " child " + std::to_string(i));
            EXPECT_EQ(f.children[i]->Pivot(), (Vector2{0.5f, 0.5f}));
            EXPECT_EQ(f.children[i]->AnchorMin(), (Vector2{0.5f, 0.5f}));
        }
    }
}

TEST(UIRadialLayoutTest, SizesTurnsAndSkippedChildren) {
    RadialFixture f(6);
    // Child 1 drops out as inactive and child 3 by its ignore flag, and the others close the gaps:
    // 360 / 4, not 360 / 6.
    f.children[1]->GetObject().SetActive(false);
    f.children[3]->GetObject().AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    const Vector3 ignoredBefore = f.At(3);
    f.radial->radius = 200;
    f.radial->expandChildWidth = true;
    f.radial->childWidthFromRadius = true;
    f.radial->expandChildHeight = true;
    f.radial->rotateElements = true;
    f.radial->startElementAngle = 10;
    f.radial->Rebuild();
    // four take part: 90 degrees apart, width 1 × 90 × 200 × 0.01, height 100
    const int laid[] = {0, 2, 4, 5};
    for (int k = 0; k < 4; ++k) {
        engine::RectTransform& child = *f.children[laid[k]];
        // The angle follows the place among the children laid out, not the child's index: child 4
        // comes third and stands at 2 x 90 = 180 degrees.
        ExpectNear(child.LocalPosition(), RadialFixture::OnCircle(90.0f * k, 200),
                   child.GetObject().Name());
        EXPECT_NEAR(child.Size().x, 180, 1e-3f);
        EXPECT_NEAR(child.Size().y, 100, 1e-3f);
        EXPECT_NEAR(child.LocalEulerAngles().z, std::fmod(10 + 90.0f * k, 360.0f), 1e-2f);
    }
    EXPECT_EQ(f.At(3), ignoredBefore);

    // Moves the radius scaling from width to height. The width then ends at maxWidthFactor, 60,
    // and the height at 200 x 0.0025 x 100 = 50.
    f.radial->childWidthFromRadius = false;
    f.radial->childHeightFromRadius = true;
    f.radial->maxWidthFactor = 60;
    f.radial->Rebuild();
    EXPECT_NEAR(f.children[0]->Size().x, 60, 1e-3f);
    EXPECT_NEAR(f.children[0]->Size().y, 200 * 0.0025f * 100, 1e-3f);
}

TEST(UIRadialLayoutTest, OneChildSitsAtTheFirstAngleAndKeepsItsWidth) {
    RadialFixture f(1);
    f.children[0]->SetSizeDelta({40, 30});
    f.radial->startAngle = 30;
    f.radial->expandChildWidth = true;
    f.radial->Rebuild();
    ExpectNear(f.At(0), RadialFixture::OnCircle(30), "single");
    EXPECT_FLOAT_EQ(f.children[0]->Size().x, 40);
}

TEST(UIRadialLayoutTest, PropertiesRebuildAtOnceOnlyWhenAsked) {
    RadialFixture f(2);
    f.radial->Rebuild();
    ExpectNear(f.At(1), RadialFixture::OnCircle(180), "before");
    // The setter stores the radius but moves nothing while custom rebuild is off. Turning that on
    // lays out at once with the stored 50, and the later SetStartAngle then takes effect straight
    // away.
    f.radial->SetRadius(50);
    ExpectNear(f.At(1), RadialFixture::OnCircle(180), "no custom rebuild");
    f.radial->SetCustomRebuild(true);
    ExpectNear(f.At(1), RadialFixture::OnCircle(180, 50), "custom rebuild turned on");
    f.radial->SetStartAngle(90);
    ExpectNear(f.At(0), RadialFixture::OnCircle(90, 50), "start angle");
    EXPECT_FLOAT_EQ(f.radial->StartAngle(), 90);
}
