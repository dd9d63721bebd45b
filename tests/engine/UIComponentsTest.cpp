/*
 * Builds a fresh scene or value in each test, changes its components step by step and compares
 * what they report or draw with figures worked out by hand. Input goes in as taps and presses;
 * results come back as listener calls, point fans, rectangles, colours or vertices gathered in a
 * DrawList. A list is started with Begin before anything draws into it, and its y runs downwards
 * while the scene's runs upwards. The tests share no state, but within one test the order of steps
 * matters, since later checks build on what earlier ones left behind.
 */
#include "UITestScene.h"

#include "engine/app/SceneDrawer.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIGeometry.h"

#include "model/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using engine::FillMethod;
using engine::FillOrigin;
using engine::Vector2;
using ui_test::UIScene;

namespace {

// Sums the triangles that join fan[0] to each pair of neighbouring points, half the cross product
// apiece. The absolute value makes clockwise and counter-clockwise fans measure alike, but it also
// means overlapping triangles add up instead of cancelling. Fewer than three points give 0.
float FanArea(const std::vector<Vector2>& fan) {
    float area = 0;
    // Written as i + 1 < size because size() - 1 would wrap round to a huge unsigned number for an
    // empty fan.
    for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
        const Vector2 a = fan[i] - fan[0];
        const Vector2 b = fan[i + 1] - fan[0];
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

std::shared_ptr<engine::Sprite> MakeSprite(int w, int h) {
    return engine::Sprite::FromTexture(engine::Texture::Create(engine::Bitmap(w, h)), "test");
}

} // namespace

TEST(UIComponents, ToggleReportsEachChangeOnce) {
    UIScene ui;
    engine::Image* box = ui.AddImage("toggle", 0, 0, 100, 100);
    engine::Image* check = ui.AddImage("check", 10, 10, 80, 80, &box->GetObject());
    // The check mark lies over the tap point (50, 50), so it is taken out of hit testing and the
    // tap lands on the box that carries the toggle.
    check->SetRaycastTarget(false);
    auto* toggle = box->GetObject().AddComponent<engine::Toggle>();
    toggle->SetCheckGraphic(check);
    std::vector<bool> seen;
    toggle->OnValueChanged().AddListener([&](bool on) { seen.push_back(on); });

    toggle->SetIsOnWithoutNotify(false); // loading a saved setting tells nobody
    EXPECT_FALSE(check->Enabled());
    toggle->SetIsOn(false); // no change, no report
    ui.Tap(50, 50);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->Enabled());
    ui.Tap(50, 50);
    // The third tap must leave no trace: the list stays at true from the first tap and false from
    // the second.
    toggle->SetInteractable(false);
    ui.Tap(50, 50);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(UIComponents, ListenersMayChangeTheEventWhileItRuns) {
    engine::UIEvent<> event;
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // called. By then the id returned by the second AddListener has been stored here.
    engine::UIEvent<>::ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back(1);
        event.RemoveListener(second); // removed before its turn: not called
        event.AddListener([&] { calls.push_back(3); });
    });
    second = event.AddListener([&] { calls.push_back(2); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // The listener added during the first Invoke has its first turn now, giving 1 and then 3. This
    // run also removes the already removed id again, which must do no harm, and adds another
    // listener that has to wait, so a single 3 appears.
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 3}));
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(calls.size(), 3u);
}

