#pragma once

#include "engine/Math.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/UIEvent.h"

#include <vector>

namespace engine {
class Image;
class RectTransform;
class SceneObject;
} // namespace engine

class SpinnyArrow;

/// A wheel of equal slices with a peg on every slice boundary and one prize view in each slice.
/// The slices are filled images of the slice template, swept counter-clockwise from their start
/// angle; the pegs and prize views sit in the wheel's own units, measured from its centre.
class SpinnyWheel : public engine::Component {
public:
    /// The prize views' pivot.
    static constexpr engine::Vector2 CENTER{0.5f, 0.5f};
    static constexpr float DEG_TO_RAD = 0.017453292f;
    static constexpr float RAD_TO_DEG = 57.29578f;
    /// A selected slice's prize view grows by this much.
    static constexpr float SELECTED_SCALE = 1.5f;

    /// Makes n equal slices (new copies when the count changed), lays out the prizes, colours
    /// the slices and places the pegs.
    void SetEqualSlices(int n);
    /// A locked spin began: the slices light up.
    void OnSpinLock();
    void OnSpinUnlock();
    /// Enlarges the slice's prize view by half again, then tells the listeners.
    void OnSliceSelected(int slice);
    /// Replaces the prize views and lays them out in their slices.
    void SetPrizeTransforms(std::vector<engine::RectTransform*> transforms);
    /// Puts every prize view back in its slice at its own size (after a selection enlarged one).
    void LayoutPrizes();
    /// The slice the arrow picked once the wheel stopped.
    engine::UIEvent<int>& SliceSelected() { return mSliceSelected; }

    int sliceCount = 8;
    std::vector<engine::Image*> sliceImages;
    /// Start angle of each slice in degrees (z).
    std::vector<engine::Vector3> sliceRotations;
    std::vector<float> slicePercents;
    engine::Prefab sliceTemplate;
    std::vector<engine::SceneObject*> sliceObjects;
    std::vector<engine::Color> sliceColorsUnlocked;
    std::vector<engine::Color> sliceColorsLocked;
    std::vector<engine::RectTransform*> prizeTransforms;
    engine::Prefab pegTemplate;
    std::vector<engine::SceneObject*> pegObjects;
    /// Fractions of the wheel's radius.
    float pegDiameter = 0.1f;
    float pegDistanceFromWheelCenter = 0.814f;
    engine::RectTransform* wheelRect = nullptr;
    float wheelRadius = 0;
    SpinnyArrow* spinnyArrow = nullptr;

protected:
    void Start() override;

private:
    void LayoutSlices();
    void MakeColours();
    void LayoutPegs();
    void ApplyColours(const std::vector<engine::Color>& colours);

    engine::UIEvent<int> mSliceSelected;
};
