#include "content/ScaledEffect.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Canvas.h"
#include "ui/UIUtils.h"

namespace content {

void ScaledEffect::OnEnable() {
    const engine::Canvas* canvas = OrbitUI::UIUtils::MainCanvas();
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    // Only a change of screen size sets the effect again, so showing it costs nothing.
    if (!ps || scale == mApplied) {
        return;
    }
    mApplied = scale;
    engine::ParticleEffect e = base;
    e.speedMin *= scale;
    e.speedMax *= scale;
    e.spawnRadius *= scale;
    e.gravityX *= scale;
    e.gravityY *= scale;
    e.startSizeMin *= scale;
    e.startSizeMax *= scale;
    ps->SetEffect(e);
}

} // namespace content