TEST(UIComponents, RadialFillSweepsFromItsOrigin) {
    struct Case {
        FillOrigin origin;
        bool clockwise;
        float amount;
        Vector2 first; // where the sweep starts
        Vector2 last;  // where it ends
    };
    // Quarter turns end on edge midpoints; eighths on corners (all in the unit square).
    const std::vector<Case> cases = {
        {FillOrigin::BOTTOM, true, 0.25f, {0.5f, 0}, {0, 0.5f}},
        {FillOrigin::BOTTOM, false, 0.25f, {0.5f, 0}, {1, 0.5f}},
        {FillOrigin::TOP, true, 0.125f, {0.5f, 1}, {1, 1}},
        {FillOrigin::RIGHT, false, 0.5f, {1, 0.5f}, {0, 0.5f}},
        {FillOrigin::LEFT, true, 0.75f, {0, 0.5f}, {0.5f, 0}},
        {FillOrigin::BOTTOM, true, 0.375f, {0.5f, 0}, {0, 1}},
    };
    // Example: from LEFT, clockwise, 0.75 of a turn passes the top midpoint at 0.25 and the right
    // one at 0.5, and ends at the bottom midpoint (0.5, 0). The area check works because an eighth
    // is the triangle of centre, edge midpoint and corner: 0.5 * 0.5 / 2 = 0.125.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << static_cast<int>(c.origin) << " amount "
                                        << c.amount << " clockwise " << c.clockwise);
        auto fan =
            engine::ui_geometry::FillFan(FillMethod::RADIAL_360, c.origin, c.clockwise, c.amount);
        // Fatal on purpose: the lines below index fan[1] and call back(), which a shorter fan
        // could not support.
        ASSERT_GE(fan.size(), 3u);
        EXPECT_NEAR(fan[0].x, 0.5f, 1e-5f);
        EXPECT_NEAR(fan[1].x, c.first.x, 1e-5f);
        EXPECT_NEAR(fan[1].y, c.first.y, 1e-5f);
        EXPECT_NEAR(fan.back().x, c.last.x, 1e-5f);
        EXPECT_NEAR(fan.back().y, c.last.y, 1e-5f);
        // At multiples of an eighth the swept area equals the amount.
        EXPECT_NEAR(FanArea(fan), c.amount, 1e-5f);
        for (const Vector2& p : fan) {
            EXPECT_TRUE(p.x >= -1e-5f && p.x <= 1 + 1e-5f && p.y >= -1e-5f && p.y <= 1 + 1e-5f);
        }
    }
    EXPECT_TRUE(
        engine::ui_geometry::FillFan(FillMethod::RADIAL_360, FillOrigin::BOTTOM, true, 0).empty());
    // An amount above 1 must act as a full turn: the fan covers the unit square once, with area 1
    // and not 1.5.
    EXPECT_NEAR(
        FanArea(engine::ui_geometry::FillFan(FillMethod::RADIAL_360, FillOrigin::TOP, false, 1.5f)),
        1.0f, 1e-5f);
    // A straight fill is a strip of the unit square, 0.3 wide and 1 high, so its area equals the
    // amount at any value, not just at eighths.
    EXPECT_NEAR(FanArea(engine::ui_geometry::FillFan(FillMethod::HORIZONTAL, FillOrigin::RIGHT,
                                                     true, 0.3f)),
                0.3f, 1e-5f);
}

TEST(UIComponents, FilledImageDrawsOnlyItsSweep) {
    UIScene ui;
    engine::Image* image = ui.AddImage("timer", 100, 200, 100, 100);
    image->SetType(engine::ImageType::FILLED);
    image->SetFillAmount(0.5f); // from the bottom, clockwise: the left half
    engine::DrawList list;
    list.Begin(1080, 1920);
    image->Draw(list);
    // Without this an image that drew nothing would pass, as the loop below would have no vertex
    // to check.
    ASSERT_FALSE(list.Vertices().empty());
    for (const engine::DrawVertex& v : list.Vertices()) {
        // Output pixels have their origin at the top left.
        EXPECT_GE(v.x, 100 - 1e-3f);
        EXPECT_LE(v.x, 150 + 1e-3f);
        EXPECT_GE(1920 - v.y, 200 - 1e-3f);
        EXPECT_LE(1920 - v.y, 300 + 1e-3f);
    }
    image->SetFillAmount(0);
    // Starts the list afresh, so that an empty result speaks for the second draw and is not hidden
    // by vertices of the first.
    list.Begin(1080, 1920);
    image->Draw(list);
    EXPECT_TRUE(list.Vertices().empty());
}

