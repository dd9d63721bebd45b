/*
 * Builds the wheel's slices, pegs and prize views from a slice count and shows the state of a spin
 * on them. SetEqualSlices drives the layout, and its order matters: the slice angles and the wheel
 * radius must exist before the pegs are placed. The slice angles are shared with SpinnyArrow,
 * which uses them both for peg contact and for finding the slice under its tip. During a spin the
 * wheel only swaps colours, then enlarges the chosen prize and notifies the listeners.
 */
#include "progress/SpinnyWheel.h"

#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "progress/SpinnyArrow.h"

#include <algorithm>
#include <cmath>

namespace {

engine::Color HsvToRgb(float h, float s, float v) {
    const float h6 = (h - std::floor(h)) * 6.0f;
    // The modulo brings a hue that rounds up to 6 back to sector 0.
    const int sector = static_cast<int>(h6) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1 - s);
    const float q = v * (1 - s * f);
    const float t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

void DestroyAll(std::vector<engine::SceneObject*>& objects) {
    for (engine::SceneObject* object : objects) {
        if (object) {
            object->Destroy();
        }
    }
    objects.clear();
}

} // namespace

void SpinnyWheel::Start() {
    SetEqualSlices(sliceCount);
    // SetEqualSlices only fills the colour lists, so the painting has to follow it.
    ApplyColours(sliceColorsUnlocked);
    if (spinnyArrow) {
        spinnyArrow->OnWheelStarted();
    }
}

void SpinnyWheel::SetEqualSlices(int n) {
    sliceCount = std::max(n, 0);
    slicePercents.assign(sliceCount, sliceCount > 0 ? 1.0f / sliceCount : 0.0f);
    LayoutSlices();
    MakeColours();
    LayoutPegs();
}

void SpinnyWheel::LayoutSlices() {
    // Copies are replaced only when their number differs from the count. If instantiation stops
    // early, the lists stay short, which is why later loops check their sizes, and the next layout
    // tries again.
    if (wheelRect && static_cast<int>(sliceObjects.size()) != sliceCount) {
        DestroyAll(sliceObjects);
        sliceImages.clear();
        for (int i = 0; i < sliceCount; ++i) {
            engine::SceneObject* slice =
                GetScene().Instantiate(sliceTemplate, &wheelRect->GetObject());
            if (!slice) {
                break;
            }
            slice->SetActive(true);
            sliceObjects.push_back(slice);
            sliceImages.push_back(slice->GetComponent<engine::Image>());
        }
        sliceRotations.assign(sliceCount, engine::Vector3{});
    }
    // Without a wheel view no copies are made, but the angles are still computed, so the arrow can
    // select a slice.
    sliceRotations.resize(sliceCount);
    // The last slice takes whatever rounding left, so the shares always make the whole circle.
    float sum = 0;
    for (int i = 0; i < sliceCount; ++i) {
        const float share =
            i == sliceCount - 1 ? 1 - sum : engine::Mathf::Clamp01(sum + slicePercents[i]) - sum;
        slicePercents[i] = share;
        // A slice starts where the shares before it end: with eight slices, slice 3 starts at
        // 0.375 * 360 = 135 degrees. The ascending order is what SliceUnderTip depends on.
        sliceRotations[i] = {0, 0, sum * 360};
        if (i < static_cast<int>(sliceObjects.size()) && sliceObjects[i]) {
            sliceObjects[i]->GetTransform().SetLocalEulerAngles(sliceRotations[i]);
        }
        if (i < static_cast<int>(sliceImages.size()) && sliceImages[i]) {
            sliceImages[i]->SetFillAmount(share);
        }
        sum += share;
    }
    LayoutPrizes();
}

