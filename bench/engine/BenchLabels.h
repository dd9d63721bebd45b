/*
 * Builds one canvas and hangs a column of numbered, unchanging text labels under it, so that
 * separate benchmarks can load a scene with the same text.
 */
#pragma once

#include "engine/scene/Canvas.h"
#include "engine/scene/CanvasScaler.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace benchscene {

/// A scaled overlay canvas with a column of unchanging labels, as the frame benchmarks draw them.
inline void AddLabelColumn(engine::Scene& scene, int count) {
    engine::SceneObject* canvas = scene.CreateRectObject("canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* label = scene.CreateRectObject("label", canvas);
        engine::RectTransform* rect = label->GetRectTransform();
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        // Each label sits 80 below the one before and is 70 high, leaving a gap of 10: label 0 is
        // at -60, label 19 at -1580.
        rect->SetAnchoredPosition({0, -60.0f - i * 80.0f});
        rect->SetSizeDelta({900, 70});
        auto* text = label->AddComponent<engine::Text>();
        text->SetText("label number " + std::to_string(i));
        text->SetFontSize(44);
    }
}

} // namespace benchscene
