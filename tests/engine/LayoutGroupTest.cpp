/*
 * Checks where horizontal and vertical layout groups put their children, by comparing the
 * children's world edges with positions worked out by hand. The fixture builds a scene with one
 * group and its children; a test then sets the options, runs a layout and reads the edges back.
 * Some checks call Rebuild directly, others go through the scene's Update, which has to pick up
 * changes to the children by itself. The group spans x from -150 to 150 and y from -50 to 50, and
 * the expected numbers follow from that.
 */
#include "engine/ui/LayoutGroup.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/LayoutElement.h"

#include <gtest/gtest.h>

#include <vector>

using engine::ChildAlignment;
using engine::RectTransform;
using engine::SceneObject;

namespace {

// A 300 x 100 group at the world origin (centred) with children of the given widths (height 20).
struct Row {
    engine::Scene scene;
    SceneObject* group = nullptr;
    std::vector<RectTransform*> children;

    // Call it once per Row: it replaces group but appends to children. The layout component goes
    // on last, when its children already exist.
    template <class Group> Group* Make(const std::vector<float>& widths) {
        group = scene.CreateRectObject("group");
        group->GetRectTransform()->SetSizeDelta({300, 100});
        for (float w : widths) {
            SceneObject* c = scene.CreateRectObject("child", group);
            c->GetRectTransform()->SetSizeDelta({w, 20});
            children.push_back(c->GetRectTransform());
        }
        return group->AddComponent<Group>();
    }
    // The four edge helpers rely on the corner order: index 0 is the bottom left, 1 the top left,
    // 2 the top right.
    float Left(int i) const { return children[i]->WorldCorners()[0].x; }
    float Right(int i) const { return children[i]->WorldCorners()[2].x; }
    float Top(int i) const { return children[i]->WorldCorners()[1].y; }
    float Bottom(int i) const { return children[i]->WorldCorners()[0].y; }
};

} // namespace

// The 290 of room less 170 of content leaves 120 spare. Centring moves the row by half of that,
// from -145 to -85, and packing to the right by all of it, to -25. Expanding gives each child 40
// more, so cells are 90 wide and start 100 apart. Vertically, a 20 tall child has its top at 45,
// 10 or -25 for upper, middle and lower.
TEST(LayoutGroup, HorizontalRowPlacesChildrenLeftToRight) {
    struct Case {
        const char* name;
        ChildAlignment alignment;
        bool forceExpand, controlWidth;
        std::vector<float> lefts, rights;
        float top; // of every child
    };
    // Children 50 wide, spacing 10, padding 5 all round: 170 of content in 290 of room.
    const std::vector<Case> cases = {
        {"packed to the upper left",
         ChildAlignment::UPPER_LEFT,
         false,
         false,
         {-145, -85, -25},
         {-95, -35, 25},
         45},
        {"packed to the middle",
         ChildAlignment::MIDDLE_CENTER,
         false,
         false,
         {-85, -25, 35},
         {-35, 25, 85},
         10},
        {"packed to the top centre",
         ChildAlignment::UPPER_CENTER,
         false,
         false,
         {-85, -25, 35},
         {-35, 25, 85},
         45},
        {"packed to the lower right",
         ChildAlignment::LOWER_RIGHT,
         false,
         false,
         {-25, 35, 95},
         {25, 85, 145},
         -25},
        // Spare room shared out as cells; each child sits at its cell's left.
        {"expanded cells",
         ChildAlignment::UPPER_LEFT,
         true,
         false,
         {-145, -45, 55},
         {-95, 5, 105},
         45},
        {"expanded and sized",
         ChildAlignment::UPPER_LEFT,
         true,
         true,
         {-145, -45, 55},
         {-55, 45, 145},
         45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row;
        auto* layout = row.Make<engine::HorizontalLayoutGroup>({50, 50, 50});
        layout->SetSpacing(10);
        layout->SetPadding({5, 5, 5, 5});
        layout->SetChildAlignment(c.alignment);
        layout->SetChildForceExpandWidth(c.forceExpand);
        layout->SetChildForceExpandHeight(false);
        layout->SetChildControlWidth(c.controlWidth);
        layout->Rebuild();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(row.Left(i), c.lefts[i], 1e-3f) << i;
            EXPECT_NEAR(row.Right(i), c.rights[i], 1e-3f) << i;
            EXPECT_NEAR(row.Top(i), c.top, 1e-3f) << i;
        }
    }
}

