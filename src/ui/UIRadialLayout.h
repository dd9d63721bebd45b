/*
 * Declares a layout group whose two calculate passes do the whole placement, leaving the set
 * passes empty. The settings are plain fields that the placement reads afresh each time. The
 * setters go through one helper, which stores a changed value and then reports it, and that report
 * leads to an immediate placement only while customRebuild is on. Writing a field directly skips
 * the report, so the change shows at the next pass.
 */
#pragma once

#include "engine/ui/LayoutGroup.h"

#include <vector>

namespace OrbitUI {

/// Places the children of its rect transform on a circle of `radius` around its centre, from
/// minAngle to maxAngle (degrees, counter-clockwise unless `clockwise`), optionally turning and
/// sizing them. Runs whenever the layout group is rebuilt; with customRebuild each property
/// change also rebuilds at once.
class UIRadialLayout : public engine::LayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { CalculateRadial(); }
    void CalculateLayoutInputVertical() override { CalculateRadial(); }
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void CalculateRadial();
    void OnValueChanged();

    float Radius() const { return radius; }
    void SetRadius(float v) { Set(radius, v); }
    bool Clockwise() const { return clockwise; }
    void SetClockwise(bool v) { Set(clockwise, v); }
    float MinAngle() const { return minAngle; }
    void SetMinAngle(float v) { Set(minAngle, v); }
    float MaxAngle() const { return maxAngle; }
    void SetMaxAngle(float v) { Set(maxAngle, v); }
    float StartAngle() const { return startAngle; }
    void SetStartAngle(float v) { Set(startAngle, v); }
    bool CustomRebuild() const { return customRebuild; }
    // The flag is stored before the change is reported, so turning it on places the children at
    // once, while turning it off does not.
    void SetCustomRebuild(bool v) { Set(customRebuild, v); }
    bool ExpandChildWidth() const { return expandChildWidth; }
    void SetExpandChildWidth(bool v) { Set(expandChildWidth, v); }
    float ChildWidthFactor() const { return childWidthFactor; }
    void SetChildWidthFactor(float v) { Set(childWidthFactor, v); }
    bool ChildWidthFromRadius() const { return childWidthFromRadius; }
    void SetChildWidthFromRadius(bool v) { Set(childWidthFromRadius, v); }
    float ChildWidthRadiusFactor() const { return childWidthRadiusFactor; }
    void SetChildWidthRadiusFactor(float v) { Set(childWidthRadiusFactor, v); }
    bool ExpandChildHeight() const { return expandChildHeight; }
    void SetExpandChildHeight(bool v) { Set(expandChildHeight, v); }
    float ChildHeight() const { return childHeight; }
    void SetChildHeight(float v) { Set(childHeight, v); }
    bool ChildHeightFromRadius() const { return childHeightFromRadius; }
    void SetChildHeightFromRadius(bool v) { Set(childHeightFromRadius, v); }
    float ChildHeightRadiusFactor() const { return childHeightRadiusFactor; }
    void SetChildHeightRadiusFactor(float v) { Set(childHeightRadiusFactor, v); }

    float radius = 0;
    bool clockwise = false;
    float minAngle = 0;
    float maxAngle = 360;
    float startAngle = 0;
    bool customRebuild = false;
    float startElementAngle = 0;
    bool rotateElements = false;
    bool expandChildWidth = false;
    float childWidthFactor = 1;
    // Upper limit, in degrees, on the angular step that child widths are computed from.
    float maxWidthFactor = 360;
    bool childWidthFromRadius = false;
    // Scales widths taken from the radius: a step of 90, a radius of 200 and a childWidthFactor of
    // 1 give 1 * 90 * 200 * 0.01 = 180.
    float childWidthRadiusFactor = 0.01f;
    bool expandChildHeight = false;
    float childHeight = 100;
    bool childHeightFromRadius = false;
    // Scales heights taken from the radius: a radius of 200 and a childHeight of 100 give 200 *
    // 0.0025 * 100 = 50.
    float childHeightRadiusFactor = 0.0025f;

private:
    // Assigns before notifying, because the placement reads the field itself. An equal value
    // returns without a rebuild.
    template <class T> void Set(T& field, T value) {
        if (field != value) {
            field = value;
            OnValueChanged();
        }
    }
};

} // namespace OrbitUI
