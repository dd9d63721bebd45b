/*
 * Eases one rectangle's size towards another's in an endless routine that takes one step at the
 * end of each frame and skips it while either rectangle is missing or destroyed.
 */
#include "presentation/SmoothResizeUtil.h"

#include "engine/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneObject.h"
#include "ui/UIUtils.h"

void SmoothResizeUtil::Start() {
    // With both axes off here the routine is never started; later steps read the flags afresh.
    if (!matchWidth && !matchHeight) {
        return;
    }
    if (Alive()) {
        const engine::Vector2 size = objectToResize->Size();
        targetWidth = size.x;
        targetHeight = size.y;
    }
    StartRoutine(Resize(), "Resize");
}

engine::Routine SmoothResizeUtil::Resize() {
    for (;;) {
        co_await engine::EndOfFrame{};
        ResizeStep();
    }
}

bool SmoothResizeUtil::Alive() {
    if (!target || !objectToResize) {
        return false;
    }
    // A watch belongs to one object, so a replaced pointer needs a new one before the check below
    // means anything.
    if (target != mWatchedTarget) {
        mWatchedTarget = target;
        mTargetWatch = target->GetObject().Watch();
    }
    if (objectToResize != mWatchedResize) {
        mWatchedResize = objectToResize;
        mResizeWatch = objectToResize->GetObject().Watch();
    }
    return mTargetWatch.Alive() && mResizeWatch.Alive();
}

void SmoothResizeUtil::ResizeStep() {
    if (!Alive()) {
        return;
    }
    const engine::Vector2 goal = target->Size();
    const engine::Vector2 size = objectToResize->Size();
    if (matchHeight) {
        // Covers the fraction smooth of the remaining gap: at 0.5, from 100 towards 200, it gives
        // 150, then 175.
        targetHeight = engine::Mathf::Lerp(size.y, goal.y, smooth);
        OrbitUI::UIUtils::SetHeight(*objectToResize, targetHeight);
    }
    if (matchWidth) {
        targetWidth = engine::Mathf::Lerp(size.x, goal.x, smooth);
        OrbitUI::UIUtils::SetWidth(*objectToResize, targetWidth);
    }
}