TEST(LayoutGroup, VerticalColumnGoesTopDownAndSkipsIgnoredChildren) {
    Row column;
    auto* layout = column.Make<engine::VerticalLayoutGroup>({40, 40, 40});
    layout->SetChildForceExpandHeight(false);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildControlWidth(true);
    layout->SetSpacing(5);
    column.children[1]->GetObject().AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    // An ignored child is neither counted nor moved, so the position it had before the rebuild
    // must still hold afterwards.
    const engine::Vector2 ignoredBefore = column.children[1]->AnchoredPosition();
    layout->Rebuild();
    EXPECT_NEAR(column.Top(0), 50, 1e-3f);
    EXPECT_NEAR(column.Top(2), 25, 1e-3f); // right below the first: 20 tall and 5 apart
    EXPECT_NEAR(column.Left(2), -150, 1e-3f);
    EXPECT_NEAR(column.Right(2), 150, 1e-3f); // sized across the group
    EXPECT_EQ(column.children[1]->AnchoredPosition(), ignoredBefore);
    // An inactive child takes no room either; the layout follows on the next frame's update.
    column.children[0]->GetObject().SetActive(false);
    column.scene.Update();
    EXPECT_NEAR(column.Top(2), 50, 1e-3f);
}

TEST(LayoutGroup, PreferredAndFlexibleSizesShareTheRoom) {
    Row row;
    auto* layout = row.Make<engine::HorizontalLayoutGroup>({10, 10});
    layout->SetChildForceExpandWidth(false);
    // With the width controlled, the preferred widths below replace the 10 each child was created
    // with.
    layout->SetChildControlWidth(true);
    auto* fixed = row.children[0]->GetObject().AddComponent<engine::LayoutElement>();
    fixed->SetPreferredWidth(100);
    auto* stretch = row.children[1]->GetObject().AddComponent<engine::LayoutElement>();
    stretch->SetPreferredWidth(50);
    stretch->SetFlexibleWidth(1);
    layout->Rebuild();
    EXPECT_NEAR(row.Right(0) - row.Left(0), 100, 1e-3f);
    EXPECT_NEAR(row.Right(1) - row.Left(1), 200, 1e-3f); // its 50 plus all 150 spare
    EXPECT_NEAR(row.Right(1), 150, 1e-3f);
}

TEST(LayoutGroup, LayoutElementsAddedOrRemovedLaterCountFromTheNextUpdate) {
    Row row;
    auto* layout = row.Make<engine::HorizontalLayoutGroup>({40, 40, 40});
    layout->SetChildForceExpandWidth(false);
    // Three 40 wide children without gaps start at -150, -110 and -70, so the left edge of child 1
    // tells whether child 0 was counted.
    row.scene.Update();
    EXPECT_NEAR(row.Left(1), -110, 1e-3f);
    SceneObject& first = row.children[0]->GetObject();
    auto* element = first.AddComponent<engine::LayoutElement>();
    element->SetIgnoreLayout(true);
    row.scene.Update();
    EXPECT_NEAR(row.Left(1), -150, 1e-3f) << "the first child is left out";
    element->DestroyImmediate();
    row.scene.Update();
    EXPECT_NEAR(row.Left(1), -110, 1e-3f) << "and back in once its element is gone";
    // A new child in the place of the first.
    first.DestroyImmediate();
    // No update runs between the destroy and this create, so the group has three children again by
    // the next layout, and their count alone would not reveal the swap. If the new child took
    // room, child 1 would stay at -110.
    SceneObject* next = row.scene.CreateRectObject("next", row.group);
    next->GetRectTransform()->SetSizeDelta({40, 20});
    next->SetSiblingIndex(0);
    next->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    row.scene.Update();
    EXPECT_NEAR(row.Left(1), -150, 1e-3f);
}