TEST(UIComponents, PreserveAspectFitsInsideAlongThePivot) {
    struct Case {
        int spriteW, spriteH;
        Vector2 pivot;
        engine::Rect drawn; // in the rect's local units (relative to the pivot)
    };
    // The rect is 200 x 100.
    const std::vector<Case> cases = {
        {50, 50, {0.5f, 0.5f}, {-50, -50, 100, 100}},
        {50, 50, {0, 0}, {0, 0, 100, 100}},
        {50, 50, {1, 0}, {-100, 0, 100, 100}},
        {400, 100, {0.5f, 0.5f}, {-100, -25, 200, 50}},
        {400, 100, {0.5f, 1}, {-100, -50, 200, 50}},
    };
    // The sprite is scaled by the smaller of the two ratios, and the pivot shares out the spare
    // room. For 400 x 100 that is min(200 / 400, 100 / 100) = 0.5, so 200 x 50 with 50 spare in
    // height. With pivot y = 1 the rect spans -100..0, and the sprite starts at -100 + 50 * 1 =
    // -50.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spriteW << "x" << c.spriteH << " pivot " << c.pivot.x
                                        << "," << c.pivot.y);
        UIScene ui;
        engine::Image* image = ui.AddImage("icon", 300, 300, 200, 100);
        image->GetRectTransform()->SetPivot(c.pivot);
        image->SetSprite(MakeSprite(c.spriteW, c.spriteH));
        image->SetPreserveAspect(true);
        const engine::Rect r = image->DrawnRect();
        EXPECT_FLOAT_EQ(r.x, c.drawn.x);
        EXPECT_FLOAT_EQ(r.y, c.drawn.y);
        EXPECT_FLOAT_EQ(r.width, c.drawn.width);
        EXPECT_FLOAT_EQ(r.height, c.drawn.height);
        image->SetPreserveAspect(false);
        EXPECT_FLOAT_EQ(image->DrawnRect().width, 200);
    }
}

TEST(UIComponents, CanvasGroupsMultiplyAlpha) {
    UIScene ui;
    engine::Image* panel = ui.AddImage("panel", 0, 0, 100, 100);
    engine::Image* icon = ui.AddImage("icon", 0, 0, 10, 10, &panel->GetObject());
    icon->SetColor({1, 0, 0, 0.8f});
    auto* outer = panel->GetObject().AddComponent<engine::CanvasGroup>();
    outer->SetAlpha(0.5f);
    auto* inner = icon->GetObject().AddComponent<engine::CanvasGroup>();
    inner->SetAlpha(0.5f);
    // Own alpha times both groups: 0.8 * 0.5 * 0.5 = 0.2. Red stays at 1, as groups act on alpha
    // alone.
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(icon->DrawColor().r, 1.0f);
    // The inner group still counts but cuts off those above it: 0.8 * 0.5 = 0.4. With both groups
    // disabled below, the image's own 0.8 is left.
    inner->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.4f);
    outer->SetEnabled(false);
    inner->SetEnabled(false);
    EXPECT_FLOAT_EQ(icon->DrawColor().a, 0.8f);
    // A pressed button darkens its image without touching the colour the game set.
    auto* button = icon->GetObject().AddComponent<engine::Button>();
    EXPECT_EQ(button->TargetGraphic(), icon);
    ui.Down(5, 5);
    // The set colour has red 1 and green 0, so the sum falls below 1 only if the press really
    // darkens the red.
    EXPECT_LT(icon->DrawColor().g + icon->DrawColor().r, 1.0f);
    EXPECT_FLOAT_EQ(icon->GetColor().r, 1.0f);
    // A control made before its image still finds it.
    engine::SceneObject* late = ui.scene.CreateRectObject("late", ui.canvasObject);
    auto* lateButton = late->AddComponent<engine::Button>();
    auto* lateImage = late->AddComponent<engine::Image>();
    EXPECT_EQ(lateButton->TargetGraphic(), lateImage);
}

