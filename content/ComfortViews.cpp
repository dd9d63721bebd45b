#include "content/Art.h"
#include "content/ArtPainters.h"
#include "content/FrontDoor.h"
#include "content/GameScene.h"
#include "content/SceneBuilders.h"

#include "engine/render/Painter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "shell/ComfortSettings.h"
#include "stage/GameUI.h"
#include "ui/OrbitWindow.h"

using namespace engine;

namespace content {

namespace {

constexpr float ROW_LABEL_SIZE = 40;

/// A white mark on a dark disc in a piece's lower right corner, one shape per colour, so that
/// the colours read apart in grey too (on top of the pieces' own shapes).
void PaintMark(Painter& p, int type, float cx, float cy, float r) {
    const Paint white = Paint::Solid(Color::White());
    p.FillCircle(cx, cy, r + 2.5f, Paint::Solid(Color::White().WithAlpha(0.9f)));
    p.FillCircle(cx, cy, r, Paint::Solid(Color::FromBytes(12, 10, 24)));
    const float s = r * 0.5f;
    switch (type) {
    case 0: // yellow: one dot
        p.FillCircle(cx, cy, s * 0.7f, white);
        break;
    case 1: // blue: two dots
        p.FillCircle(cx - s * 0.8f, cy, s * 0.5f, white);
        p.FillCircle(cx + s * 0.8f, cy, s * 0.5f, white);
        break;
    case 2: // red: a bar
        p.StrokeLine(cx - s * 1.1f, cy, cx + s * 1.1f, cy, s * 0.7f, white);
        break;
    case 3: // green: a ring
        p.StrokeRing(cx, cy, s * 0.95f, s * 0.45f, white);
        break;
    case 4: // grey: a cross
        p.StrokeLine(cx - s, cy - s, cx + s, cy + s, s * 0.5f, white);
        p.StrokeLine(cx - s, cy + s, cx + s, cy - s, s * 0.5f, white);
        break;
    default: // cyan: three dots
        for (int i = -1; i <= 1; ++i) {
            p.FillCircle(cx + i * s * 0.95f, cy, s * 0.38f, white);
        }
        break;
    }
}

} // namespace

Bitmap Art::Draw::AidedPiece(int type) {
    Bitmap image = Piece(type);
    Painter painter(image);
    const float size = static_cast<float>(image.Width());
    PaintMark(painter, type, size * 0.77f, size * 0.77f, size * 0.17f);
    return image;
}

void BuildComfortSettings(Scene& scene, GameScene& parts) {
    OrbitUI::SettingsWindow* window = parts.ui->settingsWindow;
    auto* comfort = parts.uiObject->AddComponent<ComfortSettings>();
    comfort->ui = parts.ui;
    if (window) {
        comfort->reduceMotionToggle =
            AddSettingsToggle(scene, *window, "ReduceMotion", "Reduce motion", Art::PlanetName(1));
        comfort->colourAidToggle = AddSettingsToggle(scene, *window, "ColourAid", "Colour marks",
                                                     Art::PieceName(0) + "_aid");
        // The longer names of these rows take a smaller type to fit beside their switches.
        for (const char* row : {"ReduceMotion", "ColourAid"}) {
            SceneObject* rows = window->GetObject().FindChild("Panel")->FindChild("Rows");
            SceneObject* label = rows ? rows->FindChild(row)->FindChild("Label") : nullptr;
            if (Text* text = label ? label->GetComponent<Text>() : nullptr) {
                text->SetFontSize(ROW_LABEL_SIZE);
            }
        }
    }
}

} // namespace content
