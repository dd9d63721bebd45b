#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Overrides how a layout group sizes this child. Sizes below zero are unset.
class LayoutElement : public Component {
public:
    /// The child is left alone by layout groups (and takes no room).
    bool IgnoreLayout() const { return mIgnoreLayout; }
    void SetIgnoreLayout(bool ignore) { mIgnoreLayout = ignore; }

    float MinWidth() const { return mMinWidth; }
    void SetMinWidth(float v) { mMinWidth = v; }
    float MinHeight() const { return mMinHeight; }
    void SetMinHeight(float v) { mMinHeight = v; }
    float PreferredWidth() const { return mPreferredWidth; }
    void SetPreferredWidth(float v) { mPreferredWidth = v; }
    float PreferredHeight() const { return mPreferredHeight; }
    void SetPreferredHeight(float v) { mPreferredHeight = v; }
    /// Share of the spare room the child takes, relative to its siblings.
    float FlexibleWidth() const { return mFlexibleWidth; }
    void SetFlexibleWidth(float v) { mFlexibleWidth = v; }
    float FlexibleHeight() const { return mFlexibleHeight; }
    void SetFlexibleHeight(float v) { mFlexibleHeight = v; }

private:
    bool mIgnoreLayout = false;
    float mMinWidth = -1;
    float mMinHeight = -1;
    float mPreferredWidth = -1;
    float mPreferredHeight = -1;
    float mFlexibleWidth = -1;
    float mFlexibleHeight = -1;
};

} // namespace engine