// The canvas walk works out the groups' alpha once per step and keeps what it found between
// frames: every image must still draw in the alpha DrawColor gives it, as groups above it change,
// come, go or stop being above it.
TEST(UIComponents, CanvasDrawsEveryImageInTheAlphaOfItsGroups) {
    UIScene ui;
    // An object above the canvas, so that a group can sit outside the canvas and still fade what
    // is in it, until the last step moves the canvas away.
    engine::SceneObject* holder = ui.scene.CreateRectObject("holder");
    ui.canvasObject->SetParent(holder, false);
    engine::Image* panel = ui.AddImage("panel", 0, 0, 100, 100);
    engine::Image* icon = ui.AddImage("icon", 0, 0, 10, 10, &panel->GetObject());
    engine::Image* badge = ui.AddImage("badge", 0, 0, 5, 5, &icon->GetObject());
    engine::Image* side = ui.AddImage("side", 200, 0, 10, 10);
    const std::vector<engine::Image*> images{panel, icon, badge, side}; // in drawing order
    for (engine::Image* image : images) {
        image->SetColor({1, 1, 1, 0.9f});
    }
    auto* top = holder->AddComponent<engine::CanvasGroup>();
    top->SetAlpha(0.8f);
    auto* outer = panel->GetObject().AddComponent<engine::CanvasGroup>();
    outer->SetAlpha(0.7f);
    auto* inner = icon->GetObject().AddComponent<engine::CanvasGroup>();
    inner->SetAlpha(0.6f);

    // One drawer serves every step, because stale alpha kept from an earlier frame could not show
    // up with a new drawer each time.
    engine::SceneDrawer drawer;
    engine::DrawList list;
    // Starts at zero, so the first step counts as a change: the side image, for one, has 0.9 * 0.8
    // = 0.72.
    std::vector<uint8_t> last(images.size());
    struct Change {
        const char* what;
        std::function<void()> change;
        bool shows; ///< changes the alpha of some image
    };
    // A destroyed group that showed nothing must not be read again (the sanitizer run sees it).
    const std::vector<Change> changes{
        {"as made", [] {}, true},
        {"a group ignores its parents", [&] { inner->SetIgnoreParentGroups(true); }, true},
        {"a group's alpha changes", [&] { outer->SetAlpha(0.3f); }, true},
        {"a second group on the object",
         [&] { icon->GetObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f); }, true},
        {"the group that ignores its parents is disabled", [&] { inner->SetEnabled(false); }, true},
        {"a disabled group is destroyed", [&] { inner->DestroyImmediate(); }, false},
        {"the canvas leaves the group above it", [&] { ui.canvasObject->SetParent(nullptr); },
         true},
    };
    // The steps add up, each starting from the state the last one left, so their order is part of
    // the test. When the outer alpha becomes 0.3, for example, only the panel changes, to 0.9 *
    // 0.8 * 0.3 = 0.216; the icon and badge are shielded by the inner group, which by then ignores
    // its parents.
    for (const Change& c : changes) {
        c.change();
        list.Begin(1080, 1920);
        drawer.Draw(ui.scene, list);
        // Four vertices per image, in drawing order, is what lets 4 * i below find the first
        // vertex of image i. A wrong count ends the test before any bad index is read.
        ASSERT_EQ(list.Vertices().size(), 4 * images.size()) << c.what;
        bool changed = false;
        for (std::size_t i = 0; i < images.size(); ++i) {
            // Vertices hold alpha as a byte, so the expected value goes through the same rounding
            // before the two are compared.
            const uint8_t alpha = engine::Color::ToByte(images[i]->DrawColor().a);
            EXPECT_EQ(list.Vertices()[4 * i].a, alpha) << c.what << ": " << images[i]->Name();
            changed = changed || alpha != last[i];
            last[i] = alpha;
        }
        // Makes sure a step did what it is listed for; a change that altered no alpha would prove
        // nothing about kept results.
        EXPECT_EQ(changed, c.shows) << c.what;
    }
}

