#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

/// A label drawn inside its rect transform through the renderer's text cache: unchanged text is
/// not rasterised again. The font size is in canvas units, like the rect.
class Text : public Graphic {
public:
    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    float FontSize() const { return mFontSize; }
    /// Sizes of zero or less are refused.
    void SetFontSize(float size) { mFontSize = size > 0 ? size : mFontSize; }
    TextAlignH AlignmentH() const { return mAlignH; }
    TextAlignV AlignmentV() const { return mAlignV; }
    void SetAlignment(TextAlignH horizontal, TextAlignV vertical) {
        mAlignH = horizontal;
        mAlignV = vertical;
    }
    /// Break lines at the rect's width; otherwise only at '\n'.
    bool Wrap() const { return mWrap; }
    void SetWrap(bool wrap) { mWrap = wrap; }

    /// The run this label draws this frame (box, corners, colour).
    TextRun MakeRun() const;

protected:
    void DrawGraphic(DrawList& list, Color color) override;

private:
    void FillRun(TextRun& run, Color color) const;

    /// The run drawn last frame: refilling it keeps the string's room, so a long label drawn
    /// every frame allocates nothing.
    TextRun mRun;
    std::string mText;
    float mFontSize = 36.0f;
    TextAlignH mAlignH = TextAlignH::CENTER;
    TextAlignV mAlignV = TextAlignV::MIDDLE;
    bool mWrap = true;
};

} // namespace engine