void SpinnyWheel::LayoutPrizes() {
    if (!wheelRect) {
        return;
    }
    const float r = wheelRect->Size().x / 2;
    wheelRadius = r;
    const int count = std::min(sliceCount, static_cast<int>(prizeTransforms.size()));
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* prize = prizeTransforms[i];
        // Prizes set before the first layout have no slice angles yet; they are skipped here and
        // placed when the slices are laid out.
        if (!prize || i >= static_cast<int>(sliceRotations.size())) {
            continue;
        }
        // Half the slice's angle, and the largest circle that fits inside the slice.
        const float h = slicePercents[i] * 180;
        const float sinH = std::sin(h * DEG_TO_RAD);
        // A circle of radius b touching the rim has its centre at r - b, and it touches the
        // slice's sides when (r - b) * sin(h) = b; solving for b gives this. With eight slices h
        // is 22.5 degrees, so b is about 0.277 r and the centre lies at 0.723 r.
        const float b = r * sinH / (sinH + 1);
        const float middle = (h + sliceRotations[i].z) * DEG_TO_RAD;
        prize->SetPivot(CENTER);
        prize->SetLocalPosition({(r - b) * std::cos(middle), (r - b) * std::sin(middle), 0});
        // The scale is set outright rather than multiplied, which also undoes the enlargement from
        // OnSliceSelected.
        prize->SetLocalScale({b, b, b});
        // Subtracting 90 makes the view's up direction point outwards along the middle of the
        // slice.
        prize->SetLocalEulerAngles({0, 0, h + sliceRotations[i].z - 90});
    }
}

void SpinnyWheel::MakeColours() {
    sliceColorsLocked.resize(sliceCount);
    sliceColorsUnlocked.resize(sliceCount);
    for (int i = 0; i < sliceCount; ++i) {
        // Hues are spread evenly around the colour circle. Slice 0 has hue 0, which gives (0.8,
        // 0.16, 0.16) locked and (0.48, 0.096, 0.096) unlocked.
        const engine::Color locked =
            HsvToRgb(static_cast<float>(i) / static_cast<float>(sliceCount), 0.8f, 0.8f);
        sliceColorsLocked[i] = locked;
        sliceColorsUnlocked[i] = {locked.r * 0.6f, locked.g * 0.6f, locked.b * 0.6f, 1};
    }
}

void SpinnyWheel::LayoutPegs() {
    if (!wheelRect) {
        return;
    }
    if (static_cast<int>(pegObjects.size()) != sliceCount) {
        DestroyAll(pegObjects);
        for (int i = 0; i < sliceCount; ++i) {
            engine::SceneObject* peg = GetScene().Instantiate(pegTemplate, &wheelRect->GetObject());
            if (!peg) {
                break;
            }
            pegObjects.push_back(peg);
        }
    }
    const float r = wheelRadius;
    const float d = pegDistanceFromWheelCenter;
    for (int i = 0; i < static_cast<int>(pegObjects.size()) && i < sliceCount; ++i) {
        engine::Transform& peg = pegObjects[i]->GetTransform();
        const float angle = sliceRotations[i].z * DEG_TO_RAD;
        // Pegs are children of the wheel view and turn with it, so the wheel's own angle is not
        // added here; SpinnyArrow::Step adds it when it tests the same positions. With r = 400 and
        // the default distance, a peg sits 325.6 units out.
        peg.SetLocalPosition({r * d * std::cos(angle), r * d * std::sin(angle), 0});
        peg.SetLocalEulerAngles(sliceRotations[i]);
        peg.SetLocalScale({pegDiameter * r, pegDiameter * r, 1});
    }
}

void SpinnyWheel::ApplyColours(const std::vector<engine::Color>& colours) {
    for (size_t i = 0; i < sliceImages.size() && i < colours.size(); ++i) {
        if (sliceImages[i]) {
            sliceImages[i]->SetColor(colours[i]);
        }
    }
}

void SpinnyWheel::OnSpinLock() {
    ApplyColours(sliceColorsLocked);
}

void SpinnyWheel::OnSpinUnlock() {
    ApplyColours(sliceColorsUnlocked);
}

void SpinnyWheel::OnSliceSelected(int slice) {
    if (slice >= 0 && slice < static_cast<int>(prizeTransforms.size()) && prizeTransforms[slice]) {
        engine::RectTransform* prize = prizeTransforms[slice];
        // The factor applies to the current scale, so selecting the same slice twice without
        // LayoutPrizes in between gives 2.25 times the size. Growing comes before the event, so a
        // listener may reset the prizes.
        prize->SetLocalScale(prize->LocalScale() * SELECTED_SCALE);
    }
    mSliceSelected.Invoke(slice);
}

void SpinnyWheel::SetPrizeTransforms(std::vector<engine::RectTransform*> transforms) {
    // The previous views are only dropped from the list, neither destroyed nor moved.
    prizeTransforms = std::move(transforms);
    LayoutPrizes();
}