TEST(UIComponents, SpriteRendererCornersFollowTheTransform) {
    engine::Scene scene;
    engine::SceneObject* o = scene.CreateObject("planet");
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(MakeSprite(100, 50)); // 1 x 0.5 units at 100 pixels per unit
    o->GetTransform().SetPosition({2, 3, 0});
    o->GetTransform().SetLocalScale({2, 2, 1});
    // Scaling by 2 makes the sprite 2 x 1 units, centred on (2, 3), so x runs from 1 to 3 and y
    // from 2.5 to 3.5. Corners 0 and 2 are opposite each other, lower left and upper right.
    auto c = sprite->WorldCorners();
    EXPECT_FLOAT_EQ(c[0].x, 1);
    EXPECT_FLOAT_EQ(c[0].y, 2.5f);
    EXPECT_FLOAT_EQ(c[2].x, 3);
    EXPECT_FLOAT_EQ(c[2].y, 3.5f);
    sprite->SetSortingOrder(3);
    const engine::Drawable& drawable = *sprite;
    EXPECT_EQ(drawable.SortingOrder(), 3);
}

// Labels are drawn every frame: one whose string outgrows the small-string room must not copy it
// to the heap on the way to its cached pixels.
TEST(UIComponents, ALongLabelDrawnAgainTouchesNoHeap) {
    engine::TextCache cache;
    if (!cache.FontAvailable()) {
        GTEST_SKIP() << "no font here";
    }
    UIScene ui;
    engine::SceneObject* o = ui.scene.CreateRectObject("goal", ui.canvasObject);
    o->GetRectTransform()->SetSizeDelta({900, 80});
    auto* text = o->AddComponent<engine::Text>();
    // 47 characters, more than the small-string buffers of the common standard libraries hold, so
    // a copy of the string would have to allocate.
    text->SetText("Collect 12 red flowers before the moves run out");
    engine::DrawList list;
    const auto draw = [&] {
        list.Begin(1080, 1920);
        list.SetTextCache(&cache);
        text->Draw(list);
    };
    // The warm-up: this draw may allocate while it rasterizes the text and fills the list for the
    // first time. It has to come before the scope below, which counts the second draw.
    draw();
    ASSERT_EQ(cache.Rasterizations(), 1u);
    benchalloc::AllocationScope scope;
    draw();
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(cache.Rasterizations(), 1u);
}

TEST(UIComponents, TextDrawsItsRunInsideTheRect) {
    UIScene ui;
    engine::SceneObject* o = ui.scene.CreateRectObject("label", ui.canvasObject);
    // With anchors and pivot at the lower-left corner, the position is the rect's own lower-left
    // corner: it spans x 10..310 and y 20..100, which gives the corner values checked below.
    o->GetRectTransform()->SetAnchors({0, 0}, {0, 0});
    o->GetRectTransform()->SetPivot({0, 0});
    o->GetRectTransform()->SetAnchoredPosition({10, 20});
    o->GetRectTransform()->SetSizeDelta({300, 80});
    auto* text = o->AddComponent<engine::Text>();
    text->SetText("Level 4");
    text->SetFontSize(40);
    text->SetAlignment(engine::TextAlignH::LEFT, engine::TextAlignV::TOP);
    auto* group = o->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    const engine::TextRun run = text->MakeRun();
    EXPECT_EQ(run.text, "Level 4");
    EXPECT_FLOAT_EQ(run.fontSize, 40);
    EXPECT_FLOAT_EQ(run.boxWidth, 300);
    EXPECT_FLOAT_EQ(run.corners[0].x, 10);
    EXPECT_FLOAT_EQ(run.corners[2].y, 100);
    EXPECT_FLOAT_EQ(run.color.a, 0.5f);
    engine::DrawList list;
    list.Begin(1080, 1920);
    text->Draw(list);
    EXPECT_EQ(list.TextRunCount(), 1);
    text->SetText("");
    // The list is not begun again, so the count still includes the first run; staying at 1 shows
    // that an empty string adds none.
    text->Draw(list);
    EXPECT_EQ(list.TextRunCount(), 1);
}
